#pragma once
// A 128-bit unsigned integer made of two 64-bit halves, for compilers
// without unsigned __int128 (MSVC among them). It has only what the
// extended arithmetic needs: shifts, bitwise and/or/not, addition and
// subtraction modulo 2^128, the full product of two 64-bit numbers, and
// comparisons; division is the separate DivideWide.

#include <compare>
#include <cstdint>

namespace ext80::detail {

class Uint128 {
public:
    constexpr Uint128() = default;
    constexpr Uint128(std::uint64_t low)
        : low_(low) {}  // NOLINT(google-explicit-constructor): an integer widening
    constexpr Uint128(std::uint64_t high, std::uint64_t low) : high_(high), low_(low) {}

    constexpr std::uint64_t High() const { return high_; }
    constexpr std::uint64_t Low() const { return low_; }
    constexpr explicit operator std::uint64_t() const { return low_; }

    // Shifts by 128 or more give zero, as the bits all leave; a negative
    // count shifts nothing.
    friend constexpr Uint128 operator<<(Uint128 a, int shift) {
        if (shift <= 0) return a;
        if (shift >= 128) return {};
        if (shift >= 64) return {a.low_ << (shift - 64), 0};
        return {(a.high_ << shift) | (a.low_ >> (64 - shift)), a.low_ << shift};
    }
    friend constexpr Uint128 operator>>(Uint128 a, int shift) {
        if (shift <= 0) return a;
        if (shift >= 128) return {};
        if (shift >= 64) return {0, a.high_ >> (shift - 64)};
        return {a.high_ >> shift, (a.low_ >> shift) | (a.high_ << (64 - shift))};
    }
    friend constexpr Uint128 operator|(Uint128 a, Uint128 b) { return {a.high_ | b.high_, a.low_ | b.low_}; }
    friend constexpr Uint128 operator&(Uint128 a, Uint128 b) { return {a.high_ & b.high_, a.low_ & b.low_}; }
    friend constexpr Uint128 operator~(Uint128 a) { return {~a.high_, ~a.low_}; }
    friend constexpr Uint128 operator+(Uint128 a, Uint128 b) {
        const std::uint64_t low = a.low_ + b.low_;
        return {a.high_ + b.high_ + (low < a.low_ ? 1 : 0), low};
    }
    friend constexpr Uint128 operator-(Uint128 a, Uint128 b) {
        return {a.high_ - b.high_ - (a.low_ < b.low_ ? 1 : 0), a.low_ - b.low_};
    }
    Uint128& operator<<=(int shift) { return *this = *this << shift; }
    Uint128& operator++() { return *this = *this + 1; }

    friend constexpr bool operator==(Uint128 a, Uint128 b) = default;
    friend constexpr std::strong_ordering operator<=>(Uint128 a, Uint128 b) {
        if (a.high_ != b.high_) return a.high_ <=> b.high_;
        return a.low_ <=> b.low_;
    }

private:
    std::uint64_t high_ = 0;
    std::uint64_t low_ = 0;
};

// The full product of two 64-bit numbers, from four 32-bit partial products.
constexpr Uint128 MultiplyWide(std::uint64_t a, std::uint64_t b) {
    constexpr std::uint64_t kMask = 0xFFFFFFFF;
    const std::uint64_t a_low = a & kMask;
    const std::uint64_t a_high = a >> 32;
    const std::uint64_t b_low = b & kMask;
    const std::uint64_t b_high = b >> 32;
    const std::uint64_t low_low = a_low * b_low;
    const std::uint64_t high_low = a_high * b_low;
    const std::uint64_t low_high = a_low * b_high;
    const std::uint64_t high_high = a_high * b_high;
    // The middle column, with the carries out of the low word.
    const std::uint64_t middle = (low_low >> 32) + (high_low & kMask) + (low_high & kMask);
    return {high_high + (high_low >> 32) + (low_high >> 32) + (middle >> 32),
            (middle << 32) | (low_low & kMask)};
}

struct QuotientAndRemainder {
    std::uint64_t quotient;
    std::uint64_t remainder;
};

// (high * 2^64 + low) / divisor for a divisor with its top bit set and
// high < divisor, so that the quotient fits 64 bits: long division in base
// 2^32 with two quotient digits, each estimated from the leading digits and
// corrected at most twice (Knuth's algorithm D).
constexpr QuotientAndRemainder DivideWide(std::uint64_t high, std::uint64_t low, std::uint64_t divisor) {
    constexpr std::uint64_t kBase = std::uint64_t{1} << 32;
    const std::uint64_t d1 = divisor >> 32;
    const std::uint64_t d0 = divisor & (kBase - 1);
    const std::uint64_t n1 = low >> 32;
    const std::uint64_t n0 = low & (kBase - 1);

    // One quotient digit of (top * 2^32 + next) / divisor, where top < divisor.
    const auto digit = [&](std::uint64_t top, std::uint64_t next) {
        std::uint64_t q = top / d1;
        std::uint64_t r = top - q * d1;
        while (q >= kBase || q * d0 > ((r << 32) | next)) {
            --q;
            r += d1;
            if (r >= kBase) break;
        }
        // The partial remainder, below divisor; the products wrap modulo
        // 2^64 but their difference is exact.
        return QuotientAndRemainder{q, ((top << 32) | next) - q * divisor};
    };
    const QuotientAndRemainder first = digit(high, n1);
    const QuotientAndRemainder second = digit(first.remainder, n0);
    return {(first.quotient << 32) | second.quotient, second.remainder};
}

}  // namespace ext80::detail
