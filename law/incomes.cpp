#include "law/incomes.h"

#include <iterator>

namespace law {
namespace {

constexpr IncomeInputKind kIncomeInputs[] = {
    {"taxes", "rent"}, {"repairs", "rent"}, {"housing", "rent"}, {"held", "dividend"}, {"cost", "transfer"},
};

// The first input given that the kind does not take, or none.
const IncomeInputKind* Misplaced(const IncomeInput& in) noexcept {
    const bool given[] = {in.taxes.has_value(), in.repairs.has_value(), in.home, in.held_days.has_value(),
                          in.cost.has_value()};
    for (std::size_t i = 0; i < std::size(kIncomeInputs); ++i) {
        if (given[i] && kIncomeInputs[i].kind != in.kind) return &kIncomeInputs[i];
    }
    return nullptr;
}

Fen Above(Fen amount, Fen less) noexcept { return amount > less ? amount - less : 0; }

void Rent(const IncomeInput& in, IncomeTax& t) noexcept {
    const RentExpenses& rule = t.rule->rent;
    t.taxes = in.taxes.value_or(0);
    const Fen repairs = in.repairs.value_or(0);
    t.repairs = repairs < rule.repairs_cap ? repairs : rule.repairs_cap;
    t.left = Above(Above(in.amount, t.taxes), t.repairs);
    if (t.left <= rule.expense_threshold) {
        t.expenses = t.left < rule.fixed_expense ? t.left : rule.fixed_expense;
        t.taxable = t.left - t.expenses;
    } else {
        // A fifth of a whole number of fen is never half a fen, so taking
        // the share and keeping the rest round alike.
        t.taxable = PercentOf(t.left, 100 - rule.expense_percent);
        t.expenses = t.left - t.taxable;
    }
}

}  // namespace

IncomeTax TaxIncome(const IncomeInput& in) noexcept {
    IncomeTax t;
    t.amount = in.amount;
    t.rule = RuleInForce(ClassifiedRules(), in.paid);
    if (t.rule == nullptr) {
        t.problem = IncomeProblem::kNoRule;
        return t;
    }
    for (const ClassifiedKind& kind : t.rule->kinds) {
        if (kind.kind == in.kind) t.kind = &kind;
    }
    if (t.kind == nullptr) {
        t.problem = IncomeProblem::kUnknownKind;
        return t;
    }
    t.misplaced = Misplaced(in);
    if (t.misplaced != nullptr) {
        t.problem = IncomeProblem::kNotForKind;
        return t;
    }
    t.rate_percent = t.rule->rate_percent;
    const std::string_view kind = t.kind->kind;
    if (kind == "rent") {
        if (in.home) {
            t.home = RuleInForce(HomeRentRules(), in.paid);
            if (t.home == nullptr) {
                t.problem = IncomeProblem::kNoHomeRule;
                return t;
            }
            t.rate_percent = t.home->rate_percent;
        }
        Rent(in, t);
    } else if (kind == "transfer") {
        t.cost = in.cost.value_or(0);
        t.taxable = Above(in.amount, t.cost);
    } else if (kind == "dividend" && in.held_days) {
        t.listed = RuleInForce(ListedDividendRules(), in.paid);
        if (t.listed == nullptr) {
            t.problem = IncomeProblem::kNoListedRule;
            return t;
        }
        t.held_days = *in.held_days;
        for (const HoldingShare& share : t.listed->holding) {
            t.holding = &share;
            if (share.held_days_at_most < 0 || *in.held_days <= share.held_days_at_most) break;
        }
        t.counted_percent = t.holding->counted_percent;
        t.taxable = PercentOf(in.amount, t.counted_percent);
    } else {
        t.taxable = in.amount;
    }
    t.tax = PercentOf(t.taxable, t.rate_percent);
    return t;
}

}  // namespace law
