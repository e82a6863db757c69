#pragma once
// A progressive schedule made from decimal texts, as a schedule file gives
// it: each bracket's upper limit (none for the last), its rate in percent,
// and optionally its base amount.
//
// The values are made as the built-in schedule's are: a limit is read as a
// salary is (to extended, then stored as a double); a rate becomes the
// extended value nearest its decimal value ("15" percent -> the extended
// value nearest 0.15, kRate15Percent); a base amount left out becomes the
// exact tax at the bracket's lower limit (the sum of each lower bracket's
// width times its decimal rate), rounded once to the nearest extended value,
// so that the tax is continuous. A base amount given must agree with that
// tax to the 15 digits the calculator shows. Every figure must be one the
// arithmetic and the writer hold: a rate is zero or within the extended
// range, base amounts are doubles, and the tax of the largest taxable amount
// is still a double; a schedule that breaks this is refused.
//
//   {"500", "5"}, {"2000", "10"}, {none, "15"}
//     -> limits 500 and 2000, rates 0.05 0.1 0.15, base amounts 0, 25, 175

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "calc/tax.h"

namespace calc {

// More brackets than any real schedule has: a file with more is a mistake.
inline constexpr std::size_t kMaxBrackets = 1000;
// The longest number text a schedule takes, so that the exact sums stay small.
inline constexpr std::size_t kMaxScheduleNumberLength = 100;

struct ScheduleRow {
    std::optional<std::string_view> upper_limit;  // none: no upper limit
    std::string_view rate_percent;                // a decimal number of the salary's form
    std::optional<std::string_view> base_amount;  // none: worked out
};

enum class ScheduleProblem {
    kNone,
    kNoBrackets,
    kTooManyBrackets,
    kBadLimit,                    // not a number of the salary's form, or beyond the double range
    kLimitsNotIncreasing,         // not above the previous bracket's limit
    kOpenBracketNotLast,          // a bracket without an upper limit before the last
    kLastBracketNotOpen,          // the last bracket has an upper limit
    kBadRate,                     // not a number of the salary's form
    kRateOutOfRange,              // below 0 or above 100 percent
    kRateTooSmall,                // not zero, but below the extended range
    kBadBaseAmount,               // not a number of the salary's form, or beyond the double range
    kBaseAmountOutOfRange,        // the tax at the lower limit is beyond the double range
    kTaxOutOfRange,               // the open bracket's tax goes beyond the double range
    kBaseAmountBreaksContinuity,  // differs from the tax at the lower limit
};

struct ScheduleOutcome {
    ScheduleProblem problem = ScheduleProblem::kNone;
    std::size_t bracket = 0;           // the bracket the problem is in, from 0
    double expected_base_amount = 0;   // for kBaseAmountBreaksContinuity: the tax at the lower limit
    std::vector<TaxBracket> brackets;  // the schedule, without a problem
};

// Texts are read with the point as the decimal separator.
ScheduleOutcome MakeSchedule(std::span<const ScheduleRow> rows);

// The extended value nearest a decimal text of the salary's form (sign,
// digits, point, exponent), ties to even; nothing for another form. Unlike
// the reader, this rounds once, however many digits the text has.
std::optional<Extended> NearestExtendedOf(std::string_view text);

}  // namespace calc
