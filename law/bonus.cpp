#include "law/bonus.h"

#include <algorithm>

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

Cheaper CheaperWay(std::optional<Fen> separately, Fen combined) noexcept {
    if (!separately || combined < *separately) return Cheaper::kCombined;
    return *separately < combined ? Cheaper::kSeparately : Cheaper::kEqual;
}

BonusChoice ChooseBonusTaxation(int year, Fen wages, Fen deductions, Fen bonus) noexcept {
    BonusChoice choice;
    const Date last_day{year, 12, 31};
    const LawTable* annual = TableInForce(last_day, Method::kCumulative);
    if (annual == nullptr) {
        choice.problem = BonusProblem::kNoTable;
        return choice;
    }
    const auto annual_tax = [annual](Fen taxable) {
        if (taxable < 0) taxable = 0;
        return TaxOf(*annual, taxable);
    };
    const Fen taxable = wages - annual->deduction * kMonthsInYear - deductions;
    choice.taxable_wages = taxable > 0 ? taxable : 0;
    choice.tax_on_wages = annual_tax(taxable);
    choice.combined = annual_tax(taxable + bonus);
    choice.bonus = TaxBonus(last_day, bonus, std::nullopt);
    choice.problem = choice.bonus.problem;
    if (choice.problem != BonusProblem::kNone) {
        // Only added to the wages: the bonus costs what it adds to their tax.
        choice.after_tax = bonus - (choice.combined - choice.tax_on_wages);
        return choice;
    }
    choice.separately = choice.tax_on_wages + choice.bonus.tax;
    const Fen cheaper = std::min(choice.separately, choice.combined);
    choice.after_tax = bonus - (cheaper - choice.tax_on_wages);
    choice.saving = std::max(choice.separately, choice.combined) - cheaper;
    choice.cheaper = CheaperWay(choice.separately, choice.combined);
    if (choice.bonus.bracket > 0) {
        const Fen edge = choice.bonus.table->brackets[choice.bonus.bracket - 1].upper_limit * kMonthsInYear;
        const Fen edge_after_tax = edge - TaxBonus(last_day, edge, std::nullopt).tax;
        if (edge_after_tax > bonus - choice.bonus.tax) {
            choice.edge_leaves_more = true;
            choice.edge = edge;
            choice.edge_after_tax = edge_after_tax;
        }
    }
    return choice;
}

}  // namespace law
