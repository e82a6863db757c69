#pragma once
// Number texts: reading the salary and the base, writing the tax.
//
// These conversions decide which texts the calculator accepts and the exact
// characters of its answer, so they are written by hand rather than taken from
// the C library: strtold and printf round correctly, and the calculator's
// results are defined by the particular (not always correct) roundings below.
// The readers and the writer take the decimal separator from the NumberFormat
// passed to them. A text that cannot be read gives nothing; the words for the
// user are the caller's.
//
// Worked examples, with "." as the separator:
//   ReadRealText("  3000  ")       -> 3000        ReadRealText("1e")    -> 1
//   ReadRealText(".")              -> 0           ReadRealText("1e500") -> 1e500 (extended)
//   ReadRealText("1,000")          -> nothing
//   ReadIntegerText("$FFFFFFFF")   -> -1          ReadIntegerText("-0x3E8") -> -1000
//   ReadIntegerText("1000 ")       -> nothing
//   WriteGeneralNumber(449999999984625)  -> "449999999984625"
//   WriteGeneralNumber(1349999999984625) -> "1.34999999998463E15"
//   WriteGeneralNumber(-3.617999999999995 as the nearest double) -> "-3.618"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "calc/extended.h"
#include "calc/number_format.h"

namespace calc {

// --- Reading a real number -------------------------------------------------
//
// Form: blanks, optional sign, digits with an optional separator and fraction
// (at least one digit or the separator), optional exponent ("E" or "e", sign,
// digits), blanks, end of text. Only the space counts as a blank.

// Exponent digits are taken while the exponent read so far is below this; one
// more digit after reaching it makes the text invalid.
inline constexpr int kExponentDigitLimit = 500;

// The extended value of the text, or nothing when the text is not of the
// accepted form or its value lies beyond the extended range.
std::optional<Extended> ReadRealText(std::string_view text, NumberFormat format) noexcept;

// --- Reading an integer ----------------------------------------------------
//
// Form: blanks, one optional sign, then either decimal digits (32-bit signed
// range) or "$", "x", "X", "0x" or "0X" and hexadecimal digits read as a
// two's-complement 32-bit pattern; nothing may follow.

std::optional<std::int32_t> ReadIntegerText(std::string_view text) noexcept;

// --- Writing a number --------------------------------------------------------

// Enough room for any text WriteGeneralNumber produces ("-0.000" and 15
// digits, or "-d.dddddddddddddddE-308").
inline constexpr std::size_t kMaxGeneralNumberLength = 24;

// The texts of the values that have no digits. The calculation never hands
// them over; they keep the writer total.
inline constexpr std::string_view kInfinityText = "INF";
inline constexpr std::string_view kNegativeInfinityText = "-INF";
inline constexpr std::string_view kNotANumberText = "NAN";

// The writer works in two steps: the digits it shows (ShownFigure), then
// their layout (WriteFigure). Figures that are not a double, such as the
// after-tax pay worked out in decimal, are laid out by the same second step.

// The significant digits shown: at most 15, no trailing zeros, and where the
// decimal point goes. The value is 0.d1d2...d(count) * 10^exponent; zero has
// no digits (count 0).
struct DecimalFigure {
    bool negative = false;
    std::uint64_t digits = 0;
    int count = 0;
    int exponent = 0;

    // Zero is always the empty figure, so equal figures show the same text.
    friend bool operator==(const DecimalFigure&, const DecimalFigure&) = default;
};

// The most significant digits the writer shows.
inline constexpr int kShownDigits = 15;
// The significant digits of the writer's first rounding, before it reduces
// them to kShownDigits (see write_general.cpp for why twice); a figure of
// this many digits also fits a 64-bit integer.
inline constexpr int kFigureDigits = 18;

// The figure of a finite double: its digits rounded first to 18 and then to
// 15 significant digits (see write_general.cpp for why twice).
DecimalFigure ShownFigure(double value) noexcept;

// The second of the two rounding steps alone: an 18-digit figure
// d1...d18 (10^17 <= digits18 < 10^18, the value 0.d1...d18 * 10^exponent)
// reduced to the 15 digits shown by the 16th digit.
DecimalFigure FigureOfEighteenDigits(bool negative, std::uint64_t digits18, int exponent) noexcept;

// Lays a figure out in the general number format into out (at least
// kMaxGeneralNumberLength bytes) and returns the length. Magnitudes from
// 0.0001 up to 10^15 are written in fixed form, others in scientific form
// ("4.5E19", "5E-6"); zero of either sign is "0".
std::size_t WriteFigure(const DecimalFigure& figure, NumberFormat format, char* out) noexcept;

// Both steps: value in the general number format with at most 15 significant
// digits. Infinities and NaN (of either sign) are kInfinityText,
// kNegativeInfinityText and kNotANumberText.
std::size_t WriteGeneralNumber(double value, NumberFormat format, char* out) noexcept;
std::string WriteGeneralNumber(double value, NumberFormat format);
std::string WriteFigure(const DecimalFigure& figure, NumberFormat format);

// --- Decimal scaling ---------------------------------------------------------

// Scaling by 10^n for n at or below this gives zero outright.
inline constexpr int kScaleUnderflowExponent = -5120;

// x * 10^n in extended precision, by up to three correctly rounded factors
// (10^(m mod 32), 10^(32 * ((m div 32) mod 16)), 10^(512 * (m div 512)) with
// m = |n|), multiplied for n > 0 and divided for n < 0. For |n| <= 27 this is
// a single correctly rounded operation. n must stay below 5120.
Extended ScaleByPowerOfTen(Extended x, int n) noexcept;

}  // namespace calc
