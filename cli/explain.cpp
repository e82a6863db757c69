#include "cli/explain.h"

#include "calc/number_text.h"

namespace cli {
namespace {

std::string Number(double value) { return calc::WriteGeneralNumber(value); }

// A rate as a percentage, computed in extended precision like the tax.
std::string Percent(long double rate) { return Number(static_cast<double>(rate * 100.0L)) + "%"; }

std::string Line(const char* label, const std::string& value) {
    std::string line = label;
    line.append(18 - line.size(), ' ');
    return line + value + "\n";
}

std::string BracketLimits(std::size_t index) {
    const auto& schedule = calc::TaxSchedule;
    const double upper = schedule[index].upper_limit;
    if (index == 0) return "T <= " + Number(upper);
    const std::string lower = Number(schedule[index - 1].upper_limit);
    if (upper == calc::kNoUpperLimit) return "T > " + lower;
    return lower + " < T <= " + Number(upper);
}

}  // namespace

std::string ExplainTax(const calc::TaxWorking& w) {
    const calc::TaxBracket& bracket = calc::TaxSchedule[w.bracket];
    const long double salary = w.salary;
    const double after_tax = static_cast<double>(salary - static_cast<long double>(w.tax));
    // Tax per salary: undefined for a zero salary.
    const std::string effective =
        w.salary == 0.0 ? std::string("-") : Percent(static_cast<long double>(w.tax) / salary);

    std::string out;
    out += Line("salary:", Number(w.salary));
    out += Line("base:", Number(w.base));
    out += Line("taxable amount:", Number(w.taxable));
    out +=
        Line("bracket:", std::to_string(w.bracket + 1) + " of " + std::to_string(calc::TaxSchedule.size()) +
                             ", " + BracketLimits(w.bracket) + ", rate " + Percent(bracket.rate));
    out += Line("base amount:", Number(bracket.base_amount));
    out += Line("tax:", Number(w.tax));
    out += Line("after-tax pay:", Number(after_tax));
    out += Line("marginal rate:", Percent(bracket.rate));
    out += Line("effective rate:", effective);
    return out;
}

}  // namespace cli
