#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <optional>
#include <string>

#include "calc/number_text.h"
#include "calc/tax.h"
#include "test_support.h"

namespace {

using calc::TaxFailure;
using calc_test::kComma;
using calc_test::kPoint;

// The tax text of a calculation, as the window shows it, or the failure's
// name where there is none.
std::string TaxText(std::string_view salary, std::string_view base, calc::NumberFormat format = kPoint) {
    const calc::TaxOutcome outcome = calc::WorkOutTax(salary, base, format);
    if (outcome.failure) return "failure " + std::to_string(static_cast<int>(outcome.failure.failure));
    return calc::WriteGeneralNumber(outcome.working.tax, format);
}

// The calculation of texts that are known to be good.
calc::TaxWorking Working(std::string_view salary, std::string_view base,
                         calc::TaxScheduleView schedule = calc::TaxSchedule) {
    const calc::TaxOutcome outcome = calc::WorkOutTax(salary, base, kPoint, schedule);
    EXPECT_FALSE(outcome.failure) << salary << " - " << base;
    return outcome.working;
}

struct Case {
    const char* salary;
    const char* base;
    const char* tax;
};

void PrintTo(const Case& c, std::ostream* os) { *os << '"' << c.salary << "\" - \"" << c.base << '"'; }

class TaxWithPoint : public testing::TestWithParam<Case> {};

TEST_P(TaxWithPoint, GivesTheResultText) {
    const auto& c = GetParam();
    EXPECT_EQ(TaxText(c.salary, c.base), c.tax);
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
    TaxFailure failure;
    const char* text;  // the text the failure concerns
};

void PrintTo(const Failure& c, std::ostream* os) { *os << '"' << c.salary << "\" - \"" << c.base << '"'; }

class TaxFails : public testing::TestWithParam<Failure> {};

TEST_P(TaxFails, WithTheFirstFailureOnly) {
    const auto& c = GetParam();
    const calc::TaxOutcome outcome = calc::WorkOutTax(c.salary, c.base, kPoint);
    EXPECT_EQ(outcome.failure.failure, c.failure);
    EXPECT_EQ(outcome.failure.text, c.text);
}

INSTANTIATE_TEST_SUITE_P(
    InOrder, TaxFails,
    testing::Values(
        Failure{"", "1000", TaxFailure::kInvalidSalary, ""},
        Failure{"\xe8\xaf\xb7\xe8\xbe\x93\xe5\x85\xa5\xe5\xbd\x93\xe6\x9c\x88\xe8\x96\xaa\xe9\x87\x91",
                "1000", TaxFailure::kInvalidSalary,
                "\xe8\xaf\xb7\xe8\xbe\x93\xe5\x85\xa5\xe5\xbd\x93\xe6\x9c\x88\xe8\x96\xaa\xe9\x87\x91"},
        // Both bad: only the salary is reported.
        Failure{"abc", "xyz", TaxFailure::kInvalidSalary, "abc"},
        // The salary overflows when stored as a double, before the base is read.
        Failure{"1e309", "abc", TaxFailure::kSalaryOverflow, ""},
        Failure{"1e500", "1000", TaxFailure::kSalaryOverflow, ""},
        Failure{"-1e1000", "1000", TaxFailure::kSalaryOverflow, ""},
        Failure{"3000", "1000.5", TaxFailure::kInvalidBase, "1000.5"},
        Failure{"3000", "1000 ", TaxFailure::kInvalidBase, "1000 "},
        Failure{"3000", "", TaxFailure::kInvalidBase, ""}));

// 1.797693134862315807e308 is above the largest double but rounds down to it,
// so it is stored without overflow; a little more rounds to infinity.
TEST(WorkOutTax, OverflowIsJudgedAfterRoundingToDouble) {
    EXPECT_FALSE(calc::WorkOutTax("1.797693134862315807e308", "0", kPoint).failure);
    EXPECT_EQ(calc::WorkOutTax("1.797693134862315808e308", "0", kPoint).failure.failure,
              TaxFailure::kSalaryOverflow);
}

// The format travels with the call: the same texts read and written with
// another separator, in the same process, one call after the other.
TEST(WorkOutTax, TakesTheSeparatorFromTheFormatOfEachCall) {
    EXPECT_EQ(TaxText("1500,5", "1000", kComma), "25,05");
    EXPECT_EQ(TaxText("1500.5", "1000", kPoint), "25.05");
    EXPECT_EQ(TaxText("1527,64", "1600", kComma), "-3,618");
    EXPECT_EQ(TaxText("3E15", "0", kComma), "1,34999999998463E15");
    EXPECT_EQ(calc::WorkOutTax("1500.5", "1000", kComma).failure.failure, TaxFailure::kInvalidSalary);
}

TEST(TaxSchedule, BaseAmountsMakeTheTaxContinuous) {
    const calc::TaxScheduleView schedule = calc::TaxSchedule;
    for (std::size_t i = 1; i < schedule.size(); ++i) {
        const double limit = *schedule.LowerLimit(i);
        EXPECT_EQ(schedule.TaxFor(limit, i - 1), schedule.TaxFor(limit, i)) << "at " << limit;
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
    const calc::TaxScheduleView schedule = calc::TaxSchedule;
    for (std::size_t i = 0; i + 1 < schedule.size(); ++i) {
        const double limit = *schedule.UpperLimit(i);
        EXPECT_EQ(schedule.BracketFor(limit), i) << limit;
        EXPECT_EQ(schedule.BracketFor(std::nextafter(limit, 0.0)), i) << limit;
        EXPECT_EQ(schedule.BracketFor(std::nextafter(limit, HUGE_VAL)), i + 1) << limit;
    }
    EXPECT_EQ(schedule.BracketFor(-HUGE_VAL), 0u);
    EXPECT_EQ(schedule.BracketFor(std::numeric_limits<double>::max()), schedule.size() - 1);
}

// A bracket's lower limit is the previous one's upper limit; the first has
// none, the last no upper limit.
TEST(TaxSchedule, LimitsOfEachBracket) {
    const calc::TaxScheduleView schedule = calc::TaxSchedule;
    EXPECT_EQ(schedule.LowerLimit(0), std::nullopt);
    EXPECT_EQ(schedule.UpperLimit(0), 500.0);
    EXPECT_EQ(schedule.LowerLimit(2), 2000.0);
    EXPECT_EQ(schedule.UpperLimit(2), 5000.0);
    EXPECT_EQ(schedule.LowerLimit(8), 100000.0);
    EXPECT_EQ(schedule.UpperLimit(8), std::nullopt);
}

// Where the rates' extended precision shows in the result.
INSTANTIATE_TEST_SUITE_P(ExtendedRates, TaxWithPoint,
                         testing::Values(Case{"76867.320272899", "0", "20528.5620955147"}));

// The calculation takes any schedule, and carries the one it used.
TEST(TaxSchedule, AnotherScheduleNeedsNoOtherCode) {
    constexpr calc::TaxBracket kFlat[] = {
        {1000, calc_test::Extended(+1, -1, 0x8000000000000000), calc::ExtendedFromWholeNumber(0)},
        {calc::kNoUpperLimit, calc_test::Extended(+1, -2, 0x8000000000000000),
         calc::ExtendedFromWholeNumber(500)}};
    const calc::TaxWorking low = Working("1500", "1000", kFlat);
    EXPECT_EQ(low.bracket, 0u);
    EXPECT_EQ(low.tax, 250.0);
    const calc::TaxWorking high = Working("3000", "1000", kFlat);
    EXPECT_EQ(high.bracket, 1u);
    EXPECT_EQ(high.tax, 750.0);
    EXPECT_EQ(&high.Bracket(), &kFlat[1]);
    EXPECT_EQ(high.schedule.size(), 2u);
    EXPECT_EQ(calc::TaxScheduleView(kFlat).BracketFor(1e300), 1u);
}

TEST(WorkOutTax, ReportsTheWorking) {
    const calc::TaxWorking w = Working("5000", "1000");
    EXPECT_EQ(w.salary, 5000.0);
    EXPECT_EQ(w.base, 1000);
    EXPECT_EQ(w.taxable, 4000.0);
    EXPECT_EQ(w.bracket, 2u);
    EXPECT_EQ(w.tax, 475.0);
    EXPECT_EQ(&w.Bracket(), &calc::TaxSchedule[2]);
}

struct Derived {
    const char* salary;
    const char* base;
    const char* after_tax;  // as written
    double marginal;
    std::optional<double> effective;
};

void PrintTo(const Derived& c, std::ostream* os) { *os << '"' << c.salary << "\" - \"" << c.base << '"'; }

class DerivedFigures : public testing::TestWithParam<Derived> {};

TEST_P(DerivedFigures, FollowFromTheWorking) {
    const Derived& c = GetParam();
    const calc::TaxWorking w = Working(c.salary, c.base);
    EXPECT_EQ(calc::WriteFigure(calc::AfterTaxPay(w), kPoint), c.after_tax);
    EXPECT_EQ(calc::RatePercent(w.Bracket().rate), c.marginal);
    EXPECT_EQ(calc::EffectiveRatePercent(w), c.effective);
}

INSTANTIATE_TEST_SUITE_P(
    Figures, DerivedFigures,
    // For 101000, 29625 / 101000 and times 100 in extended, then narrowed,
    // is one ulp above the same steps in double.
    testing::Values(Derived{"5000", "1000", "4525", 15, 9.5},
                    Derived{"101000", "1000", "71375", 40, 0x1.d54e930288df1p+4},
                    // Below the base the tax is negative and the pay exceeds the salary.
                    Derived{"800", "1000", "810", 5, -1.25},
                    // No salary: no rate; a denormal one: a rate beyond the double range.
                    Derived{"0", "1000", "50", 5, std::nullopt},
                    Derived{"1e-310", "1000", "50", 5, std::nullopt},
                    Derived{"-1.1e-308", "1000", "50", 5, std::nullopt}));

// The after-tax pay is the salary less the tax as both are shown, worked out
// in decimal: what a user gets by subtracting the figures on the screen.
struct ShownPay {
    const char* salary;
    const char* base;
    const char* tax;        // as shown
    const char* after_tax;  // as shown
};

void PrintTo(const ShownPay& c, std::ostream* os) { *os << '"' << c.salary << "\" - \"" << c.base << '"'; }

class AfterTaxPay : public testing::TestWithParam<ShownPay> {};

TEST_P(AfterTaxPay, IsTheSalaryLessTheTaxAsShown) {
    const ShownPay& c = GetParam();
    const calc::TaxWorking w = Working(c.salary, c.base);
    ASSERT_EQ(calc::WriteGeneralNumber(w.tax, kPoint), c.tax);
    EXPECT_EQ(calc::WriteFigure(calc::AfterTaxPay(w), kPoint), c.after_tax);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AfterTaxPay,
    testing::Values(
        // In binary: 57822.19999999999709 - 12921.66, which a pay check
        // against "44900.54" would find short.
        ShownPay{"57822.2", "3500", "12921.66", "44900.54"},
        // The tax as shown (25.001) is subtracted, not the double behind it.
        ShownPay{"1500.01", "1000", "25.001", "1475.009"}, ShownPay{"1527.64", "1600", "-3.618", "1531.258"},
        ShownPay{"1000.01", "1000", "0.000499999999999545", "1000.0095"},
        // 3E15 - 1.34999999998463E15 exactly; the doubles (3E15 less
        // 1349999999984625) would round the 15th digit up to ...538.
        ShownPay{"3E15", "0", "1.34999999998463E15", "1.65000000001537E15"},
        ShownPay{"1e-300", "0", "5E-302", "9.5E-301"}, ShownPay{"1e300", "-5", "4.5E299", "5.5E299"},
        // A term hundreds of places below the other leaves it as it is.
        ShownPay{"1e-300", "1000", "-50", "50"}, ShownPay{"-1e-300", "1000", "-50", "50"}));

}  // namespace
