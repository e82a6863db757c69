#include "law/bonus.h"

namespace law {

namespace {
// The bonus stands for a year of months.
constexpr Fen kMonthsInYear = 12;
}  // namespace

BonusTax TaxBonus(Date paid, Fen bonus, std::optional<Fen> salary) noexcept {
    BonusTax result;
    result.bonus = bonus;
    result.rule = BonusRuleInForce(paid);
    if (result.rule == nullptr) {
        result.problem = BonusProblem::kNotSeparate;
        return result;
    }
    result.table = TableInForce(paid, Method::kMonthly);
    if (result.table == nullptr) {
        result.problem = BonusProblem::kNoTable;
        return result;
    }
    const LawTable& table = *result.table;
    if (result.rule->shortfall_first && salary && *salary < table.deduction) {
        result.shortfall = table.deduction - *salary;
    }
    result.taxed = bonus > result.shortfall ? bonus - result.shortfall : 0;
    result.bracket = BracketOf(table, result.taxed, kMonthsInYear);
    result.rate_percent = table.brackets[result.bracket].rate_percent;
    result.quick_deduction = QuickDeduction(table, result.bracket);
    result.tax = TaxByBracket(table, result.bracket, result.taxed);
    return result;
}

}  // namespace law
