// The calculator's conversions and the whole calculation, each beside the C
// library doing the nearest equivalent job on the same inputs in the same run
// (strtold for reading, snprintf("%.15Lg") for writing, their sum for a whole
// case), so that the figures compare as ratios whatever the machine.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "calc/fpu.h"
#include "calc/number_format.h"
#include "calc/number_text.h"
#include "calc/tax.h"

namespace {

constexpr calc::NumberFormat kFormat{'.'};

// Salary texts as people type them: whole amounts, cents, a few exponents.
const std::vector<std::string>& SalaryTexts() {
    static const std::vector<std::string> texts = [] {
        std::mt19937_64 rng(20261216);
        std::uniform_int_distribution<int> amount(0, 150000);
        std::uniform_int_distribution<int> cents(0, 99);
        std::vector<std::string> out;
        for (int i = 0; i < 4096; ++i) {
            char buffer[32];
            switch (i % 4) {
                case 0:
                    std::snprintf(buffer, sizeof buffer, "%d", amount(rng));
                    break;
                case 1:
                case 2:
                    std::snprintf(buffer, sizeof buffer, "%d.%02d", amount(rng), cents(rng));
                    break;
                default:
                    std::snprintf(buffer, sizeof buffer, "%de%d", amount(rng) % 100, i % 5);
                    break;
            }
            out.emplace_back(buffer);
        }
        return out;
    }();
    return texts;
}

// The taxes of those salaries with base 1000: the values the writer meets.
const std::vector<double>& TaxValues() {
    static const std::vector<double> values = [] {
        std::vector<double> out;
        for (const auto& s : SalaryTexts()) out.push_back(calc::WorkOutTax(s, "1000", kFormat).working.tax);
        return out;
    }();
    return values;
}

void SetUp() { calc::ResetFloatingPointState(); }

void BM_ReadRealText(benchmark::State& state) {
    SetUp();
    const auto& texts = SalaryTexts();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(calc::ReadRealText(texts[i++ % texts.size()], kFormat));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadRealText);

void BM_Baseline_strtold(benchmark::State& state) {
    SetUp();
    const auto& texts = SalaryTexts();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::strtold(texts[i++ % texts.size()].c_str(), nullptr));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Baseline_strtold);

void BM_WriteGeneralNumber(benchmark::State& state) {
    SetUp();
    const auto& values = TaxValues();
    char buffer[calc::kMaxGeneralNumberLength];
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(calc::WriteGeneralNumber(values[i++ % values.size()], kFormat, buffer));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteGeneralNumber);

void BM_Baseline_snprintf(benchmark::State& state) {
    SetUp();
    const auto& values = TaxValues();
    char buffer[64];
    std::size_t i = 0;
    for (auto _ : state) {
        const long double v = values[i++ % values.size()];
        benchmark::DoNotOptimize(std::snprintf(buffer, sizeof buffer, "%.15Lg", v));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Baseline_snprintf);

void BM_Calculation(benchmark::State& state) {
    SetUp();
    const auto& texts = SalaryTexts();
    char buffer[calc::kMaxGeneralNumberLength];
    std::size_t i = 0;
    for (auto _ : state) {
        const calc::TaxOutcome outcome = calc::WorkOutTax(texts[i++ % texts.size()], "1000", kFormat);
        benchmark::DoNotOptimize(calc::WriteGeneralNumber(outcome.working.tax, kFormat, buffer));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Calculation);

// Reading the salary and writing a number with the C library: the sum the
// whole calculation is held against.
void BM_Baseline_strtold_plus_snprintf(benchmark::State& state) {
    SetUp();
    const auto& texts = SalaryTexts();
    char buffer[64];
    std::size_t i = 0;
    for (auto _ : state) {
        const long double salary = std::strtold(texts[i++ % texts.size()].c_str(), nullptr);
        benchmark::DoNotOptimize(std::snprintf(buffer, sizeof buffer, "%.15Lg", salary));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Baseline_strtold_plus_snprintf);

}  // namespace

BENCHMARK_MAIN();
