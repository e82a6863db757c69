#include "law/business.h"

namespace law {

BusinessTax TaxBusiness(int year, Fen taxable, bool individual_business) noexcept {
    BusinessTax t;
    t.year = year;
    t.individual_business = individual_business;
    t.taxable = taxable;
    const Date first{year, 1, 1};
    const Date last{year, 12, 31};
    const LawTable* at_start = RuleInForce(BusinessTables(), first);
    const LawTable* at_end = RuleInForce(BusinessTables(), last);
    if (at_start == nullptr || at_end == nullptr) {
        t.problem = BusinessProblem::kNoTable;
        return t;
    }
    if (at_start != at_end) {
        t.problem = BusinessProblem::kSplitYear;
        return t;
    }
    t.table = at_start;
    t.bracket = BracketOf(*t.table, taxable);
    t.rate_percent = t.table->brackets[t.bracket].rate_percent;
    t.quick_deduction = QuickDeduction(*t.table, t.bracket);
    t.tax = TaxByBracket(*t.table, t.bracket, taxable);
    if (individual_business) {
        // The halving counts only where it covers the whole year.
        const HalvingRule* rule = RuleInForce(HalvingRules(), first);
        if (rule != nullptr && rule == RuleInForce(HalvingRules(), last)) {
            t.halving = rule;
            t.within_limit = taxable < rule->limit ? taxable : rule->limit;
            t.tax_within_limit = TaxByBracket(*t.table, BracketOf(*t.table, t.within_limit), t.within_limit);
            t.reduction = RoundHalfUpToFen(t.tax_within_limit * rule->percent);
        }
    }
    t.payable = t.tax - t.reduction;
    return t;
}

}  // namespace law
