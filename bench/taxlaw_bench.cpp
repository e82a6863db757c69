// libtaxlaw through its public header, as a program calls it: the typed
// month, and the same question as a request through Answer.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <taxlaw/taxlaw.h>

namespace {

// Salaries spread over the brackets, as a payroll's are.
std::vector<taxlaw::Fen> Salaries() {
    std::vector<taxlaw::Fen> salaries;
    for (taxlaw::Fen fen = 0; salaries.size() < 1024; fen += 9'876'543 % 1'000'000 + 3'217)
        salaries.push_back(fen);
    return salaries;
}

void TypedMonth(benchmark::State& state) {
    const std::vector<taxlaw::Fen> salaries = Salaries();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(taxlaw::Month(salaries[i++ % salaries.size()], {2024, 3, 1}).tax);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(TypedMonth);

void AnswerMonth(benchmark::State& state) {
    std::vector<std::string> requests;
    for (const taxlaw::Fen fen : Salaries()) {
        requests.push_back(R"({"command":"month","salary":")" + std::to_string(fen / 100) + "." +
                           std::to_string(fen % 100 / 10) + std::to_string(fen % 10) +
                           R"(","on":"2024-03-01"})");
    }
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(taxlaw::Answer(requests[i++ % requests.size()]));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(AnswerMonth);

void AnswerPay(benchmark::State& state) {
    const std::string request = R"({"command":"pay","kind":"labour","amount":"30000.00","on":"2026-03-01"})";
    for (auto _ : state) benchmark::DoNotOptimize(taxlaw::Answer(request));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(AnswerPay);

}  // namespace

BENCHMARK_MAIN();
