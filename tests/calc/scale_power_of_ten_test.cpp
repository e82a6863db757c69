#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "calc/number_text.h"

namespace {

using calc::ScaleByPowerOfTen;

// A little-endian big natural number, just enough to hold 10^4608 and to
// round it to a 64-bit significand.
class BigNatural {
public:
    static BigNatural PowerOfTen(int k) {
        BigNatural n;
        n.limbs_ = {1};
        for (int i = 0; i < k; ++i) n.MultiplyBy(10);
        return n;
    }

    int BitLength() const {
        const std::uint32_t top = limbs_.back();
        return static_cast<int>(32 * (limbs_.size() - 1)) + (32 - __builtin_clz(top));
    }

    bool Bit(int i) const {
        if (i < 0 || static_cast<std::size_t>(i / 32) >= limbs_.size()) return false;
        return (limbs_[i / 32] >> (i % 32)) & 1;
    }

    bool AnyBitBelow(int i) const {
        for (int b = 0; b < i; ++b) {
            if (Bit(b)) return true;
        }
        return false;
    }

    // Bits [from, from + 64) as an integer.
    std::uint64_t Bits64(int from) const {
        std::uint64_t out = 0;
        for (int b = 63; b >= 0; --b) out = (out << 1) | (Bit(from + b) ? 1 : 0);
        return out;
    }

private:
    void MultiplyBy(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (auto& limb : limbs_) {
            const std::uint64_t product = static_cast<std::uint64_t>(limb) * factor + carry;
            limb = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    }

    std::vector<std::uint32_t> limbs_;
};

// 10^k rounded to the nearest 80-bit extended value, ties to even.
long double NearestExtendedPowerOfTen(int k) {
    const BigNatural n = BigNatural::PowerOfTen(k);
    const int shift = n.BitLength() - 64;
    if (shift <= 0) return static_cast<long double>(n.Bits64(0));
    std::uint64_t significand = n.Bits64(shift);
    const bool above_half = n.Bit(shift - 1) && (n.AnyBitBelow(shift - 1) || (significand & 1));
    int exponent = shift;
    if (above_half && ++significand == 0) {
        significand = 1ull << 63;
        ++exponent;
    }
    return std::ldexp(static_cast<long double>(significand), exponent);
}

// Scaling 1 by these exponents applies exactly one table factor, so the
// result is the factor itself: each must be the extended value nearest to
// its power of ten.
TEST(ScaleByPowerOfTen, FactorsAreTheNearestExtendedValues) {
    std::vector<int> exponents;
    exponents.reserve(32 + 15 + 9);
    for (int k = 0; k < 32; ++k) exponents.push_back(k);
    for (int i = 1; i < 16; ++i) exponents.push_back(32 * i);
    for (int i = 1; i < 10; ++i) exponents.push_back(512 * i);
    for (const int k : exponents) {
        EXPECT_EQ(ScaleByPowerOfTen(1.0L, k), NearestExtendedPowerOfTen(k)) << "10^" << k;
    }
}

TEST(ScaleByPowerOfTen, SmallExponentsRoundOnce) {
    // 10^27 is the largest power of ten that extended holds exactly, so the
    // scaling is one correctly rounded operation: the same as the literal.
    EXPECT_EQ(ScaleByPowerOfTen(4595435.0L, -3), 4595.435L);
    EXPECT_EQ(ScaleByPowerOfTen(1.0L, -27), 1e-27L);
    EXPECT_EQ(ScaleByPowerOfTen(3.0L, 27), 3e27L);
    EXPECT_EQ(ScaleByPowerOfTen(7.0L, 0), 7.0L);
}

TEST(ScaleByPowerOfTen, AppliesTheFactorsInTurnEachRounded) {
    // 10^600 = 10^24 * 10^64 * 10^512, in that order, rounding after each.
    const long double stepwise = (3.0L * 1e24L) * ScaleByPowerOfTen(1.0L, 64) * ScaleByPowerOfTen(1.0L, 512);
    EXPECT_EQ(ScaleByPowerOfTen(3.0L, 600), stepwise);
    const long double divided = (3.0L / 1e24L) / ScaleByPowerOfTen(1.0L, 64) / ScaleByPowerOfTen(1.0L, 512);
    EXPECT_EQ(ScaleByPowerOfTen(3.0L, -600), divided);
}

TEST(ScaleByPowerOfTen, FarNegativeExponentsGiveZero) {
    EXPECT_EQ(ScaleByPowerOfTen(1e4000L, calc::kScaleUnderflowExponent), 0.0L);
    EXPECT_GT(ScaleByPowerOfTen(1e4000L, calc::kScaleUnderflowExponent + 1), 0.0L);
}

TEST(ScaleByPowerOfTen, OverflowGivesInfinity) {
    EXPECT_TRUE(std::isinf(ScaleByPowerOfTen(1.0L, 4999)));
    EXPECT_TRUE(std::isfinite(ScaleByPowerOfTen(1.0L, 4931)));
}

}  // namespace
