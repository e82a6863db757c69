// Every figure taxcalc prints for a case: the explanation's lines, the
// salary found from a net pay, and the batch answers. The input up to its first tab is the salary, the rest
// the base ("1000" without a tab). Each figure must be a finite number in the general format (or the
// effective rate's words where there is none), and the batch answer one line; anything else aborts. A hang is
// found by libFuzzer's timeout.
#include <cstdlib>
#include <string>
#include <string_view>

#include "calc/exact_decimal.h"
#include "calc/gross.h"
#include "calc/number_text.h"
#include "calc/tax.h"
#include "cli/batch.h"
#include "cli/explain.h"
#include "fuzz/fuzz_case.h"
#include "fuzz/general_format.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

// "label:   value\n" lines; the value of a rate ends in "%". A salary found
// from a net pay is shown with all its digits, as salary_text.
void CheckExplanation(std::string_view text, char separator, std::string_view salary_text = {}) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        Check(end != std::string_view::npos);
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        const std::size_t colon = line.find(':');
        Check(colon != std::string_view::npos);
        const std::string_view label = line.substr(0, colon);
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
        if (label == "bracket") continue;  // a sentence of limits and a rate
        if (label == "salary" && !salary_text.empty()) {
            Check(value == salary_text);
            continue;
        }
        if (label == "effective rate" &&
            (value == cli::kNoEffectiveRateForZero || value == cli::kEffectiveRateOutOfRange)) {
            continue;
        }
        if (label == "marginal rate" || label == "effective rate") {
            Check(!value.empty() && value.back() == '%');
            value.remove_suffix(1);
        }
        Check(fuzz::IsGeneralNumberText(value, separator));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const auto [input, salary, base, separator] = fuzz::CaseOf(data, size);
    const calc::NumberFormat format{separator};
    const cli::Explainer explainer(calc::TaxSchedule, format);
    cli::Explanation explanation;

    const calc::TaxOutcome outcome = calc::WorkOutTax(salary, base, format);
    if (!outcome.failure) {
        explainer.Explain(outcome.working, std::nullopt, explanation);
        CheckExplanation(cli::PlainExplanation(explanation), separator);
    }

    // The same texts as a net pay: the salary found reads back as itself and
    // its after-tax pay, as shown, reaches the net, every digit counted.
    const calc::GrossOutcome gross = calc::GrossForNet(salary, base, format);
    if (!gross.failure) {
        const std::string salary_text = calc::FoundSalaryText(gross, format);
        const auto read_back = calc::ReadRealText(salary_text, format);
        Check(read_back && static_cast<double>(*read_back) == gross.working.salary);
        const auto net = calc::ReadExactDecimal(salary, format);
        Check(net && calc::CompareWithExact(calc::AfterTaxPay(gross.working), *net) >= 0);
        explainer.Explain(gross.working, salary_text, explanation);
        CheckExplanation(cli::PlainExplanation(explanation), separator, salary_text);
    }

    const std::string_view line = input.substr(0, input.find('\n'));
    for (const bool gross_in_json : {false, true}) {
        cli::CaseAnswerer answerer(
            {.format = format, .bracket = !gross_in_json, .gross = gross_in_json, .json = gross_in_json});
        std::string answer;
        answerer.Answer(line, answer);
        Check(!answer.empty() && answer.back() == '\n' && answer.find('\n') == answer.size() - 1);
        Check(answer.find('\r') == std::string::npos);
    }
    return 0;
}
