#pragma once
// Payments taxed on their own by the annual table, outside the year's
// comprehensive income, while schedules/lump-sums.json says so:
//   severance        compensation for ending employment: the part above
//                    the exempt limit (three times the local average wage,
//                    which the person gives);
//                    300000 with 180000 exempt -> 120000 -> 9480.00
//   early_retirement the lump sum for retiring early, spread over the N
//                    years to the statutory age: the bracket of (A / N - the
//                    year's basic deduction), compared exactly, and
//                    N x ((A / N - basic) x rate - quick deduction), that is
//                    (A - N x basic) x rate - N x quick deduction;
//   equity           equity incentives of the year, whole.
// Each tax half up to the fen, never below zero.

#include <cstddef>
#include <span>
#include <string_view>

#include "law/date.h"
#include "law/money.h"
#include "law/tables.h"

namespace law {

struct LumpSumRule {
    std::string_view kind;
    Date from;
    Date to;
    std::span<const Source> sources;
};

std::span<const LumpSumRule> LumpSumRules() noexcept;

enum class LumpSumProblem { kNone, kNoRule, kNoTable };

struct LumpSumTax {
    LumpSumProblem problem = LumpSumProblem::kNone;
    const LumpSumRule* rule = nullptr;
    const LawTable* table = nullptr;  // the annual table
    Fen amount = 0;
    Fen exempt = 0;   // severance: the exempt part
    Fen taxable = 0;  // severance and equity; early retirement: A - N x basic
    int years = 1;    // early retirement
    std::size_t bracket = 0;
    int rate_percent = 0;
    Fen quick_deduction = 0;
    Fen tax = 0;
};

LumpSumTax TaxSeverance(Fen amount, Fen exempt_limit, Date paid) noexcept;
LumpSumTax TaxEarlyRetirement(Fen amount, int years, Date paid) noexcept;
LumpSumTax TaxEquity(Fen amount, Date paid) noexcept;

}  // namespace law
