#pragma once
// Unsigned integers of any size, for the few exact sums a schedule needs
// (base amounts from limits and decimal rates). Base 2^32 limbs, least
// significant first; only what those sums use.

#include <cstdint>
#include <string_view>
#include <vector>

namespace calc::detail {

class BigUnsigned {
public:
    BigUnsigned() = default;
    explicit BigUnsigned(std::uint64_t value);

    // The value of a string of decimal digits.
    static BigUnsigned FromDecimalDigits(std::string_view digits);

    bool IsZero() const noexcept { return limbs_.empty(); }
    int BitLength() const noexcept;
    bool Bit(int index) const noexcept;

    BigUnsigned& MultiplyBy(std::uint32_t factor);
    BigUnsigned& MultiplyByPowerOfTen(int n);
    BigUnsigned& ShiftLeft(int bits);
    BigUnsigned& Add(const BigUnsigned& other);
    // Requires *this >= other.
    BigUnsigned& Subtract(const BigUnsigned& other);

    friend BigUnsigned Multiply(const BigUnsigned& a, const BigUnsigned& b);
    friend int Compare(const BigUnsigned& a, const BigUnsigned& b) noexcept;

private:
    void Trim() noexcept;
    std::vector<std::uint32_t> limbs_;
};

// A signed value as a sign and a magnitude, for sums of terms of either sign.
struct BigSigned {
    bool negative = false;
    BigUnsigned magnitude;

    BigSigned& Add(const BigSigned& other);
};

}  // namespace calc::detail
