#pragma once
// Helpers that name floating-point values exactly.

#include <bit>
#include <cstdint>
#include <cstring>
#include <ostream>

#include "calc/extended.h"
#include "calc/number_format.h"

namespace calc_test {

// The double with the given IEEE 754 bit pattern.
inline double DoubleFromBits(std::uint64_t bits) { return std::bit_cast<double>(bits); }

// The 80-bit extended value sign * significand * 2^(exponent - 63), where the
// significand carries its explicit integer bit.
constexpr calc::Extended Extended(int sign, int exponent, std::uint64_t significand) {
    return calc::ExtendedFromBits(sign < 0, static_cast<std::uint16_t>(exponent + 16383), significand);
}

// The extended value nearest to +-digits * 10^exponent, ties to even, found
// with integers alone: an expectation that trusts neither the code under test
// nor the compiler's reading of decimal literals. Normal results with
// |exponent| <= 38 and digits * 10^exponent below 2^128.
inline calc::Extended NearestExtended(std::uint64_t digits, int exponent = 0, bool negative = false) {
    __extension__ using U128 = unsigned __int128;
    U128 numerator = digits;
    U128 denominator = 1;
    for (int i = 0; i < (exponent < 0 ? -exponent : exponent); ++i)
        (exponent < 0 ? denominator : numerator) *= 10;
    if (numerator == 0) return calc::ExtendedFromBits(negative, 0, 0);
    U128 quotient = numerator / denominator;
    U128 remainder = numerator % denominator;
    int scale = 0;  // value = (quotient + remainder / denominator) * 2^scale
    // Long division, one bit at a time, until the quotient has 64 bits.
    while (quotient < (U128{1} << 63)) {
        remainder *= 2;
        quotient = quotient * 2 + (remainder >= denominator ? 1 : 0);
        if (remainder >= denominator) remainder -= denominator;
        --scale;
    }
    // Everything below the 64 leading bits, as a fraction of one unit of the
    // last place: the dropped bits of a long quotient, then the remainder.
    int dropped = 0;
    while ((quotient >> dropped) >= (U128{1} << 64)) ++dropped;
    const U128 lost = dropped == 0 ? 0 : quotient & ((U128{1} << dropped) - 1);
    const U128 half = dropped == 0 ? 0 : U128{1} << (dropped - 1);
    auto significand = static_cast<std::uint64_t>(quotient >> dropped);
    bool up = false;
    if (dropped == 0) {
        // One more bit of the division decides; the rest is sticky.
        const U128 twice = remainder * 2;
        up = twice > denominator || (twice == denominator && (significand & 1) != 0);
    } else {
        const bool sticky = remainder != 0;
        up = lost > half || (lost == half && (sticky || (significand & 1) != 0));
    }
    scale += dropped;
    if (up && ++significand == 0) {
        significand = std::uint64_t{1} << 63;
        ++scale;
    }
    return calc::ExtendedFromBits(negative, static_cast<std::uint16_t>(16383 + 63 + scale), significand);
}

// The fields of an extended value: sign, biased exponent, significand.
struct ExtendedBits {
    bool negative;
    std::uint16_t exponent;
    std::uint64_t significand;
};

inline ExtendedBits BitsOf(calc::Extended x) {
#if defined(TAX_SOFT_EXTENDED)
    return {x.Negative(), x.Exponent(), x.Significand()};
#else
    unsigned char bytes[sizeof x];
    std::memcpy(bytes, &x, sizeof x);
    std::uint64_t significand = 0;
    std::uint16_t sign_exponent = 0;
    std::memcpy(&significand, bytes, 8);
    std::memcpy(&sign_exponent, bytes + 8, 2);
    return {(sign_exponent & 0x8000) != 0, static_cast<std::uint16_t>(sign_exponent & 0x7FFF), significand};
#endif
}

// The number formats the tests read and write with.
inline constexpr calc::NumberFormat kPoint{'.'};
inline constexpr calc::NumberFormat kComma{','};

}  // namespace calc_test

#if defined(TAX_SOFT_EXTENDED)
namespace ext80 {
// Failure messages show the value's fields.
inline void PrintTo(const Ext80& x, std::ostream* os) {
    *os << (x.Negative() ? "-" : "+") << " exponent " << x.Exponent() << " significand 0x" << std::hex
        << x.Significand() << std::dec;
}
}  // namespace ext80
#endif
