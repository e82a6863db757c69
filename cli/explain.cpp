#include "cli/explain.h"

#include "calc/number_text.h"

namespace cli {
namespace {

std::string Number(double value) { return calc::WriteGeneralNumber(value); }

std::string Percent(double percent) { return Number(percent) + "%"; }

constexpr std::size_t kValueColumn = 18;

std::string Line(const char* label, const std::string& value) {
    std::string line = label;
    line.append(kValueColumn - line.size(), ' ');
    return line + value + "\n";
}

std::string BracketLimits(std::size_t index) {
    const auto& schedule = calc::TaxSchedule;
    const double upper = schedule[index].upper_limit;
    if (index == 0) return "T <= " + Number(upper);
    const std::string lower = Number(schedule[index - 1].upper_limit);
    if (index + 1 == schedule.size()) return "T > " + lower;
    return lower + " < T <= " + Number(upper);
}

std::string EffectiveRate(const calc::TaxWorking& w) {
    if (const auto percent = calc::EffectiveRatePercent(w)) return Percent(*percent);
    if (w.salary == 0.0) return std::string(kNoEffectiveRateForZero);
    return std::string(kEffectiveRateOutOfRange);
}

}  // namespace

std::string ExplainTax(const calc::TaxWorking& w) {
    const calc::TaxBracket& bracket = calc::TaxSchedule[w.bracket];
    std::string out;
    out += Line("salary:", Number(w.salary));
    out += Line("base:", Number(w.base));
    out += Line("taxable amount:", Number(w.taxable));
    out += Line("bracket:", std::to_string(w.bracket + 1) + " of " +
                                std::to_string(calc::TaxSchedule.size()) + ", " + BracketLimits(w.bracket) +
                                ", rate " + Percent(calc::RatePercent(bracket.rate)));
    out += Line("base amount:", Number(bracket.base_amount));
    out += Line("tax:", Number(w.tax));
    out += Line("after-tax pay:", Number(calc::AfterTaxPay(w)));
    out += Line("marginal rate:", Percent(calc::MarginalRatePercent(w)));
    out += Line("effective rate:", EffectiveRate(w));
    return out;
}

}  // namespace cli
