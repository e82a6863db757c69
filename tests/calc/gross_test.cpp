#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <random>
#include <string>

#include "calc/gross.h"
#include "calc/number_text.h"
#include "rtl/exceptions.h"
#include "test_support.h"

namespace {

using calc_test::ScopedDecimalSeparator;

// The after-tax pay of a salary text, through the reader, as the window
// would compute it.
double PayOf(const std::string& salary, std::int32_t base) {
    const double s = static_cast<double>(calc::ReadRealText(salary));
    return calc::AfterTaxPay(calc::WorkOutTaxForSalary(s, base));
}

// The salary text one cent lower ("5000" -> "4999.99").
// Works on the text (digits and at most two decimals, as the search writes
// them), so that no rounding of the salary gets in the way.
std::string CentLess(const std::string& salary) {
    const auto point = salary.find('.');
    std::string fraction = point == std::string::npos ? "" : salary.substr(point + 1);
    fraction.resize(2, '0');
    const long long whole = std::stoll(salary.substr(0, point) + fraction) - 1;
    const long long magnitude = whole < 0 ? -whole : whole;
    char text[64];
    std::snprintf(text, sizeof text, "%s%lld.%02lld", whole < 0 ? "-" : "", magnitude / 100, magnitude % 100);
    return text;
}

struct Gross {
    const char* net;
    const char* base;
    const char* salary;
    const char* why;
};

void PrintTo(const Gross& c, std::ostream* os) { *os << c.net << " (" << c.why << ")"; }

class GrossForNet : public testing::TestWithParam<Gross> {
protected:
    ScopedDecimalSeparator point_{'.'};
};

// Each answer is proved: its pay reaches the net, a cent less falls short.
TEST_P(GrossForNet, FindsTheSmallestSalaryInCents) {
    const Gross& c = GetParam();
    const calc::GrossOutcome outcome = calc::GrossForNet(c.net, c.base);
    EXPECT_EQ(outcome.salary_text, c.salary);
    const auto base = calc::ReadIntegerText(c.base);
    const double net = static_cast<double>(calc::ReadRealText(c.net));
    EXPECT_GE(PayOf(outcome.salary_text, base), net);
    EXPECT_LT(PayOf(CentLess(outcome.salary_text), base), net);
    EXPECT_EQ(outcome.working.salary, static_cast<double>(calc::ReadRealText(c.salary)));
}

INSTANTIATE_TEST_SUITE_P(Cases, GrossForNet,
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
                                         Gross{"4525", "0x3E8", "5000",
                                               "the base read as the window reads it"},
                                         Gross{"1e-300", "0", "0.01", "the smallest positive net"}));

TEST(GrossForNetFailures, AreTheReadersOrUnreachable) {
    ScopedDecimalSeparator point('.');
    struct Failure {
        const char* net;
        const char* base;
        const char* class_name;
        const char* message;
    };
    for (const Failure& f : {
             Failure{"abc", "xyz", "EConvertError", "'abc' is not a valid floating point value"},
             Failure{"1e309", "1000", "EOverflow", "Floating point overflow"},
             Failure{"4525", "1000.5", "EConvertError", "'1000.5' is not a valid integer value"},
             Failure{"1e308", "1000", "ERangeError", "'1e308' is beyond the after-tax pay of any salary"},
         }) {
        try {
            calc::GrossForNet(f.net, f.base);
            ADD_FAILURE() << f.net << ": no failure";
        } catch (const rtl::Exception& e) {
            EXPECT_STREQ(e.ClassName(), f.class_name);
            EXPECT_EQ(e.Message(), f.message);
        }
    }
}

// The largest net any salary reaches is the pay of the largest double; the
// next double above it is out of reach.
TEST(GrossForNetLimits, TheLargestReachableNet) {
    ScopedDecimalSeparator point('.');
    const auto text_of = [](double value) {
        char text[32];
        std::snprintf(text, sizeof text, "%.17g", value);  // reads back as the same double
        return std::string(text);
    };
    const double top = calc::AfterTaxPay(calc::WorkOutTaxForSalary(DBL_MAX, 1000));
    ASSERT_EQ(static_cast<double>(calc::ReadRealText(text_of(top))), top);
    const calc::GrossOutcome reached = calc::GrossForNet(text_of(top), "1000");
    EXPECT_GE(calc::AfterTaxPay(reached.working), top);
    EXPECT_EQ(static_cast<double>(calc::ReadRealText(reached.salary_text)), reached.working.salary);
    // Beyond the cents the candidates are whole doubles: the one below falls short.
    const double below = std::nextafter(reached.working.salary, 0.0);
    EXPECT_LT(calc::AfterTaxPay(calc::WorkOutTaxForSalary(below, 1000)), top);
    const std::string beyond = text_of(std::nextafter(top, HUGE_VAL));
    EXPECT_EQ(calc::TryGrossForNet(beyond, "1000").failure, calc::TaxFailure::kNetUnreachable);
}

// Nets spread over every bracket and far beyond: the proof holds for each,
// and the text read back is the salary searched.
TEST(GrossForNetProperty, EveryAnswerIsTheFirstThatReaches) {
    ScopedDecimalSeparator point('.');
    std::mt19937_64 random(20261216);
    std::uniform_real_distribution<double> payroll_exponent(-2, 16);  // counted in cents
    std::uniform_real_distribution<double> huge_exponent(16, 307);    // whole doubles
    std::uniform_int_distribution<int> bases(-5000, 10000);
    for (int i = 0; i < 3000; ++i) {
        const double magnitude =
            std::pow(10.0, i % 4 == 0 ? huge_exponent(random) : payroll_exponent(random));
        const double net = magnitude * (i % 5 == 0 ? -1 : 1);
        const std::string net_text = calc::WriteGeneralNumber(net);
        const std::int32_t base = bases(random);
        const calc::GrossOutcome outcome = calc::GrossForNet(net_text, std::to_string(base));
        const double read_net = static_cast<double>(calc::ReadRealText(net_text));
        ASSERT_EQ(static_cast<double>(calc::ReadRealText(outcome.salary_text)), outcome.working.salary)
            << net_text;
        ASSERT_GE(PayOf(outcome.salary_text, base), read_net) << net_text << " base " << base;
        if (std::fabs(outcome.working.salary) < 1e15) {
            ASSERT_LT(PayOf(CentLess(outcome.salary_text), base), read_net) << net_text << " base " << base;
        } else {
            const double below = std::nextafter(outcome.working.salary, -HUGE_VAL);
            ASSERT_LT(calc::AfterTaxPay(calc::WorkOutTaxForSalary(below, base)), read_net) << net_text;
        }
    }
}

TEST(GrossForNetSeparator, WritesTheSalaryWithTheCurrentSeparator) {
    ScopedDecimalSeparator comma(',');
    EXPECT_EQ(calc::GrossForNet("4525,01", "1000").salary_text, "5000,02");
}

}  // namespace
