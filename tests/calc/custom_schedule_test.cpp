#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "calc/custom_schedule.h"
#include "calc/number_text.h"
#include "calc/tax.h"
#include "test_support.h"

namespace {

using calc::ScheduleProblem;
using calc::ScheduleRow;
using calc_test::NearestExtended;

// The built-in schedule as texts, with or without its base amounts.
std::vector<ScheduleRow> BuiltInSpecs(bool with_base_amounts) {
    static const char* const kLimits[] = {"500",   "2000",  "5000",  "20000",
                                          "40000", "60000", "80000", "100000"};
    static const char* const kRates[] = {"5", "10", "15", "20", "25", "30", "35", "40", "45"};
    static const char* const kBaseAmounts[] = {"0",    "25",    "175",   "625",  "3625",
                                               "8625", "14625", "21625", "29625"};
    std::vector<ScheduleRow> rows;
    for (std::size_t i = 0; i < 9; ++i) {
        rows.push_back({i < 8 ? std::optional<std::string_view>(kLimits[i]) : std::nullopt, kRates[i],
                        with_base_amounts ? std::optional<std::string_view>(kBaseAmounts[i]) : std::nullopt});
    }
    return rows;
}

void ExpectSameBits(calc::Extended a, calc::Extended b) {
    const auto x = calc_test::BitsOf(a);
    const auto y = calc_test::BitsOf(b);
    EXPECT_EQ(x.negative, y.negative);
    EXPECT_EQ(x.exponent, y.exponent);
    EXPECT_EQ(x.significand, y.significand);
}

// Written out as texts, the built-in schedule is the built-in schedule, bit
// for bit: the rates nearest their decimal value, the base amounts given or
// worked out alike.
TEST(MakeSchedule, TheBuiltInScheduleFromItsTexts) {
    for (const bool with_base_amounts : {true, false}) {
        const calc::ScheduleOutcome outcome = calc::MakeSchedule(BuiltInSpecs(with_base_amounts));
        ASSERT_EQ(outcome.problem, ScheduleProblem::kNone);
        ASSERT_EQ(outcome.brackets.size(), calc::TaxSchedule.size());
        for (std::size_t i = 0; i < outcome.brackets.size(); ++i) {
            EXPECT_EQ(outcome.brackets[i].upper_limit, calc::TaxSchedule[i].upper_limit) << i;
            ExpectSameBits(outcome.brackets[i].rate, calc::TaxSchedule[i].rate);
            ExpectSameBits(outcome.brackets[i].base_amount, calc::TaxSchedule[i].base_amount);
        }
    }
}

struct Nearest {
    const char* text;
    std::uint64_t digits;
    int exponent;
};

void PrintTo(const Nearest& c, std::ostream* os) { *os << c.text; }

class NearestExtendedOf : public testing::TestWithParam<Nearest> {};

// One rounding, however the text is spelled; the expectations are worked out
// with integers alone.
TEST_P(NearestExtendedOf, RoundsOnce) {
    const Nearest& c = GetParam();
    const auto value = calc::NearestExtendedOf(c.text);
    ASSERT_TRUE(value.has_value());
    ExpectSameBits(*value, NearestExtended(c.digits, c.exponent));
}

INSTANTIATE_TEST_SUITE_P(Texts, NearestExtendedOf,
                         testing::Values(Nearest{"0.05", 5, -2}, Nearest{"33.3", 333, -1},
                                         Nearest{"0.333", 333, -3}, Nearest{"12.5", 125, -1},
                                         Nearest{"1e-20", 1, -20}, Nearest{"0", 0, 0},
                                         // 20 significant digits: the reader would round twice, after
                                         // the 19th digit and at the scaling.
                                         Nearest{"0.12345678901234567891", 12345678901234567891u, -20},
                                         Nearest{"18446744073709551615e-30", 18446744073709551615u, -30},
                                         Nearest{"29625.0000", 29625, 0}));

struct Broken {
    std::vector<ScheduleRow> rows;
    ScheduleProblem problem;
    std::size_t bracket;
};

void PrintTo(const Broken& c, std::ostream* os) { *os << static_cast<int>(c.problem); }

class MakeScheduleRejects : public testing::TestWithParam<Broken> {};

TEST_P(MakeScheduleRejects, NamingTheBracket) {
    const Broken& c = GetParam();
    const calc::ScheduleOutcome outcome = calc::MakeSchedule(c.rows);
    EXPECT_EQ(outcome.problem, c.problem);
    EXPECT_EQ(outcome.bracket, c.bracket);
    EXPECT_TRUE(outcome.brackets.empty());
}

constexpr std::nullopt_t kOpen = std::nullopt;

INSTANTIATE_TEST_SUITE_P(
    Problems, MakeScheduleRejects,
    testing::Values(
        Broken{{}, ScheduleProblem::kNoBrackets, 0},
        Broken{{{"100", "5", {}}}, ScheduleProblem::kLastBracketNotOpen, 0},
        Broken{{{kOpen, "5", {}}, {kOpen, "5", {}}}, ScheduleProblem::kOpenBracketNotLast, 0},
        Broken{
            {{"100", "5", {}}, {"100", "5", {}}, {kOpen, "5", {}}}, ScheduleProblem::kLimitsNotIncreasing, 1},
        Broken{{{"100", "5", {}}, {"99.99", "5", {}}, {kOpen, "5", {}}},
               ScheduleProblem::kLimitsNotIncreasing,
               1},
        Broken{{{"abc", "5", {}}, {kOpen, "5", {}}}, ScheduleProblem::kBadLimit, 0},
        Broken{{{"1e400", "5", {}}, {kOpen, "5", {}}}, ScheduleProblem::kBadLimit, 0},
        Broken{{{"100", "-5", {}}, {kOpen, "5", {}}}, ScheduleProblem::kRateOutOfRange, 0},
        Broken{{{"100", "5%", {}}, {kOpen, "5", {}}}, ScheduleProblem::kBadRate, 0},
        Broken{{{"100", "1e3", {}}, {kOpen, "5", {}}}, ScheduleProblem::kRateOutOfRange, 0},
        Broken{{{"100", "", {}}, {kOpen, "5", {}}}, ScheduleProblem::kBadRate, 0},
        Broken{{{"100", "5", {}}, {kOpen, "100.0000000001", {}}}, ScheduleProblem::kRateOutOfRange, 1},
        Broken{{{"100", "5", {}}, {kOpen, "5", "x"}}, ScheduleProblem::kBadBaseAmount, 1},
        // The tax at 100 is 5; 5.00000000000001 differs in the 15th digit.
        Broken{{{"100", "5", {}}, {kOpen, "5", "5.00000000000001"}},
               ScheduleProblem::kBaseAmountBreaksContinuity,
               1},
        // The first bracket taxes from zero: it has no base amount but 0.
        Broken{{{"100", "5", "1"}, {kOpen, "5", {}}}, ScheduleProblem::kBaseAmountBreaksContinuity, 0}));

TEST(MakeSchedule, RefusesAnAbsurdNumberOfBrackets) {
    std::vector<std::string> limits(calc::kMaxBrackets);
    for (std::size_t i = 0; i < limits.size(); ++i) limits[i] = std::to_string(i + 1);
    std::vector<ScheduleRow> rows;
    rows.reserve(limits.size() + 1);
    for (const auto& limit : limits) rows.push_back({limit, "1", {}});
    rows.push_back({kOpen, "1", {}});
    EXPECT_EQ(calc::MakeSchedule(rows).problem, ScheduleProblem::kTooManyBrackets);
    rows.erase(rows.begin());
    EXPECT_EQ(calc::MakeSchedule(rows).problem, ScheduleProblem::kNone);
}

// A rate as the tool prints a small one ("4E-5" percent) reads back.
TEST(MakeSchedule, TakesARateInTheWritersScientificForm) {
    const std::vector<ScheduleRow> rows = {{"3001", "100", {}}, {kOpen, "4E-5", {}}};
    const calc::ScheduleOutcome outcome = calc::MakeSchedule(rows);
    ASSERT_EQ(outcome.problem, ScheduleProblem::kNone);
    ExpectSameBits(outcome.brackets[1].rate, NearestExtended(4, -7));
    ExpectSameBits(outcome.brackets[1].base_amount, NearestExtended(3001));
}

// A given base amount may be written as the tool shows it: 15 digits agree.
TEST(MakeSchedule, TakesABaseAmountThatAgreesToFifteenDigits) {
    // 0.1 as a double is 0.1000000000000000055511151231257827...; at 10 %
    // the tax there is 0.0100000000000000005551...
    const std::vector<ScheduleRow> rows = {{"0.1", "10", {}}, {kOpen, "20", "0.01"}};
    const calc::ScheduleOutcome outcome = calc::MakeSchedule(rows);
    ASSERT_EQ(outcome.problem, ScheduleProblem::kNone);
    ExpectSameBits(outcome.brackets[1].base_amount, NearestExtended(1, -2));
}

// Worked-out base amounts keep the tax continuous: at every limit both
// brackets show the same tax, over many made-up schedules.
TEST(MakeSchedule, WorkedOutBaseAmountsKeepTheTaxContinuous) {
    std::mt19937_64 random(7);
    std::uniform_int_distribution<int> count(1, 12);
    std::uniform_int_distribution<int> step(1, 5'000'000);
    std::uniform_int_distribution<int> percent_hundredths(0, 10'000);
    for (int schedule = 0; schedule < 500; ++schedule) {
        // Limits in cents from a little below zero upwards, rates in hundredths of a percent.
        const auto brackets = static_cast<std::size_t>(count(random));
        std::vector<std::string> limits(brackets);
        std::vector<std::string> rates(brackets);
        long long limit_cents = -step(random);
        for (std::size_t i = 0; i < brackets; ++i) {
            limit_cents += step(random);
            const long long magnitude = limit_cents < 0 ? -limit_cents : limit_cents;
            limits[i] = (limit_cents < 0 ? "-" : "") + std::to_string(magnitude / 100) + "." +
                        std::to_string(magnitude % 100 + 100).substr(1);
            const int p = percent_hundredths(random);
            rates[i] = std::to_string(p / 100) + "." + std::to_string(p % 100 + 100).substr(1);
        }
        std::vector<ScheduleRow> rows(brackets);
        for (std::size_t i = 0; i < brackets; ++i) {
            rows[i] = {
                i + 1 < brackets ? std::optional<std::string_view>(limits[i]) : std::nullopt, rates[i], {}};
        }
        const calc::ScheduleOutcome outcome = calc::MakeSchedule(rows);
        ASSERT_EQ(outcome.problem, ScheduleProblem::kNone) << schedule;
        const calc::TaxScheduleView view = outcome.brackets;
        for (std::size_t i = 1; i < view.size(); ++i) {
            const double limit = *view.LowerLimit(i);
            EXPECT_EQ(calc::WriteGeneralNumber(view.TaxFor(limit, i - 1), calc_test::kPoint),
                      calc::WriteGeneralNumber(view.TaxFor(limit, i), calc_test::kPoint))
                << "schedule " << schedule << " at " << limit;
        }
    }
}

}  // namespace
