#pragma once
// Number texts: reading the salary and the base, writing the tax.
//
// These conversions decide which texts the calculator accepts and the exact
// characters of its answer, so they are written by hand rather than taken from
// the C library: strtold and printf round correctly, and the calculator's
// results are defined by the particular (not always correct) roundings below.
// All of them use the decimal separator of decimal_separator.h.
//
// Worked examples, with "." as the separator:
//   ReadRealText("  3000  ")       -> 3000        ReadRealText("1e")    -> 1
//   ReadRealText(".")              -> 0           ReadRealText("1e500") -> 1e500 (extended)
//   ReadRealText("1,000")          -> EConvertError "'1,000' is not a valid floating point value"
//   ReadIntegerText("$FFFFFFFF")   -> -1          ReadIntegerText("-0x3E8") -> -1000
//   ReadIntegerText("1000 ")       -> EConvertError "'1000 ' is not a valid integer value"
//   WriteGeneralNumber(449999999984625)  -> "449999999984625"
//   WriteGeneralNumber(1349999999984625) -> "1.34999999998463E15"
//   WriteGeneralNumber(-3.617999999999995 as the nearest double) -> "-3.618"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "calc/extended.h"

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
std::optional<Extended> TryReadRealText(std::string_view text) noexcept;

// As TryReadRealText; throws rtl::EConvertError naming the whole text.
Extended ReadRealText(std::string_view text);

// --- Reading an integer ----------------------------------------------------
//
// Form: blanks, one optional sign, then either decimal digits (32-bit signed
// range) or "$", "x", "X", "0x" or "0X" and hexadecimal digits read as a
// two's-complement 32-bit pattern; nothing may follow.

std::optional<std::int32_t> TryReadIntegerText(std::string_view text) noexcept;

// As TryReadIntegerText; throws rtl::EConvertError naming the whole text.
std::int32_t ReadIntegerText(std::string_view text);

// --- Writing a number --------------------------------------------------------

// Enough room for any text WriteGeneralNumber produces ("-0.000" and 15
// digits, or "-d.dddddddddddddddE-308").
inline constexpr std::size_t kMaxGeneralNumberLength = 24;

// The texts of the values that have no digits. The calculation never hands
// them over; they keep the writer total.
inline constexpr std::string_view kInfinityText = "INF";
inline constexpr std::string_view kNegativeInfinityText = "-INF";
inline constexpr std::string_view kNotANumberText = "NAN";

// Writes value in the general number format with at most 15 significant
// digits into out (at least kMaxGeneralNumberLength bytes) and returns the
// length. Magnitudes from 0.0001 up to 10^15 are written in fixed form,
// others in scientific form ("4.5E19", "5E-6"); zero of either sign is "0";
// infinities and NaN (of either sign) are kInfinityText,
// kNegativeInfinityText and kNotANumberText.
std::size_t WriteGeneralNumber(double value, char* out) noexcept;
std::string WriteGeneralNumber(double value);

// --- Decimal scaling ---------------------------------------------------------

// Scaling by 10^n for n at or below this gives zero outright.
inline constexpr int kScaleUnderflowExponent = -5120;

// x * 10^n in extended precision, by up to three correctly rounded factors
// (10^(m mod 32), 10^(32 * ((m div 32) mod 16)), 10^(512 * (m div 512)) with
// m = |n|), multiplied for n > 0 and divided for n < 0. For |n| <= 27 this is
// a single correctly rounded operation. n must stay below 5120.
Extended ScaleByPowerOfTen(Extended x, int n) noexcept;

}  // namespace calc
