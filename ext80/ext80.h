#pragma once
// Ext80: the 80-bit extended format of the x87, computed in software, so
// that every processor gives the calculation the same bits.
//
// A value is a sign, a 15-bit biased exponent and a 64-bit significand with
// an explicit integer bit: sign * significand * 2^(exponent - 16383 - 63).
// Exponent 0 holds zero and the denormals (integer bit clear, scaled as
// exponent 1); exponent 0x7FFF holds the infinities (significand 2^63) and
// NaN. Every operation rounds its exact result once, to nearest with ties
// to even, with gradual underflow and overflow to infinity: what the x87
// does with precision control "extended" and every exception masked.
//
// Only what the calculation uses is here: + - * /, rounding to an integer,
// comparisons, negation and magnitude, exact widening from double, int32_t
// and uint64_t, narrowing to double, truncation to uint64_t, and constants
// given by their bits.
//
//   Ext80::FromBits(false, 16383, 0x8000000000000000) == Ext80(1.0)
//   Ext80(1.0) / Ext80(10.0) -> sign +, exponent 16379, significand 0xCCCCCCCCCCCCCCCD
//   RoundToInteger(Ext80(2.5)) == Ext80(2.0)       (ties to even)

#include <compare>
#include <cstdint>

namespace ext80 {

class Ext80 {
public:
    static constexpr std::uint16_t kExponentBias = 16383;
    static constexpr std::uint16_t kMaxExponent = 0x7FFF;  // infinities and NaN
    static constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

    // Positive zero.
    constexpr Ext80() = default;

    // The value with exactly these fields (sign, biased exponent, significand).
    static constexpr Ext80 FromBits(bool negative, std::uint16_t exponent, std::uint64_t significand) {
        Ext80 x;
        x.sign_exponent_ = static_cast<std::uint16_t>((negative ? 0x8000 : 0) | (exponent & kMaxExponent));
        x.significand_ = significand;
        return x;
    }

    // Exact widenings.
    explicit Ext80(double value);
    explicit Ext80(std::int32_t value);
    explicit Ext80(std::uint64_t value);

    // Rounded once to double: to nearest, ties to even, double denormals,
    // overflow to infinity.
    explicit operator double() const;
    // The integer part of a value in [0, 2^64); anything else gives 0.
    std::uint64_t TruncateToUint64() const;

    bool Negative() const { return (sign_exponent_ & 0x8000) != 0; }
    std::uint16_t Exponent() const { return sign_exponent_ & kMaxExponent; }
    std::uint64_t Significand() const { return significand_; }

    friend Ext80 operator+(Ext80 a, Ext80 b);
    friend Ext80 operator-(Ext80 a, Ext80 b);
    friend Ext80 operator*(Ext80 a, Ext80 b);
    friend Ext80 operator/(Ext80 a, Ext80 b);
    friend Ext80 operator-(Ext80 a) { return FromBits(!a.Negative(), a.Exponent(), a.significand_); }
    Ext80& operator+=(Ext80 b) { return *this = *this + b; }
    Ext80& operator-=(Ext80 b) { return *this = *this - b; }
    Ext80& operator*=(Ext80 b) { return *this = *this * b; }
    Ext80& operator/=(Ext80 b) { return *this = *this / b; }

    // IEEE comparison: zeros of either sign are equal, NaN is unordered.
    friend std::partial_ordering operator<=>(Ext80 a, Ext80 b);
    // NOLINTNEXTLINE(modernize-use-nullptr): an ordering compares with the literal 0.
    friend bool operator==(Ext80 a, Ext80 b) { return (a <=> b) == 0; }

    // The nearest integer, ties to even, keeping the sign (-0.3 gives -0).
    friend Ext80 RoundToInteger(Ext80 x);
    friend Ext80 Abs(Ext80 x) { return FromBits(false, x.Exponent(), x.significand_); }
    friend bool IsInf(Ext80 x) { return x.Exponent() == kMaxExponent && x.significand_ == kIntegerBit; }
    friend bool IsNaN(Ext80 x) { return x.Exponent() == kMaxExponent && x.significand_ != kIntegerBit; }

private:
    std::uint16_t sign_exponent_ = 0;
    std::uint64_t significand_ = 0;
};

}  // namespace ext80
