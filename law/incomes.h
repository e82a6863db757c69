#pragma once
// The classified incomes (分类所得), each taxed per payment on its own, as
// schedules/classified-incomes.json gives the rules by date:
//   interest, dividend, incidental   the whole amount;
//   dividend of listed shares        a share by the days the shares were held
//                                    (all within a month, half within a
//                                    year, none beyond);
//   rent (a month's)                 less the taxes paid on the letting and
//                                    the month's repairs (at most 800), then
//                                    less 800 where what is left is at most
//                                    4000, else less 20 % of it;
//   transfer                         the price less the original value and
//                                    the reasonable costs;
// taxed at 20 % (a home's rent at 10 %). The taxable amount and the tax
// are each half up to the fen:
//   rent 3000 -> 2200.00 -> 440.00;  rent 5000 -> 4000.00 -> 800.00;
//   rent 3000 of a home -> 220.00;   transfer 500000 at a cost of 320000
//   -> 36000.00;  dividend 10000 of shares held 200 days -> 5000.00 ->
//   1000.00.

#include <optional>
#include <span>
#include <string_view>

#include "law/date.h"
#include "law/money.h"
#include "law/tables.h"

namespace law {

struct ClassifiedKind {
    std::string_view kind;  // interest, dividend, rent, transfer, incidental
    std::string_view label;
    std::string_view label_english;
};

struct RentExpenses {
    Fen expense_threshold;  // what is left after taxes and repairs, at most
    Fen fixed_expense;      // ... takes this off
    int expense_percent;    // above it, this share of it
    Fen repairs_cap;        // a month's repairs counted, at most
};

struct ClassifiedRule {
    Date from;
    Date to;
    int rate_percent;
    std::span<const ClassifiedKind> kinds;
    RentExpenses rent;
    std::string_view reading;  // how the rent's rule is read, in the data's words
    std::span<const Source> sources;
};

// A person's letting of a home, at a rate of its own.
struct HomeRentRule {
    Date from;
    Date to;
    int rate_percent;
    std::span<const Source> sources;
};

// The share of a listed company's dividend counted for shares held at most
// held_days_at_most days (-1: any longer).
struct HoldingShare {
    long long held_days_at_most;
    int counted_percent;
};

struct ListedDividendRule {
    Date from;
    Date to;
    std::span<const HoldingShare> holding;
    std::string_view reading;
    std::span<const Source> sources;
};

std::span<const ClassifiedRule> ClassifiedRules() noexcept;
std::span<const HomeRentRule> HomeRentRules() noexcept;
std::span<const ListedDividendRule> ListedDividendRules() noexcept;

// What a payment of a kind is taxed on; the inputs of one kind are left
// out for the others (an input given for a kind that does not take it is
// a problem, named as IncomeInputKind names it).
struct IncomeInput {
    std::string_view kind;
    Fen amount = 0;
    Date paid;
    std::optional<Fen> taxes;            // rent: the taxes paid on the letting
    std::optional<Fen> repairs;          // rent: the repairs borne this month
    bool home = false;                   // rent: a person's letting of a home
    std::optional<long long> held_days;  // dividend of listed shares: the days held
    std::optional<Fen> cost;             // transfer: the original value and reasonable costs
};

// An input of one kind's own, by the name requests and options give it:
// taxes, repairs and housing for rent; held for a dividend; cost for a
// transfer.
struct IncomeInputKind {
    std::string_view input;
    std::string_view kind;
};

enum class IncomeProblem {
    kNone,
    kNoRule,        // no rule on that date
    kUnknownKind,   // not a kind of the rule
    kNoHomeRule,    // a home's rent on a date without its rate
    kNoListedRule,  // listed shares' dividends on a date without their rule
    kNotForKind,    // an input the kind does not take (misplaced)
};

struct IncomeTax {
    IncomeProblem problem = IncomeProblem::kNone;
    const ClassifiedRule* rule = nullptr;
    const ClassifiedKind* kind = nullptr;
    const HomeRentRule* home = nullptr;          // a home's rent
    const ListedDividendRule* listed = nullptr;  // listed shares' dividend
    const IncomeInputKind* misplaced = nullptr;  // kNotForKind: the input, and the kind it goes with
    Fen amount = 0;
    Fen taxes = 0;                          // rent: as given
    Fen repairs = 0;                        // rent: as counted, within the cap
    Fen left = 0;                           // rent: amount - taxes - repairs, not below zero
    Fen expenses = 0;                       // rent: the fixed expense or the share of what is left
    Fen cost = 0;                           // transfer
    long long held_days = -1;               // listed shares' dividend: the days held,
    const HoldingShare* holding = nullptr;  // ... the holding period they fall in
    int counted_percent = 100;              // ... and the share of it counted
    Fen taxable = 0;
    int rate_percent = 0;
    Fen tax = 0;
};

IncomeTax TaxIncome(const IncomeInput& in) noexcept;

}  // namespace law
