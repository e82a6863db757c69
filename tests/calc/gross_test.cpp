#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <random>
#include <string>
#include <string_view>

#include "calc/exact_decimal.h"
#include "calc/gross.h"
#include "calc/number_text.h"
#include "test_support.h"

namespace {

using calc::TaxFailure;
using calc_test::kPoint;

// --- An independent model of "the after-tax pay as shown" ---------------------
//
// Payroll amounts (fixed-form texts below 10^13 with at most 20 decimals) as
// whole numbers of 10^-20, in 128-bit integers: the test's own decimal
// arithmetic, sharing nothing with the code under test but the tax's text.
__extension__ using Int128 = __int128;
constexpr int kScaleDigits = 20;

Int128 PowerOfTen(int n) {
    Int128 p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

// "-1234.5" -> -123450000000000000000000 (in units of 10^-20).
Int128 Scaled(std::string_view text) {
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) text.remove_prefix(1);
    Int128 value = 0;
    int decimals = -1;
    for (const char c : text) {
        if (c == '.') {
            decimals = 0;
            continue;
        }
        EXPECT_TRUE(c >= '0' && c <= '9') << "not a plain payroll figure: " << text;
        value = value * 10 + (c - '0');
        if (decimals >= 0) ++decimals;
    }
    EXPECT_LE(decimals, kScaleDigits) << text;
    value *= PowerOfTen(kScaleDigits - (decimals < 0 ? 0 : decimals));
    return negative ? -value : value;
}

// The writer's rounding of an exact value: to 18 significant digits (ties to
// even), then to 15 by the 16th digit.
Int128 RoundedAsShown(Int128 value) {
    const bool negative = value < 0;
    Int128 magnitude = negative ? -value : value;
    int digits = 0;
    for (Int128 m = magnitude; m != 0; m /= 10) ++digits;
    if (digits > 18) {
        const Int128 unit = PowerOfTen(digits - 18);
        Int128 kept = magnitude / unit;
        const Int128 rest = magnitude % unit;
        if (rest * 2 > unit || (rest * 2 == unit && kept % 2 == 1)) ++kept;
        magnitude = kept * unit;
    }
    if (digits > 15) {
        const Int128 unit = PowerOfTen(digits - 15);
        Int128 kept = magnitude / unit;
        if ((magnitude % unit) * 2 >= unit) ++kept;
        magnitude = kept * unit;
    }
    return negative ? -magnitude : magnitude;
}

// The after-tax pay shown for a salary in cents: the salary less the tax as
// the writer shows it, rounded as shown.
Int128 ShownPayOfCents(long long cents, std::int32_t base) {
    const double salary = static_cast<double>(*calc::ReadRealText(std::to_string(cents) + "e-2", kPoint));
    const std::string tax = calc::WriteGeneralNumber(calc::WorkOutTaxForSalary(salary, base).tax, kPoint);
    return RoundedAsShown(Int128{cents} * PowerOfTen(kScaleDigits - 2) - Scaled(tax));
}

// The cents of a salary text the search wrote ("5000.5" -> 500050).
long long CentsOf(const std::string& text) {
    return static_cast<long long>(Scaled(text) / PowerOfTen(kScaleDigits - 2));
}

// Proves an answer: its pay reaches the net, the cent below falls short.
void ExpectProven(std::string_view net, std::int32_t base, const calc::GrossOutcome& outcome) {
    ASSERT_FALSE(outcome.failure) << net;
    const std::string salary = calc::FoundSalaryText(outcome, kPoint);
    const long long cents = CentsOf(salary);
    EXPECT_GE(ShownPayOfCents(cents, base), Scaled(net)) << net << " base " << base << ": " << salary;
    EXPECT_LT(ShownPayOfCents(cents - 1, base), Scaled(net)) << net << " base " << base << ": " << salary;
}

struct Gross {
    const char* net;
    const char* base;
    const char* salary;
    const char* why;
};

void PrintTo(const Gross& c, std::ostream* os) { *os << c.net << " (" << c.why << ")"; }

class GrossForNet : public testing::TestWithParam<Gross> {};

TEST_P(GrossForNet, FindsTheSmallestSalaryInCents) {
    const Gross& c = GetParam();
    const calc::GrossOutcome outcome = calc::GrossForNet(c.net, c.base, kPoint);
    ASSERT_FALSE(outcome.failure);
    EXPECT_EQ(calc::FoundSalaryText(outcome, kPoint), c.salary);
    EXPECT_EQ(outcome.working.salary, static_cast<double>(*calc::ReadRealText(c.salary, kPoint)));
    ExpectProven(c.net, *calc::ReadIntegerText(c.base), outcome);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GrossForNet,
    testing::Values(Gross{"4525", "1000", "5000", "after-tax pay exactly 4525"},
                    Gross{"4525.01", "1000", "5000.02", "5000.01 gives 4525.0085"},
                    // After-tax pay at the bracket limits: T = 2000 gives 2825,
                    // T = 100000 gives 71375.
                    Gross{"2825", "1000", "3000", "on the limit of brackets 2 and 3"},
                    Gross{"2825.01", "1000", "3000.02", "just above that limit"},
                    Gross{"71375", "1000", "101000", "on the limit of brackets 8 and 9"},
                    Gross{"71375.01", "1000", "101000.02", "into bracket 9"},
                    Gross{"50", "1000", "0", "the pay of no salary"},
                    Gross{"0", "1000", "-52.63", "a zero net needs a negative salary"},
                    Gross{"-100", "1000", "-157.89", "a net below zero"},
                    Gross{"4525", "0x3E8", "5000", "the base read as the window reads it"},
                    Gross{"0.00000000000000000001", "0", "0.01", "the smallest positive net"}));

// Regressions: nets that equal a pay the tool shows, and nets with more
// digits than a double holds, once answered a cent too high or too low.
INSTANTIATE_TEST_SUITE_P(
    AsShown, GrossForNet,
    testing::Values(Gross{"44900.54", "3500", "57822.2", "--explain 57822.2 3500 shows this pay"},
                    // Read as a double, this net is 17375 and 21000 would do; read exactly
                    // it lies above 17375, the pay of 21000.
                    Gross{"17375.000000000001", "1000", "21000.01", "more digits than a double holds"},
                    Gross{"17374.999999999999", "1000", "21000", "just below a pay, by the 17th digit"}));

TEST(GrossForNetFailures, AreTheReadersOrUnreachable) {
    struct Failure {
        const char* net;
        const char* base;
        TaxFailure failure;
        const char* text;
    };
    for (const Failure& f : {
             Failure{"abc", "xyz", TaxFailure::kInvalidSalary, "abc"},
             Failure{"1e309", "1000", TaxFailure::kSalaryOverflow, ""},
             Failure{"4525", "1000.5", TaxFailure::kInvalidBase, "1000.5"},
             Failure{"1e308", "1000", TaxFailure::kNetUnreachable, "1e308"},
         }) {
        const calc::GrossOutcome outcome = calc::GrossForNet(f.net, f.base, kPoint);
        EXPECT_EQ(outcome.failure.failure, f.failure) << f.net;
        EXPECT_EQ(outcome.failure.text, f.text) << f.net;
    }
}

// The largest net any salary reaches is the pay shown for the largest
// double; a net a unit of its 15th digit above is out of reach.
TEST(GrossForNetLimits, TheLargestReachableNet) {
    calc::DecimalFigure top = calc::AfterTaxPay(calc::WorkOutTaxForSalary(DBL_MAX, 1000));
    const calc::GrossOutcome reached = calc::GrossForNet(calc::WriteFigure(top, kPoint), "1000", kPoint);
    ASSERT_FALSE(reached.failure);
    EXPECT_FALSE(reached.cents.has_value());
    const std::string salary = calc::FoundSalaryText(reached, kPoint);
    EXPECT_EQ(static_cast<double>(*calc::ReadRealText(salary, kPoint)), reached.working.salary);
    // Beyond the cents the candidates are whole doubles: the one below falls short.
    const auto pay_text = [](double s) {
        return calc::WriteFigure(calc::AfterTaxPay(calc::WorkOutTaxForSalary(s, 1000)), kPoint);
    };
    EXPECT_EQ(pay_text(reached.working.salary), calc::WriteFigure(top, kPoint));
    EXPECT_NE(pay_text(std::nextafter(reached.working.salary, 0.0)), calc::WriteFigure(top, kPoint));
    ++top.digits;
    EXPECT_EQ(calc::GrossForNet(calc::WriteFigure(top, kPoint), "1000", kPoint).failure.failure,
              TaxFailure::kNetUnreachable);
}

// The property: over 100 000 nets in every bracket, with several bases,
// each answer is proved by the cent below. Half the nets are pays the tool
// shows for some salary (and must give that salary or less), half are
// decimals with up to 18 significant digits.
TEST(GrossForNetProperty, EveryAnswerIsProvedByTheCentBelow) {
    std::mt19937_64 random(20261216);
    // Salaries from -10^4 to 10^9, spread over the brackets by their size.
    std::uniform_real_distribution<double> magnitude(0, 9);
    std::uniform_int_distribution<long long> digits(0, 999'999'999'999'999'999);
    constexpr std::int32_t kBases[] = {1000, 0, 3500, -2000, 100000};
    for (int i = 0; i < 100'000; ++i) {
        const std::int32_t base = kBases[i % 5];
        const auto cents =
            static_cast<long long>(std::pow(10.0, magnitude(random)) * 100) * (i % 7 == 0 ? -1 : 1);
        std::string net;
        if (i % 2 == 0) {
            // A shown pay: write the model's value back as a text.
            const Int128 pay = ShownPayOfCents(cents, base);
            const Int128 unit = PowerOfTen(kScaleDigits);
            const Int128 whole = (pay < 0 ? -pay : pay) / unit;
            Int128 fraction = (pay < 0 ? -pay : pay) % unit;
            net = (pay < 0 ? "-" : "") + std::to_string(static_cast<long long>(whole));
            if (fraction != 0) {
                std::string decimals(kScaleDigits, '0');
                for (int d = kScaleDigits - 1; d >= 0; --d, fraction /= 10)
                    decimals[d] = static_cast<char>('0' + fraction % 10);
                net += "." + decimals.substr(0, decimals.find_last_not_of('0') + 1);
            }
        } else {
            // A decimal with up to 18 significant digits near the pay of the salary.
            const long long whole = cents / 100 * 55 / 100;
            net = std::to_string(whole) + "." + std::to_string(digits(random) % 1'000'000'000'000);
        }
        const calc::GrossOutcome outcome = calc::GrossForNet(net, std::to_string(base), kPoint);
        ExpectProven(net, base, outcome);
        if (i % 2 == 0) {
            EXPECT_LE(CentsOf(calc::FoundSalaryText(outcome, kPoint)), cents) << net;
        }
        if (HasFailure()) break;
    }
}

// A bracket taxed at 100 % leaves the pay flat, so the search may gallop
// across the whole range of cents and beyond (found by fuzzing: the steps
// once overflowed).
TEST(GrossForNetFlatPay, SearchesAcrossTheWholeRange) {
    const calc::TaxBracket kFlat[] = {
        {1000, calc::ExtendedFromWholeNumber(1), calc::ExtendedFromWholeNumber(0)},
        {calc::kNoUpperLimit, calc_test::NearestExtended(1, -1), calc::ExtendedFromWholeNumber(1000)}};
    // 0.9 S - 900 reaches 500 from 1555.56 on.
    const calc::GrossOutcome above = calc::GrossForNet("500", "0", kPoint, kFlat);
    ASSERT_FALSE(above.failure);
    EXPECT_EQ(calc::FoundSalaryText(above, kPoint), "1555.56");
    // Every salary up to 1000 pays 0: the smallest is the most negative double.
    const calc::GrossOutcome flat = calc::GrossForNet("0", "0", kPoint, kFlat);
    ASSERT_FALSE(flat.failure);
    EXPECT_EQ(flat.working.salary, -DBL_MAX);
}

TEST(GrossForNetSeparator, ReadsAndWritesWithTheGivenFormat) {
    const calc::GrossOutcome outcome = calc::GrossForNet("4525,01", "1000", calc_test::kComma);
    EXPECT_EQ(calc::FoundSalaryText(outcome, calc_test::kComma), "5000,02");
    EXPECT_EQ(calc::FoundSalaryText(outcome, kPoint), "5000.02");
}

// Exact decimals keep every digit of a text, where the reader rounds.
TEST(ExactDecimal, KeepsEveryDigit) {
    const auto a = calc::ReadExactDecimal("  -0017375.000000000001000e1 ", kPoint);
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->negative);
    EXPECT_EQ(a->digits, "17375000000000001");
    EXPECT_EQ(a->exponent, 6);
    const auto zero = calc::ReadExactDecimal("-0.000e5", kPoint);
    ASSERT_TRUE(zero);
    EXPECT_TRUE(zero->digits.empty());
    for (const char* bad : {"", "abc", "1,5", "1e", "1e+", " - 1", "1 2"}) {
        EXPECT_EQ(calc::ReadExactDecimal(bad, kPoint).has_value(),
                  calc::ReadRealText(bad, kPoint).has_value())
            << bad;
    }
}

// Differences too long for 18 digits are rounded twice, as the writer
// rounds: 1 - 0.00000000000000050049 is 0.99999999999999949951, which is
// 0.999999999999999500 at 18 digits and so 1 at 15; rounded once it would
// be 0.999999999999999.
TEST(ExactDecimal, ALongDifferenceIsRoundedAsTheWriterRounds) {
    const calc::DecimalFigure one{false, 1, 1, 1};
    const calc::DecimalFigure small{false, 50049, 5, -15};
    EXPECT_EQ(calc::WriteFigure(calc::ShownDifference(one, small), kPoint), "1");
    EXPECT_EQ(calc::WriteFigure(calc::ShownDifference(small, one), kPoint), "-1");
    // Opposite signs add: 1 + 0.00000000000000050049 at 15 digits.
    EXPECT_EQ(calc::WriteFigure(calc::ShownDifference(one, {true, 50049, 5, -15}), kPoint), "1");
    EXPECT_EQ(calc::WriteFigure(calc::ShownDifference(one, {true, 5, 1, -14}), kPoint), "1.00000000000001");
}

TEST(ExactDecimal, ComparesWithAFigure) {
    const auto figure = calc::ShownFigure(17375.0);
    EXPECT_LT(calc::CompareWithExact(figure, *calc::ReadExactDecimal("17375.000000000001", kPoint)), 0);
    EXPECT_EQ(calc::CompareWithExact(figure, *calc::ReadExactDecimal("1.7375e4", kPoint)), 0);
    EXPECT_GT(calc::CompareWithExact(figure, *calc::ReadExactDecimal("17374.999999999999999", kPoint)), 0);
    EXPECT_GT(calc::CompareWithExact(figure, *calc::ReadExactDecimal("-1e300", kPoint)), 0);
    EXPECT_LT(calc::CompareWithExact(calc::ShownFigure(-2.0), *calc::ReadExactDecimal("-1.5", kPoint)), 0);
    EXPECT_EQ(calc::CompareWithExact(calc::ShownFigure(0.0), *calc::ReadExactDecimal("-0", kPoint)), 0);
}

}  // namespace
