#include "law/payments.h"

namespace law {
namespace {

// amount x percent / 100, half up to the fen.
Fen PercentOf(Fen amount, int percent) noexcept { return RoundHalfUpToFen(amount * percent); }

}  // namespace

PaymentTax TaxPayment(std::string_view kind, Fen payment, Date paid, Residence residence) noexcept {
    PaymentTax result;
    result.payment = payment;
    result.rule = RuleInForce(PaymentRules(), paid);
    if (result.rule == nullptr) {
        result.problem = PaymentProblem::kNoRule;
        return result;
    }
    for (const PaymentKind& k : result.rule->kinds) {
        if (k.kind == kind) result.kind = &k;
    }
    if (result.kind == nullptr) {
        result.problem = PaymentProblem::kUnknownKind;
        return result;
    }
    Fen counted = 0;
    if (residence == Residence::kResident) {
        result.table = &result.kind->table;
        result.expenses = payment <= result.rule->expense_threshold
                              ? result.rule->fixed_expense
                              : PercentOf(payment, result.rule->expense_percent);
        counted = payment > result.expenses ? payment - result.expenses : 0;
    } else {
        result.table = TableInForce(paid, Method::kMonthly);
        if (result.table == nullptr) {
            result.problem = PaymentProblem::kNoTable;
            return result;
        }
        counted = PercentOf(payment, result.rule->non_resident_counted_percent);
        result.expenses = payment - counted;
    }
    result.taxable = PercentOf(counted, result.kind->counted_percent);
    result.bracket = BracketOf(*result.table, result.taxable);
    result.rate_percent = result.table->brackets[result.bracket].rate_percent;
    result.quick_deduction = QuickDeduction(*result.table, result.bracket);
    result.tax = TaxByBracket(*result.table, result.bracket, result.taxable);
    return result;
}

}  // namespace law
