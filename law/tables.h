#pragma once
// The official tables of the monthly income tax on wages, and the dates of the annual bonus's separate
// taxation, as the files in schedules/ give them (built in; nothing is read at run time).
//
// Each table is in force over a span of dates and is either
//   - monthly: a month's taxable wages (wages less the table's deduction)
//     are taxed by it; once a cumulative table exists, the table for
//     non-residents' wages and for the annual bonus; or
//   - cumulative: a resident's wages, withheld over the tax year on the
//     running total, with the deduction counted for each month.
// A bracket holds the amounts above the previous limit up to and including
// its own (lower < amount <= upper); the tax of an amount A in bracket i is
// A x rate_i - quick deduction_i, the quick deduction being what makes that
// equal to the progressive tax bracket by bracket:
//   a table of 3 % to 36000 and 10 % above (an example):
//     36000 -> 3 %, quick deduction 0, tax 1080.00
//     36000.01 -> 10 %, quick deduction 2520, tax 1080.00

#include <cstddef>
#include <limits>
#include <span>
#include <string_view>

#include "law/date.h"
#include "law/money.h"

namespace law {

enum class Method { kMonthly, kCumulative };

// The method as the law's data files and the tables' JSON name it.
constexpr std::string_view MethodName(Method method) {
    return method == Method::kMonthly ? "monthly" : "cumulative";
}

inline constexpr Fen kOpenLimit = std::numeric_limits<Fen>::max();

struct LawBracket {
    Fen upper_limit;  // kOpenLimit for the last
    int rate_percent;
    // As the data file writes them, for the extended calculation.
    std::string_view upper_limit_text;  // empty for the last
    std::string_view rate_text;
};

struct Source {
    std::string_view title;  // the law or notice, and what it says
    std::string_view url;    // a public address where its text is found
};

struct LawTable {
    Date from;
    Date to;  // inclusive; kNoEnd while in force
    // Cumulative tables: from this date an employer may count the deduction
    // from January for someone whose first wages of the year come later.
    Date from_january_since;
    // Cumulative tables: from this date an employee who earned little with
    // the same employer the whole year before has the year's whole basic
    // deduction from January (DeductionCount::kLowEarner).
    Date low_earner_since;
    Method method;
    Fen deduction;  // a month's (for the cumulative table, each month's)
    std::span<const LawBracket> brackets;
    std::span<const Source> sources;
    std::string_view file;  // the data file's name

    constexpr bool InForceOn(Date date) const noexcept { return from <= date && date <= to; }
};

// Whether the monthly shortfall of the salary below the deduction is taken
// off the bonus before it is taxed (as until 2018).
struct BonusRule {
    Date from;
    Date to;
    bool shortfall_first;
    std::span<const Source> sources;
};

// Every table, ordered by file name (monthly tables by date).
std::span<const LawTable> Tables() noexcept;
std::span<const BonusRule> BonusRules() noexcept;

// The table of the method in force on date, or nothing.
const LawTable* TableInForce(Date date, Method method) noexcept;
// The first table of the method, for saying since when it exists.
const LawTable* FirstTable(Method method) noexcept;
const BonusRule* BonusRuleInForce(Date date) noexcept;

// The bracket (from 0) that holds amount / divisor, compared exactly:
// the first whose upper limit times divisor is not below amount.
std::size_t BracketOf(const LawTable& table, Fen amount, Fen divisor = 1) noexcept;

// The quick deduction of a bracket in hundredths of a fen (exact for any
// limits in fen); the official tables' limits are whole yuan, so theirs are
// whole fen and QuickDeduction gives them.
std::int64_t QuickDeductionHundredths(const LawTable& table, std::size_t bracket) noexcept;
Fen QuickDeduction(const LawTable& table, std::size_t bracket) noexcept;

// amount x rate - quick deduction of the bracket, rounded half up to the fen
// and never below zero.
Fen TaxByBracket(const LawTable& table, std::size_t bracket, Fen amount) noexcept;

// The tax of an amount by the table, in the bracket that holds it.
Fen TaxOf(const LawTable& table, Fen amount) noexcept;

// The bracket that holds amount, its rate and quick deduction, and the tax,
// into a result that names them bracket, rate_percent, quick_deduction and
// tax (a month's, a payment's, a lump sum's, a business's).
template <typename Result>
void TaxInBracket(const LawTable& table, Fen amount, Result& result) noexcept {
    result.bracket = BracketOf(table, amount);
    result.rate_percent = table.brackets[result.bracket].rate_percent;
    result.quick_deduction = QuickDeduction(table, result.bracket);
    result.tax = TaxByBracket(table, result.bracket, amount);
}

}  // namespace law
