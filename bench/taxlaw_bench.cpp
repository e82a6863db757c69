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

// The payments bench/library.sh sends the npm package, so that the two
// doors are timed on the same requests.
void AnswerPay(benchmark::State& state) {
    std::vector<std::string> requests;
    for (int i = 0; i < 300'000; ++i) {
        const int cents = i % 100;
        requests.push_back(R"({"command":"pay","kind":"labour","amount":")" +
                           std::to_string(i * 37 % 200'000) + (cents < 10 ? ".0" : ".") +
                           std::to_string(cents) + R"(","on":"2026-03-01"})");
    }
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(taxlaw::Answer(requests[i++ % requests.size()]));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(AnswerPay);

}  // namespace

BENCHMARK_MAIN();
