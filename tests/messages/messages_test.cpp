#include <gtest/gtest.h>

#include <string>

#include "messages/exceptions.h"
#include "messages/failure_messages.h"

namespace {

using calc::TaxFailure;

struct Words {
    TaxFailure failure;
    const char* text;
    const char* class_name;
    const char* message;
};

void PrintTo(const Words& c, std::ostream* os) {
    *os << static_cast<int>(c.failure) << " '" << c.text << "'";
}

class FailureWords : public testing::TestWithParam<Words> {};

// The class and the message, byte for byte as the error box and the ERR
// lines show them, and the exception the window's handler raises.
TEST_P(FailureWords, NameTheClassAndEchoTheText) {
    const Words& c = GetParam();
    const calc::FailureReport report{c.failure, c.text};
    EXPECT_EQ(messages::FailureClassName(c.failure), c.class_name);
    EXPECT_EQ(messages::FailureMessage(report), c.message);
    try {
        messages::RaiseFailure(report);
    } catch (const messages::Exception& e) {
        EXPECT_STREQ(e.ClassName(), c.class_name);
        EXPECT_EQ(e.Message(), c.message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryFailure, FailureWords,
    testing::Values(
        Words{TaxFailure::kInvalidSalary, "abc", "EConvertError",
              "'abc' is not a valid floating point value"},
        Words{TaxFailure::kInvalidSalary, "", "EConvertError", "'' is not a valid floating point value"},
        // The text is echoed as it is: UTF-8, a percent sign, a placeholder.
        Words{
            TaxFailure::kInvalidSalary,
            "\xe8\xaf\xb7\xe8\xbe\x93\xe5\x85\xa5\xe5\xbd\x93\xe6\x9c\x88\xe8\x96\xaa\xe9\x87\x91",
            "EConvertError",
            "'\xe8\xaf\xb7\xe8\xbe\x93\xe5\x85\xa5\xe5\xbd\x93\xe6\x9c\x88\xe8\x96\xaa\xe9\x87\x91' is not a "
            "valid floating point value"},
        Words{TaxFailure::kInvalidSalary, "5%s", "EConvertError",
              "'5%s' is not a valid floating point value"},
        Words{TaxFailure::kSalaryOverflow, "", "EOverflow", "Floating point overflow"},
        Words{TaxFailure::kInvalidBase, "1000 ", "EConvertError", "'1000 ' is not a valid integer value"},
        Words{TaxFailure::kNetUnreachable, "1e308", "ERangeError",
              "'1e308' is beyond the after-tax pay of any salary"}));

TEST(FailureWords, RaisesTheClassTheWindowCatches) {
    EXPECT_THROW(messages::RaiseFailure({TaxFailure::kInvalidBase, "x"}), messages::EConvertError);
    EXPECT_THROW(messages::RaiseFailure({TaxFailure::kSalaryOverflow, ""}), messages::EOverflow);
    EXPECT_THROW(messages::RaiseFailure({TaxFailure::kNetUnreachable, "1"}), messages::ERangeError);
}

}  // namespace
