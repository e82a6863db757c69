#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <string>

#include "calc/number_text.h"
#include "test_support.h"

namespace {

using calc::WriteGeneralNumber;
using calc_test::DoubleFromBits;
using calc_test::kComma;
using calc_test::kPoint;

struct Written {
    std::uint64_t bits;  // the double, exactly
    const char* text;
    const char* why;
};

void PrintTo(const Written& c, std::ostream* os) { *os << c.text << " (" << c.why << ")"; }

class WriteGeneral : public testing::TestWithParam<Written> {};

TEST_P(WriteGeneral, WritesTheText) {
    const auto& c = GetParam();
    EXPECT_EQ(WriteGeneralNumber(DoubleFromBits(c.bits), kPoint), c.text) << c.why;
}

INSTANTIATE_TEST_SUITE_P(
    FixedForm, WriteGeneral,
    testing::Values(Written{0x4065E00000000000, "175", "integer"},
                    Written{0xC024000000000000, "-10", "negative integer"},
                    Written{0x0000000000000000, "0", "zero"},
                    Written{0x8000000000000000, "0", "negative zero has no sign"},
                    Written{0x42F9945CA25E3F10, "449999999984625", "15 digits, still fixed"},
                    Written{0x430C6BF52633FFFB, "999999999999999", "largest 15-digit figure"},
                    Written{0x3FB999999999999A, "0.1", "the double nearest 0.1"},
                    Written{0x3FD5555555555555, "0.333333333333333", "15 digits of a fraction"},
                    Written{0x3F1A36E2EB1C432D, "0.0001", "smallest fixed magnitude"},
                    Written{0x3F202E85BE180B74, "0.000123456789012346", "three zeros after the point"}));

INSTANTIATE_TEST_SUITE_P(
    ScientificForm, WriteGeneral,
    testing::Values(Written{0x43132F4579C88FC4, "1.34999999998463E15", "16 digits needed"},
                    Written{0x44038400ECA364A0, "4.5E19", "no sign before a positive exponent"},
                    Written{0x3ED4F8B588E368F1, "5E-6", "below 0.0001"},
                    Written{0x430C6BF526340000, "1E15", "10^15 has 16 digits"},
                    Written{0x437B69B4BA630F35, "1.23456789012346E17", "rounded to 15 digits"},
                    Written{0x7FEFFFFFFFFFFFFF, "1.79769313486232E308", "largest double"},
                    Written{0x0010000000000000, "2.2250738585072E-308", "smallest normal double"},
                    Written{0x0000000000000001, "4.94065645841247E-324", "smallest denormal"},
                    Written{0x3F1A36E2EB1C42E3, "9.9999999999999E-5", "just too small for fixed form"}));

// The writer reduces an 18-digit figure to 15 digits by the 16th digit alone.
INSTANTIATE_TEST_SUITE_P(TwoStageRounding, WriteGeneral,
                         testing::Values(
                             // -3.61799999999999499... has the 18-digit figure 361799999999999500:
                             // its 16th digit 5 rounds up, where one correct rounding would not.
                             Written{0xC00CF1A9FBE76C80, "-3.618", "double rounding rounds up"},
                             // 999999999999999.5 rounds up to 10^15: judged after the reduction,
                             // it needs 16 digits and so the scientific form.
                             Written{0x430C6BF52633FFFC, "1E15", "carry out of the first digit"},
                             // 9.999999999999995e-5 rounds up into the fixed range.
                             Written{0x3F1A36E2EB1C4329, "0.0001", "carry into the fixed range"}));

// The exponent estimate floor(e2 * 19728 / 65536) + 1 is one digit over
// exactly for [2^-681, 1E-205) and [2^-877, 1E-264); the writer must notice
// and take one digit less.
INSTANTIATE_TEST_SUITE_P(
    EstimateOneOver, WriteGeneral,
    testing::Values(Written{0x1560000000000000, "9.96719495109757E-206", "2^-681"},
                    Written{0x1560000000000001, "9.96719495109757E-206", "just above 2^-681"},
                    Written{0x0920000000000000, "9.9241610332961E-265", "2^-877"},
                    Written{0x0920000000000001, "9.9241610332961E-265", "just above 2^-877"}));

// No calculation gives these, but the writer is total.
INSTANTIATE_TEST_SUITE_P(NoDigits, WriteGeneral,
                         testing::Values(Written{0x7FF0000000000000, "INF", "positive infinity"},
                                         Written{0xFFF0000000000000, "-INF", "negative infinity"},
                                         Written{0x7FF8000000000000, "NAN", "quiet NaN"},
                                         Written{0xFFF8000000000000, "NAN", "NaN with the sign bit"},
                                         Written{0x7FF0000000000001, "NAN", "signalling NaN"}));

// Every binary exponent, normal and denormal, with the smallest, a middle and
// the largest significand: each gives a text that fits, in bounded time.
TEST(WriteGeneralNumber, IsTotalOverEveryExponent) {
    for (std::uint64_t exponent = 0; exponent <= 0x7FF; ++exponent) {
        for (const std::uint64_t fraction :
             {std::uint64_t{1}, std::uint64_t{1} << 51, (std::uint64_t{1} << 52) - 1}) {
            for (const std::uint64_t sign : {std::uint64_t{0}, std::uint64_t{1} << 63}) {
                const double v = DoubleFromBits(sign | exponent << 52 | fraction);
                const std::string text = WriteGeneralNumber(v, kPoint);
                EXPECT_FALSE(text.empty());
                EXPECT_LE(text.size(), calc::kMaxGeneralNumberLength) << text;
            }
        }
    }
}

TEST(WriteGeneralNumber, NeverExceedsItsBuffer) {
    // The longest texts: a sign, 15 digits, a separator and a three-digit
    // negative exponent, or three zeros after "-0." and 15 digits.
    for (const double v : {-1.23456789012345e-300, -0.000123456789012345, -DBL_MAX, -DBL_TRUE_MIN}) {
        EXPECT_LE(WriteGeneralNumber(v, kPoint).size(), calc::kMaxGeneralNumberLength) << v;
    }
}

TEST(WriteGeneralNumber, UsesTheGivenSeparator) {
    EXPECT_EQ(WriteGeneralNumber(25.05, kComma), "25,05");
    EXPECT_EQ(WriteGeneralNumber(1349999999984625.0, kComma), "1,34999999998463E15");
    EXPECT_EQ(WriteGeneralNumber(0.0001, kComma), "0,0001");
    EXPECT_EQ(WriteGeneralNumber(175.0, kComma), "175");
}

}  // namespace
