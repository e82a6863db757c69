#pragma once
// Remuneration for services (劳务报酬), author's remuneration (稿酬) and
// royalties (特许权使用费): the tax withheld on one payment, as
// schedules/payments.json gives the rules by date.
//
// A resident, per payment:
//   expenses = the fixed expense (800) when the payment is at most the
//              threshold (4000), else the payment x the expense percent (20);
//   taxable  = (payment - expenses) x the kind's counted percent (author's
//              remuneration 70), half up to the fen once: above the
//              threshold payment x 80 % x 70 % from the payment itself, the
//              expense not rounded first (the settlement counts the same);
//   tax      = taxable x rate - quick deduction of the kind's table (labour:
//              20 / 30 / 40 % above 20000 / 50000; the others 20 %), half up.
//   labour 2000 -> 240.00, 5000 -> 800.00, 30000 -> 5200.00, 80000 -> 18600.00;
//   author 5000 -> 560.00; royalty 5000 -> 800.00.
// A non-resident: taxable = payment x the non-resident counted percent (80)
// x the kind's counted percent, half up once, by the monthly table in
// force, no fixed expense.

#include <cstddef>
#include <span>
#include <string_view>

#include "law/date.h"
#include "law/money.h"
#include "law/tables.h"

namespace law {

struct PaymentKind {
    std::string_view kind;  // labour, author, royalty
    std::string_view label;
    int counted_percent;
    LawTable table;  // the resident's withholding table of the kind
};

struct PaymentRule {
    Date from;
    Date to;
    Fen expense_threshold;
    Fen fixed_expense;
    int expense_percent;
    int non_resident_counted_percent;
    std::span<const PaymentKind> kinds;
    std::span<const Source> sources;
};

std::span<const PaymentRule> PaymentRules() noexcept;

enum class Residence { kResident, kNonResident };

enum class PaymentProblem {
    kNone,
    kNoRule,       // no rule on that date
    kUnknownKind,  // not a kind of the rule
    kNoTable,      // a non-resident: no monthly table on that date
};

struct PaymentTax {
    PaymentProblem problem = PaymentProblem::kNone;
    const PaymentRule* rule = nullptr;
    const PaymentKind* kind = nullptr;
    const LawTable* table = nullptr;  // the table the tax is taken by
    Residence residence = Residence::kResident;
    Fen payment = 0;
    Fen expenses = 0;
    Fen taxable = 0;
    std::size_t bracket = 0;
    int rate_percent = 0;
    Fen quick_deduction = 0;
    Fen tax = 0;  // withheld on this payment
    // The same payer's payments of the kind earlier in the month, and what
    // was withheld on them; the figures above from expenses to the quick
    // deduction are then the month's (earlier + payment), and month_tax its
    // tax. Without earlier payments: zero, and month_tax = tax.
    Fen earlier = 0;
    Fen earlier_tax = 0;
    Fen month_tax = 0;
};

PaymentTax TaxPayment(std::string_view kind, Fen payment, Date paid, Residence residence) noexcept;

// A payment of a kind from a payer who paid the same kind earlier in the
// month (EARLIER, their sum): income of one item that continues is one
// payment a month, so the tax is the month's sum's, and this payment
// withholds what it adds to the tax withheld on the earlier ones (which,
// withheld the same way, is the tax of their sum):
//   labour 3000 earlier, 3000 now: the month's 6000 is taxed 960.00, the
//   earlier 3000 was 440.00, so 520.00 now.
PaymentTax TaxPaymentInMonth(std::string_view kind, Fen earlier, Fen payment, Date paid,
                             Residence residence) noexcept;

// A payment above the fixed expense's threshold as income: amount x (100 -
// expense percent) % x the kind's counted percent, half up to the fen once
// (a resident's taxable amount, and what the annual settlement counts).
Fen CountedIncome(const PaymentRule& rule, const PaymentKind& kind, Fen amount) noexcept;

}  // namespace law
