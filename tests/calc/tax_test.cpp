#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <optional>
#include <string>

#include "calc/tax.h"
#include "rtl/exceptions.h"
#include "test_support.h"

namespace {

using calc::CalculateTax;
using calc_test::ScopedDecimalSeparator;

struct Case {
    const char* salary;
    const char* base;
    const char* tax;
};

void PrintTo(const Case& c, std::ostream* os) { *os << '"' << c.salary << "\" - \"" << c.base << '"'; }

class TaxWithPoint : public testing::TestWithParam<Case> {
protected:
    ScopedDecimalSeparator point_{'.'};
};

TEST_P(TaxWithPoint, GivesTheResultText) {
    const auto& c = GetParam();
    EXPECT_EQ(CalculateTax(c.salary, c.base), c.tax);
}

// A limit belongs to the lower bracket; just above it the next rate applies.
INSTANTIATE_TEST_SUITE_P(BracketLimits, TaxWithPoint,
                         testing::Values(Case{"1500", "1000", "25"}, Case{"1500.01", "1000", "25.001"},
                                         Case{"3000", "1000", "175"}, Case{"3000.01", "1000", "175.0015"},
                                         Case{"6000", "1000", "625"}, Case{"21000", "1000", "3625"},
                                         Case{"41000", "1000", "8625"}, Case{"61000", "1000", "14625"},
                                         Case{"81000", "1000", "21625"}, Case{"101000", "1000", "29625"},
                                         Case{"101000.01", "1000", "29625.0045"},
                                         Case{"501000", "1000", "209625"}));

INSTANTIATE_TEST_SUITE_P(Amounts, TaxWithPoint,
                         testing::Values(Case{"5000", "1000", "475"}, Case{"1500.5", "1000", "25.05"},
                                         Case{"8888.88", "1000", "1202.776"},
                                         // A salary below the base gives a negative tax, not zero.
                                         Case{"800", "1000", "-10"}, Case{"0", "1000", "-50"},
                                         Case{"1000", "1000", "0"}, Case{"-0", "0", "0"},
                                         Case{"1e-400", "0", "0"}, Case{"0.002", "0", "0.0001"},
                                         Case{"0.0001", "0", "5E-6"}, Case{"1e15", "0", "449999999984625"},
                                         Case{"3E15", "0", "1.34999999998463E15"},
                                         Case{"1E20", "0", "4.5E19"},
                                         Case{"1000.01", "1000", "0.000499999999999545"}));

// Where the extended rates, extended intermediates and the writer's two-stage
// rounding decide the last digits.
INSTANTIATE_TEST_SUITE_P(Precision, TaxWithPoint,
                         testing::Values(
                             // With double rates and double steps: "84.5435000000001".
                             Case{"4595.435", "3500", "84.5435"},
                             // A correctly rounded 15-digit writer would give "-3.61799999999999".
                             Case{"1527.64", "1600", "-3.618"}));

INSTANTIATE_TEST_SUITE_P(Bases, TaxWithPoint,
                         testing::Values(Case{"3000", "-1000", "475"}, Case{"3000", "$FFFFFFFF", "325.15"},
                                         Case{"3000", "2147483647", "-107374032.35"},
                                         Case{"3000", "-2147483648", "966353616.6"},
                                         Case{"3000", " +0x3E8", "175"}));

struct Failure {
    const char* salary;
    const char* base;
    const char* class_name;
    const char* message;
};

void PrintTo(const Failure& c, std::ostream* os) { *os << '"' << c.salary << "\" - \"" << c.base << '"'; }

class TaxFails : public testing::TestWithParam<Failure> {
protected:
    ScopedDecimalSeparator point_{'.'};
};

TEST_P(TaxFails, WithTheFirstFailureOnly) {
    const auto& c = GetParam();
    try {
        CalculateTax(c.salary, c.base);
        FAIL() << "no failure";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.ClassName(), c.class_name);
        EXPECT_EQ(e.Message(), c.message);
    }
    const calc::TaxOutcome outcome = calc::TryWorkOutTax(c.salary, c.base);
    EXPECT_STREQ(calc::TaxFailureClassName(outcome.failure), c.class_name);
    EXPECT_EQ(calc::TaxFailureMessage(outcome.failure, c.salary, c.base), c.message);
}

INSTANTIATE_TEST_SUITE_P(
    InOrder, TaxFails,
    testing::Values(
        Failure{"", "1000", "EConvertError", "'' is not a valid floating point value"},
        Failure{
            "\xe8\xaf\xb7\xe8\xbe\x93\xe5\x85\xa5\xe5\xbd\x93\xe6\x9c\x88\xe8\x96\xaa\xe9\x87\x91", "1000",
            "EConvertError",
            "'\xe8\xaf\xb7\xe8\xbe\x93\xe5\x85\xa5\xe5\xbd\x93\xe6\x9c\x88\xe8\x96\xaa\xe9\x87\x91' is not a "
            "valid floating point value"},
        // Both bad: only the salary is reported.
        Failure{"abc", "xyz", "EConvertError", "'abc' is not a valid floating point value"},
        // The salary overflows when stored as a double, before the base is read.
        Failure{"1e309", "abc", "EOverflow", "Floating point overflow"},
        Failure{"1e500", "1000", "EOverflow", "Floating point overflow"},
        Failure{"-1e1000", "1000", "EOverflow", "Floating point overflow"},
        Failure{"3000", "1000.5", "EConvertError", "'1000.5' is not a valid integer value"},
        Failure{"3000", "1000 ", "EConvertError", "'1000 ' is not a valid integer value"},
        Failure{"3000", "", "EConvertError", "'' is not a valid integer value"}));

// 1.797693134862315807e308 is above the largest double but rounds down to it,
// so it is stored without overflow; a little more rounds to infinity.
TEST(CalculateTax, OverflowIsJudgedAfterRoundingToDouble) {
    ScopedDecimalSeparator point('.');
    EXPECT_NO_THROW(CalculateTax("1.797693134862315807e308", "0"));
    EXPECT_THROW(CalculateTax("1.797693134862315808e308", "0"), rtl::EOverflow);
}

TEST(CalculateTax, WithACommaSeparator) {
    ScopedDecimalSeparator comma(',');
    EXPECT_EQ(CalculateTax("1500,5", "1000"), "25,05");
    EXPECT_EQ(CalculateTax("1527,64", "1600"), "-3,618");
    EXPECT_EQ(CalculateTax("3E15", "0"), "1,34999999998463E15");
    EXPECT_THROW(CalculateTax("1500.5", "1000"), rtl::EConvertError);
}

TEST(TaxSchedule, BaseAmountsMakeTheTaxContinuous) {
    for (std::size_t i = 1; i < calc::TaxSchedule.size(); ++i) {
        const double limit = calc::TaxSchedule[i - 1].upper_limit;
        EXPECT_EQ(calc::TaxForTaxable(limit, i - 1), calc::TaxForTaxable(limit, i)) << "at " << limit;
    }
}

// The rates are the extended values nearest the decimal fractions (worked
// out here with integers), not the nearest doubles. Only 0.25 is exact; with
// any other rate held as a double the 15th digit of some results changes
// (76867.320272899 with base 0 gives 20528.5620955147).
TEST(TaxSchedule, RatesAreTheNearestExtendedValues) {
    for (std::size_t i = 0; i < calc::TaxSchedule.size(); ++i) {
        const auto percent = 5 * (i + 1);
        EXPECT_EQ(calc::TaxSchedule[i].rate, calc_test::NearestExtended(percent, -2)) << percent << "%";
    }
    EXPECT_EQ(calc::TaxSchedule[0].rate, calc_test::Extended(+1, -5, 0xCCCCCCCCCCCCCCCD));  // 0.05
}

// A limit belongs to the lower bracket; the next double above it to the upper.
TEST(TaxSchedule, LimitsBelongToTheLowerBracket) {
    for (std::size_t i = 0; i + 1 < calc::TaxSchedule.size(); ++i) {
        const double limit = calc::TaxSchedule[i].upper_limit;
        EXPECT_EQ(calc::BracketFor(limit), i) << limit;
        EXPECT_EQ(calc::BracketFor(std::nextafter(limit, 0.0)), i) << limit;
        EXPECT_EQ(calc::BracketFor(std::nextafter(limit, HUGE_VAL)), i + 1) << limit;
    }
    EXPECT_EQ(calc::BracketFor(-HUGE_VAL), 0u);
    EXPECT_EQ(calc::BracketFor(std::numeric_limits<double>::max()), calc::TaxSchedule.size() - 1);
}

// Where the rates' extended precision shows in the result.
INSTANTIATE_TEST_SUITE_P(ExtendedRates, TaxWithPoint,
                         testing::Values(Case{"76867.320272899", "0", "20528.5620955147"}));

// The calculation takes any schedule; the default is TaxSchedule.
TEST(TaxSchedule, AnotherScheduleNeedsNoOtherCode) {
    constexpr calc::TaxBracket kFlat[] = {
        {1000, calc_test::Extended(+1, -1, 0x8000000000000000), 0},
        {calc::kNoUpperLimit, calc_test::Extended(+1, -2, 0x8000000000000000), 500}};
    ScopedDecimalSeparator point('.');
    const calc::TaxWorking low = calc::WorkOutTax("1500", "1000", kFlat);
    EXPECT_EQ(low.bracket, 0u);
    EXPECT_EQ(low.tax, 250.0);
    const calc::TaxWorking high = calc::WorkOutTax("3000", "1000", kFlat);
    EXPECT_EQ(high.bracket, 1u);
    EXPECT_EQ(high.tax, 750.0);
    EXPECT_EQ(calc::BracketFor(1e300, kFlat), 1u);
}

TEST(WorkOutTax, ReportsTheWorking) {
    ScopedDecimalSeparator point('.');
    const calc::TaxWorking w = calc::WorkOutTax("5000", "1000");
    EXPECT_EQ(w.salary, 5000.0);
    EXPECT_EQ(w.base, 1000);
    EXPECT_EQ(w.taxable, 4000.0);
    EXPECT_EQ(w.bracket, 2u);
    EXPECT_EQ(w.tax, 475.0);
}

struct Derived {
    const char* salary;
    const char* base;
    double after_tax;
    double marginal;
    std::optional<double> effective;
};

void PrintTo(const Derived& c, std::ostream* os) { *os << '"' << c.salary << "\" - \"" << c.base << '"'; }

class DerivedFigures : public testing::TestWithParam<Derived> {
protected:
    ScopedDecimalSeparator point_{'.'};
};

TEST_P(DerivedFigures, FollowFromTheWorking) {
    const Derived& c = GetParam();
    const calc::TaxWorking w = calc::WorkOutTax(c.salary, c.base);
    EXPECT_EQ(calc::AfterTaxPay(w), c.after_tax);
    EXPECT_EQ(calc::MarginalRatePercent(w), c.marginal);
    EXPECT_EQ(calc::EffectiveRatePercent(w), c.effective);
}

INSTANTIATE_TEST_SUITE_P(
    Figures, DerivedFigures,
    // For 101000, 29625 / 101000 and times 100 in extended, then narrowed,
    // is one ulp above the same steps in double.
    testing::Values(Derived{"5000", "1000", 4525, 15, 9.5},
                    Derived{"101000", "1000", 71375, 40, 0x1.d54e930288df1p+4},
                    // Below the base the tax is negative and the pay exceeds the salary.
                    Derived{"800", "1000", 810, 5, -1.25},
                    // No salary: no rate; a denormal one: a rate beyond the double range.
                    Derived{"0", "1000", 50, 5, std::nullopt}, Derived{"1e-310", "1000", 50, 5, std::nullopt},
                    Derived{"-1.1e-308", "1000", 50, 5, std::nullopt}));

}  // namespace
