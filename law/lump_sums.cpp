#include "law/lump_sums.h"

namespace law {
namespace {

constexpr Fen kMonthsInYear = 12;

LumpSumTax Start(std::string_view kind, Fen amount, Date paid) noexcept {
    LumpSumTax t;
    t.amount = amount;
    for (const LumpSumRule& rule : LumpSumRules()) {
        if (rule.kind == kind && rule.from <= paid && paid <= rule.to) t.rule = &rule;
    }
    t.table = TableInForce(paid, Method::kCumulative);
    if (t.rule == nullptr)
        t.problem = LumpSumProblem::kNoRule;
    else if (t.table == nullptr)
        t.problem = LumpSumProblem::kNoTable;
    return t;
}

}  // namespace

LumpSumTax TaxSeverance(Fen amount, Fen exempt_limit, Date paid) noexcept {
    LumpSumTax t = Start("severance", amount, paid);
    if (t.problem != LumpSumProblem::kNone) return t;
    t.exempt = amount < exempt_limit ? amount : exempt_limit;
    t.taxable = amount - t.exempt;
    TaxInBracket(*t.table, t.taxable, t);
    return t;
}

LumpSumTax TaxEarlyRetirement(Fen amount, int years, Date paid) noexcept {
    LumpSumTax t = Start("early_retirement", amount, paid);
    if (t.problem != LumpSumProblem::kNone) return t;
    t.years = years;
    const Fen above = amount - t.table->deduction * kMonthsInYear * years;
    t.taxable = above > 0 ? above : 0;
    // The bracket of a year's share, taxable / years, compared exactly.
    t.bracket = BracketOf(*t.table, t.taxable, years);
    t.rate_percent = t.table->brackets[t.bracket].rate_percent;
    t.quick_deduction = QuickDeduction(*t.table, t.bracket);
    const std::int64_t hundredths =
        t.taxable * t.rate_percent - QuickDeductionHundredths(*t.table, t.bracket) * years;
    t.tax = hundredths <= 0 ? 0 : RoundHalfUpToFen(hundredths);
    return t;
}

LumpSumTax TaxEquity(Fen amount, Date paid) noexcept {
    LumpSumTax t = Start("equity", amount, paid);
    if (t.problem != LumpSumProblem::kNone) return t;
    t.taxable = amount;
    TaxInBracket(*t.table, t.taxable, t);
    return t;
}

}  // namespace law
