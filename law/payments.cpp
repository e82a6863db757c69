#include "law/payments.h"

namespace law {
Fen CountedIncome(const PaymentRule& rule, const PaymentKind& kind, Fen amount) noexcept {
    // A year's payment (below 10^14 fen) times 10^4 stays within 64 bits.
    return RoundHalfUpFromTenThousandths(amount * (100 - rule.expense_percent) * kind.counted_percent);
}

PaymentTax TaxPayment(std::string_view kind, Fen payment, Date paid, Residence residence) noexcept {
    PaymentTax result;
    result.payment = payment;
    result.residence = residence;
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
    // The taxable amount is rounded once, from the payment itself, as the
    // settlement counts the same payment: author 4078.53 is 4078.53 x 80 %
    // x 70 % = 2283.9768, so 2283.98 (the 20 % expense shown is 815.71, but
    // it is not rounded before the 70 % is taken).
    const int kind_percent = result.kind->counted_percent;
    if (residence == Residence::kResident) {
        result.table = &result.kind->table;
        if (payment <= result.rule->expense_threshold) {
            result.expenses = result.rule->fixed_expense;
            const Fen counted = payment > result.expenses ? payment - result.expenses : 0;
            result.taxable = PercentOf(counted, kind_percent);
        } else {
            result.expenses = PercentOf(payment, result.rule->expense_percent);
            result.taxable = CountedIncome(*result.rule, *result.kind, payment);
        }
    } else {
        result.table = TableInForce(paid, Method::kMonthly);
        if (result.table == nullptr) {
            result.problem = PaymentProblem::kNoTable;
            return result;
        }
        const int share = result.rule->non_resident_counted_percent;
        result.expenses = payment - PercentOf(payment, share);
        result.taxable = RoundHalfUpFromTenThousandths(payment * share * kind_percent);
    }
    TaxInBracket(*result.table, result.taxable, result);
    result.month_tax = result.tax;
    return result;
}

PaymentTax TaxPaymentInMonth(std::string_view kind, Fen earlier, Fen payment, Date paid,
                             Residence residence) noexcept {
    if (earlier == 0) return TaxPayment(kind, payment, paid, residence);
    PaymentTax month = TaxPayment(kind, earlier + payment, paid, residence);
    if (month.problem != PaymentProblem::kNone) return month;
    month.payment = payment;
    month.earlier = earlier;
    month.earlier_tax = TaxPayment(kind, earlier, paid, residence).tax;
    // The tax grows with the amount taxed, so this is never below zero.
    month.tax = month.month_tax - month.earlier_tax;
    return month;
}

}  // namespace law
