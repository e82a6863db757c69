#pragma once
// calc::Extended: the one type the calculation computes in.
//
// Every amount is computed in the 80-bit extended format (64-bit significand,
// 15-bit exponent, one rounding to nearest per operation), because that is
// what decides the result's digits. On x86 with GCC or Clang, long double is
// that format and the x87 computes it; elsewhere long double is something
// else (a double, or the 128-bit quad format), and the software type
// ext80::Ext80 computes the same bits. Building with TAX_SOFT_EXTENDED picks
// the software type on x86 too.
//
// Precondition for the x87: its control word must say extended precision and
// round to nearest, which is not what every process inherits. Each program
// calls calc::ResetFloatingPointState (calc/fpu.h) before it computes; the
// software type depends on no processor state.
//
// Both types widen exactly from double, int32_t and uint64_t with
// Extended(x), narrow to double with static_cast<double>, and have + - * /,
// comparisons and unary minus; the few operations that are spelled
// differently have one name each below.

#include <cstdint>

#if defined(TAX_SOFT_EXTENDED)
#include "ext80/ext80.h"
#else
#include <cmath>
#include <limits>

#include "ext80/bit_cast.h"

static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384,
              "long double is not the x87 extended format here; build with TAX_SOFT_EXTENDED");
#endif

namespace calc {

#if defined(TAX_SOFT_EXTENDED)

using Extended = ext80::Ext80;

// The value sign * significand * 2^(exponent - 16383 - 63), the significand
// with its explicit integer bit: how constants are written, so that no
// compiler's reading of a decimal literal decides them.
constexpr Extended ExtendedFromBits(bool negative, std::uint16_t exponent,
                                    std::uint64_t significand) noexcept {
    return Extended::FromBits(negative, exponent, significand);
}

inline bool IsInfinite(Extended x) noexcept { return IsInf(x); }
inline Extended Magnitude(Extended x) noexcept { return Abs(x); }
// The nearest integer, ties to even.
inline Extended NearestInteger(Extended x) noexcept { return RoundToInteger(x); }
// A whole number in [0, 2^63) as an integer.
inline std::uint64_t WholeToUint64(Extended whole) noexcept { return whole.TruncateToUint64(); }

#else

using Extended = long double;

constexpr Extended ExtendedFromBits(bool negative, std::uint16_t exponent,
                                    std::uint64_t significand) noexcept {
    // The x87 layout in memory: the significand, then sign and exponent, then
    // padding up to sizeof(long double).
    struct Layout {
        std::uint64_t significand;
        std::uint16_t sign_exponent;
        std::uint16_t padding[(sizeof(long double) - 10) / 2];
    };
    static_assert(sizeof(Layout) == sizeof(long double));
    return ext80::BitCast<long double>(
        Layout{significand, static_cast<std::uint16_t>((negative ? 0x8000 : 0) | (exponent & 0x7FFF)), {}});
}

inline bool IsInfinite(Extended x) noexcept { return std::isinf(x); }
inline Extended Magnitude(Extended x) noexcept { return std::fabs(x); }
// The x87 instruction itself (the rounding mode in force is to nearest, ties
// to even), without the library's saving of the exception flags.
inline Extended NearestInteger(Extended x) noexcept { return __builtin_rintl(x); }
// A whole number in [0, 2^63) as an integer, by the x87's store in the
// rounding mode in force: exact for a whole number, and without the
// compiler's conversion, which switches the control word to truncation and
// back and on some processors stalls the unit for longer than the rest of
// writing a figure takes.
inline std::uint64_t WholeToUint64(Extended whole) noexcept {
    return static_cast<std::uint64_t>(__builtin_llrintl(whole));
}

#endif

// A whole number as an extended value, exactly: its bits worked out at
// compile time, as for the other constants.
constexpr Extended ExtendedFromWholeNumber(std::uint64_t n) noexcept {
    if (n == 0) return ExtendedFromBits(false, 0, 0);
    int shift = 0;
    while ((n << shift) >> 63 == 0) ++shift;
    return ExtendedFromBits(false, static_cast<std::uint16_t>(16383 + 63 - shift), n << shift);
}

}  // namespace calc
