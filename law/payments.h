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
    Fen tax = 0;
};

PaymentTax TaxPayment(std::string_view kind, Fen payment, Date paid, Residence residence) noexcept;

// A payment above the fixed expense's threshold as income: amount x (100 -
// expense percent) % x the kind's counted percent, half up to the fen once
// (a resident's taxable amount, and what the annual settlement counts).
Fen CountedIncome(const PaymentRule& rule, const PaymentKind& kind, Fen amount) noexcept;

}  // namespace law
