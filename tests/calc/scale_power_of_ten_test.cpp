#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "calc/number_text.h"
#include "calc/powers_of_ten.h"
#include "test_support.h"

namespace {

using calc::ScaleByPowerOfTen;
using calc_test::NearestExtended;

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

// 10^k rounded to the nearest 80-bit extended value, ties to even. Below
// 2^64 the shift is negative and the significand is the number moved up.
calc::Extended NearestExtendedPowerOfTen(int k) {
    const BigNatural n = BigNatural::PowerOfTen(k);
    const int shift = n.BitLength() - 64;
    std::uint64_t significand = n.Bits64(shift);
    const bool above_half = n.Bit(shift - 1) && (n.AnyBitBelow(shift - 1) || (significand & 1));
    int exponent = shift;
    if (above_half && ++significand == 0) {
        significand = 1ull << 63;
        ++exponent;
    }
    return calc_test::Extended(+1, exponent + 63, significand);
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
        EXPECT_EQ(ScaleByPowerOfTen(calc::kOne, k), NearestExtendedPowerOfTen(k)) << "10^" << k;
    }
}

TEST(ScaleByPowerOfTen, SmallExponentsRoundOnce) {
    // 10^27 is the largest power of ten that extended holds exactly, so the
    // scaling is one correctly rounded operation: the nearest extended value.
    EXPECT_EQ(ScaleByPowerOfTen(NearestExtended(4595435), -3), NearestExtended(4595435, -3));
    EXPECT_EQ(ScaleByPowerOfTen(calc::kOne, -27), NearestExtended(1, -27));
    EXPECT_EQ(ScaleByPowerOfTen(NearestExtended(3), 27), NearestExtended(3, 27));
    EXPECT_EQ(ScaleByPowerOfTen(NearestExtended(7), 0), NearestExtended(7));
}

TEST(ScaleByPowerOfTen, AppliesTheFactorsInTurnEachRounded) {
    // 10^600 = 10^24 * 10^64 * 10^512, in that order, rounding after each.
    const calc::Extended three = NearestExtended(3);
    const calc::Extended e24 = NearestExtended(1, 24);
    const calc::Extended e64 = NearestExtendedPowerOfTen(64);
    const calc::Extended e512 = NearestExtendedPowerOfTen(512);
    EXPECT_EQ(ScaleByPowerOfTen(three, 600), three * e24 * e64 * e512);
    EXPECT_EQ(ScaleByPowerOfTen(three, -600), three / e24 / e64 / e512);
}

TEST(ScaleByPowerOfTen, FarNegativeExponentsGiveZero) {
    const calc::Extended huge = NearestExtendedPowerOfTen(4000);
    EXPECT_EQ(ScaleByPowerOfTen(huge, calc::kScaleUnderflowExponent), calc::Extended{});
    EXPECT_GT(ScaleByPowerOfTen(huge, calc::kScaleUnderflowExponent + 1), calc::Extended{});
}

TEST(ScaleByPowerOfTen, OverflowGivesInfinity) {
    EXPECT_TRUE(calc::IsInfinite(ScaleByPowerOfTen(calc::kOne, 4999)));
    EXPECT_FALSE(calc::IsInfinite(ScaleByPowerOfTen(calc::kOne, 4931)));
}

}  // namespace
