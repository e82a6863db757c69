#pragma once
// The words for the problems of today's law: a year's line that cannot be
// used, a bonus date outside the separate taxation. taxcalc prints them
// after "line N: ", the page shows them next to the field.
//
//   {kBadAmount, kSalary, kTooManyDecimals, "1.234"}
//       -> "SALARY '1.234' has more than two decimals"
//   {kMissingMonth, 2024-05 after 2024-03} -> "2024-05 follows 2024-03: 2024-04 is missing"

#include <string>

#include "law/bonus.h"
#include "law/year_lines.h"

namespace answers {

std::string LineProblemMessage(const law::LineReport& report, bool with_key);
std::string AmountProblemMessage(law::AmountProblem problem, std::string_view text);

}  // namespace answers
