// The software extended type beside the x87 doing the same operations on
// the same operands in the same run, so that the figures compare as ratios.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "ext80/ext80.h"

namespace {

using ext80::Ext80;

constexpr std::size_t kOperands = 4096;

// Ordinary magnitudes, as the calculation meets them.
const std::vector<double>& Values() {
    static const std::vector<double> values = [] {
        std::mt19937_64 rng(20261216);
        std::uniform_real_distribution<double> magnitude(1e-3, 1e7);
        std::vector<double> out(kOperands);
        for (auto& v : out) v = magnitude(rng);
        return out;
    }();
    return values;
}

template <typename Number, typename Operation>
void Run(benchmark::State& state, Operation operation) {
    std::vector<Number> a, b;
    for (std::size_t i = 0; i < kOperands; ++i) {
        a.push_back(Number(Values()[i]));
        b.push_back(Number(Values()[(i * 7 + 3) % kOperands]));
    }
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(operation(a[i], b[i]));
        i = (i + 1) % kOperands;
    }
}

void BM_Ext80_Add(benchmark::State& s) {
    Run<Ext80>(s, [](Ext80 x, Ext80 y) { return x + y; });
}
void BM_X87_Add(benchmark::State& s) {
    Run<long double>(s, [](long double x, long double y) { return x + y; });
}
void BM_Ext80_Multiply(benchmark::State& s) {
    Run<Ext80>(s, [](Ext80 x, Ext80 y) { return x * y; });
}
void BM_X87_Multiply(benchmark::State& s) {
    Run<long double>(s, [](long double x, long double y) { return x * y; });
}
void BM_Ext80_Divide(benchmark::State& s) {
    Run<Ext80>(s, [](Ext80 x, Ext80 y) { return x / y; });
}
void BM_X87_Divide(benchmark::State& s) {
    Run<long double>(s, [](long double x, long double y) { return x / y; });
}
void BM_Ext80_RoundToInteger(benchmark::State& s) {
    Run<Ext80>(s, [](Ext80 x, Ext80) { return RoundToInteger(x); });
}
void BM_X87_RoundToInteger(benchmark::State& s) {
    Run<long double>(s, [](long double x, long double) { return __builtin_rintl(x); });
}
void BM_Ext80_ToDouble(benchmark::State& s) {
    Run<Ext80>(s, [](Ext80 x, Ext80) { return static_cast<double>(x); });
}
void BM_X87_ToDouble(benchmark::State& s) {
    Run<long double>(s, [](long double x, long double) { return static_cast<double>(x); });
}

BENCHMARK(BM_Ext80_Add);
BENCHMARK(BM_X87_Add);
BENCHMARK(BM_Ext80_Multiply);
BENCHMARK(BM_X87_Multiply);
BENCHMARK(BM_Ext80_Divide);
BENCHMARK(BM_X87_Divide);
BENCHMARK(BM_Ext80_RoundToInteger);
BENCHMARK(BM_X87_RoundToInteger);
BENCHMARK(BM_Ext80_ToDouble);
BENCHMARK(BM_X87_ToDouble);

}  // namespace

BENCHMARK_MAIN();
