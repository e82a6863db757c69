#pragma once
// Exact decimal arithmetic on the figures the calculator shows.
//
// The after-tax pay is the difference of two shown figures (the salary and
// the tax), and gross from net compares it with a net pay exactly as the
// user typed it, every digit counted. Both are done on decimal digits here,
// never in binary floating point, so that
//   ShownDifference(figure of 57822.2, figure of 12921.66)  -> 44900.54
//   CompareWithExact(figure 17375, exact "17375.000000000001")  -> below
// and a figure on the screen means what it says.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "calc/number_format.h"
#include "calc/number_text.h"

namespace calc {

// a - b, exactly, then rounded by the writer's two steps (to 18 significant
// digits, ties to even, then to 15 by the 16th digit): the figure the writer
// shows for the difference.
DecimalFigure ShownDifference(const DecimalFigure& a, const DecimalFigure& b) noexcept;

// A number text's exact value: 0.d1d2... * 10^exponent with the digits
// significant (no leading or trailing zeros); zero has no digits.
struct ExactDecimal {
    bool negative = false;
    std::string digits;
    std::int64_t exponent = 0;
};

// The exact value of a text of the real reader's form (see number_text.h),
// or nothing when the text is not of that form. Unlike the reader it keeps
// every digit.
std::optional<ExactDecimal> ReadExactDecimal(std::string_view text, NumberFormat format);

// Negative, zero or positive as the figure is below, equal to or above the
// exact value.
int CompareWithExact(const DecimalFigure& figure, const ExactDecimal& exact) noexcept;

}  // namespace calc
