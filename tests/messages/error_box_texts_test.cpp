#include "messages/error_box_texts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TextCase {
    const char* what;
    const char* given;
    const char* shown;
};

constexpr TextCase kTitles[] = {
    {"upper case with extension", "/opt/tools/TAX_PROJECT.EXE", "Tax_project"},
    {"cut at the first full stop", "/opt/tools/tax.calc.exe", "tax"},
    {"no extension", "/opt/tools/RATES", "Rates"},
    {"folders with full stops do not matter", "/home/a.b/v1.2/Tax_Project", "Tax_project"},
    {"no folder", "CALC", "Calc"},
    {"first character kept as it is", "/x/tAX", "tax"},
    {"non-ASCII name", "/x/个税计算.bin", "个税计算"},
    {"name starting with a full stop", "/x/.hidden", ""},
};

TEST(ErrorBoxTexts, TitleFromTheProgramsName) {
    for (const TextCase& c : kTitles) EXPECT_EQ(messages::TitleFromProgramPath(c.given), c.shown) << c.what;
    const std::string long_name(300, 'X');
    EXPECT_EQ(messages::TitleFromProgramPath("/bin/" + long_name), "X" + std::string(254, 'x'));
    std::string long_chinese;
    for (int i = 0; i < 300; ++i) long_chinese += "税";
    EXPECT_EQ(messages::TitleFromProgramPath(long_chinese),
              long_chinese.substr(0, messages::kMaxTitleLength * 3));
}

constexpr TextCase kFullStops[] = {
    {"letter", "Floating point overflow", "Floating point overflow."},
    {"digit", "code 42", "code 42."},
    {"quote", "'abc' is not a valid integer value", "'abc' is not a valid integer value."},
    {"slash is above the full stop", "a/", "a/."},
    {"already a full stop", "Done.", "Done."},
    {"closing parenthesis", "(see above)", "(see above)"},
    {"exclamation mark", "Stop!", "Stop!"},
    {"comma", "a,", "a,"},
    {"hyphen", "a-", "a-"},
    {"blank", "trailing ", "trailing "},
    {"double-byte ending", "请输入当月薪金", "请输入当月薪金."},
    {"empty stays empty", "", ""},
};

TEST(ErrorBoxTexts, FullStopUnlessTheMessageEndsAtOrBelowOne) {
    for (const TextCase& c : kFullStops)
        EXPECT_EQ(messages::WithTerminatingPeriod(c.given), c.shown) << c.what;
}

}  // namespace
