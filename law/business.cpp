#include "law/business.h"

namespace law {

BusinessTax TaxBusiness(int year, Fen taxable, bool individual_business, Fen other_reduction) noexcept {
    BusinessTax t;
    t.year = year;
    t.individual_business = individual_business;
    t.other_reduction = other_reduction;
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
    TaxInBracket(*t.table, taxable, t);
    if (individual_business) {
        // The halving counts only where it covers the whole year.
        const HalvingRule* rule = RuleInForce(HalvingRules(), first);
        if (rule != nullptr && rule == RuleInForce(HalvingRules(), last)) {
            t.halving = rule;
            t.within_limit = taxable < rule->limit ? taxable : rule->limit;
            t.tax_within_limit = TaxOf(*t.table, t.within_limit);
            if (taxable > 0) {
                // (tax within - other x within / taxable) x percent / 100,
                // exactly: amounts to 10^14 fen multiply beyond 64 bits.
                __extension__ using Wide = __int128;
                const Wide numerator =
                    (Wide{t.tax_within_limit} * taxable - Wide{other_reduction} * t.within_limit) *
                    rule->percent;
                const Wide denominator = Wide{taxable} * 100;
                const Wide fen = (2 * numerator + denominator) / (2 * denominator);
                t.reduction = numerator <= 0 ? 0 : static_cast<Fen>(fen);
            }
        }
    }
    const Fen payable = t.tax - other_reduction - t.reduction;
    t.payable = payable > 0 ? payable : 0;
    return t;
}

}  // namespace law
