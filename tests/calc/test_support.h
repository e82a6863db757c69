#pragma once
// Helpers that name floating-point values exactly and keep global state tidy.

#include <bit>
#include <cstdint>
#include <cstring>

#include "calc/decimal_separator.h"

namespace calc_test {

// The double with the given IEEE 754 bit pattern.
inline double DoubleFromBits(std::uint64_t bits) { return std::bit_cast<double>(bits); }

// The 80-bit extended value sign * significand * 2^(exponent - 63), where the
// significand carries its explicit integer bit.
inline long double Extended(int sign, int exponent, std::uint64_t significand) {
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &significand, 8);
    const auto biased = static_cast<std::uint16_t>((exponent + 16383) | (sign < 0 ? 0x8000 : 0));
    std::memcpy(bytes + 8, &biased, 2);
    long double value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// Sets the decimal separator for one scope and puts the previous one back.
class ScopedDecimalSeparator {
public:
    explicit ScopedDecimalSeparator(char separator) : saved_(calc::DecimalSeparator()) {
        calc::SetDecimalSeparator(separator);
    }
    ~ScopedDecimalSeparator() { calc::SetDecimalSeparator(saved_); }
    ScopedDecimalSeparator(const ScopedDecimalSeparator&) = delete;
    ScopedDecimalSeparator& operator=(const ScopedDecimalSeparator&) = delete;

private:
    char saved_;
};

}  // namespace calc_test
