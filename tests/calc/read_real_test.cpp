#include <gtest/gtest.h>

#include <cfloat>
#include <string>

#include "calc/number_text.h"
#include "test_support.h"

namespace {

using calc::ReadRealText;
using calc_test::Extended;
using calc_test::kComma;
using calc_test::kPoint;
using calc_test::NearestExtended;

// The value of a text the tests know to be good.
calc::Extended Read(std::string_view text, calc::NumberFormat format = kPoint) {
    const auto value = ReadRealText(text, format);
    EXPECT_TRUE(value.has_value()) << text;
    return value.value_or(calc::Extended{});
}

struct Accepted {
    const char* text;
    calc::Extended value;
};

void PrintTo(const Accepted& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ReadRealAccepts : public testing::TestWithParam<Accepted> {};

TEST_P(ReadRealAccepts, GivesTheExtendedValue) {
    const auto& c = GetParam();
    const calc::Extended value = Read(c.text);
    EXPECT_EQ(value, c.value) << c.text;
    EXPECT_EQ(calc_test::BitsOf(value).negative, calc_test::BitsOf(c.value).negative) << c.text;
}

// Up to 19 significant digits and a decimal exponent within 27, the reader is
// a single correctly rounded operation, so the nearest extended value,
// worked out with integers, is an independent expectation.
INSTANTIATE_TEST_SUITE_P(
    Forms, ReadRealAccepts,
    testing::Values(Accepted{"3000", NearestExtended(3000)}, Accepted{"  3000  ", NearestExtended(3000)},
                    Accepted{"+3000", NearestExtended(3000)}, Accepted{"3e3", NearestExtended(3000)},
                    Accepted{"3000.", NearestExtended(3000)}, Accepted{"300000e-2", NearestExtended(3000)},
                    Accepted{"3E+3", NearestExtended(3000)}, Accepted{".5", NearestExtended(5, -1)},
                    Accepted{"5.", NearestExtended(5)}, Accepted{"-800", NearestExtended(800, 0, true)},
                    Accepted{"00001500.01", NearestExtended(150001, -2)},
                    Accepted{"4595.435", NearestExtended(4595435, -3)},
                    Accepted{"0.1", NearestExtended(1, -1)}, Accepted{"1527.64", NearestExtended(152764, -2)},
                    Accepted{"1234567890123456789", NearestExtended(1234567890123456789)}));

// Texts with a mantissa of only a separator, or an exponent letter without
// digits, are numbers.
INSTANTIATE_TEST_SUITE_P(
    DegenerateParts, ReadRealAccepts,
    testing::Values(Accepted{".", NearestExtended(0)}, Accepted{"-.", NearestExtended(0, 0, true)},
                    Accepted{".E5", NearestExtended(0)}, Accepted{"-0", NearestExtended(0, 0, true)},
                    Accepted{"1e", NearestExtended(1)}, Accepted{"1e+", NearestExtended(1)},
                    Accepted{"1e-", NearestExtended(1)},
                    Accepted{"1E0000000000000000002", NearestExtended(100)}));

// The accumulator rounds as digits arrive. At the 20th digit of 2^64 + 1 it
// meets a tie and rounds to even (2^64); the later non-zero digit cannot undo
// that, although a correctly rounded reader would give 2^64 + 2.
TEST(ReadRealText, AccumulatorRoundsDigitByDigit) {
    EXPECT_EQ(Read("18446744073709551617.0000000001"), Extended(+1, 64, 0x8000000000000000));
}

TEST(ReadRealText, ReadsBeyondTheDoubleRange) {
    for (const char* text : {"1e309", "1e500", "1e1000", "-1E4931"}) {
        const calc::Extended value = Read(text);
        EXPECT_FALSE(calc::IsInfinite(value)) << text;
        EXPECT_GT(calc::Magnitude(value), calc::Extended(DBL_MAX)) << text;
    }
}

TEST(ReadRealText, UnderflowIsNoError) {
    const calc::Extended tiny = Read("1e-400");
    EXPECT_GT(tiny, calc::Extended{});
    EXPECT_EQ(static_cast<double>(tiny), 0.0);
    // Beyond the extended range, scaling gives zero outright.
    EXPECT_EQ(Read("1e-4999"), calc::Extended{});
    EXPECT_EQ(Read("0." + std::string(1'000'000, '0') + "1"), calc::Extended{});
}

class ReadRealRejects : public testing::TestWithParam<std::string> {};

TEST_P(ReadRealRejects, GivesNothing) {
    EXPECT_FALSE(ReadRealText(GetParam(), kPoint).has_value()) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(
    NotANumber, ReadRealRejects,
    testing::Values("", "   ", "+", "-", "E5", "e", "abc", "- 5", "++1", "+-1", "1,000", "1 000", "1.000.000",
                    "\t1", "1\t", "1e5 0", "1e++5", "1e5.", "0x10", "1.5$",
                    "\xe8\xaf\xb7\xe8\xbe\x93\xe5\x85\xa5\xe5\xbd\x93\xe6\x9c\x88\xe8\x96\xaa\xe9\x87\x91",
                    std::string("1\0", 2), "\xff\xfe", "\xef\xbc\x95" /* fullwidth 5 */));

// 500 is where exponent digits stop being read: "1e4999" overflows the
// extended range, and in "1e5000" the last "0" is one digit too many.
INSTANTIATE_TEST_SUITE_P(OutOfRange, ReadRealRejects,
                         testing::Values("1e4999", "1e5000", "1e-5000", "-1e4933",
                                         "1e" + std::string(5000, '9'), std::string(1'000'000, '7')));

TEST(ReadRealText, LongZeroExponentsAreRead) {
    EXPECT_EQ(Read("25e" + std::string(10'000, '0')), NearestExtended(25));
}

TEST(ReadRealText, UsesTheGivenSeparatorOnly) {
    EXPECT_EQ(Read("1500,5", kComma), NearestExtended(15005, -1));
    EXPECT_EQ(Read(",", kComma), calc::Extended{});
    EXPECT_FALSE(ReadRealText("1500.5", kComma).has_value());
    EXPECT_FALSE(ReadRealText("1500,5", kPoint).has_value());
}

}  // namespace
