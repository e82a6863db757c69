#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "user_locale/decimal_separator.h"

namespace {

// The locale variables a case sets; every other one is unset for the case and
// all are put back afterwards. LOCPATH points at locales the build generated,
// so that a comma locale and one with a multi-byte separator exist on any
// machine.
constexpr const char* kLocaleVariables[] = {"LC_ALL", "LC_NUMERIC", "LC_MESSAGES", "LANG"};

class LocaleSeparator : public testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("LOCPATH") == nullptr) GTEST_SKIP() << "LOCPATH with the test locales is not set";
        for (const char* name : kLocaleVariables) {
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }
    // Reads the separator with exactly these variables set.
    static char ReadWith(const std::vector<std::pair<const char*, const char*>>& variables) {
        for (const char* name : kLocaleVariables) unsetenv(name);
        for (const auto& [name, value] : variables) setenv(name, value, 1);
        return user_locale::DecimalSeparator();
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(LocaleSeparator, TakesASingleByteSeparator) { EXPECT_EQ(ReadWith({{"LC_ALL", "de_DE.UTF-8"}}), ','); }

TEST_F(LocaleSeparator, FallsBackToThePointForAMultiByteSeparator) {
    EXPECT_EQ(ReadWith({{"LC_ALL", "ps_AF.UTF-8"}}), '.');  // U+066B ARABIC DECIMAL SEPARATOR
}

// Only the numeric category counts: a missing message catalogue or a numeric
// setting of its own must not cost the separator.
TEST_F(LocaleSeparator, ReadsTheNumericCategoryAlone) {
    EXPECT_EQ(ReadWith({{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "xx_NOWHERE.UTF-8"}}), ',');
    EXPECT_EQ(ReadWith({{"LANG", "C"}, {"LC_NUMERIC", "de_DE.UTF-8"}}), ',');
    EXPECT_EQ(ReadWith({{"LANG", "de_DE.UTF-8"}, {"LC_NUMERIC", "C"}}), '.');
}

// After a comma locale, a setting that cannot be read gives the point, not
// the comma read before.
TEST_F(LocaleSeparator, FallsBackToThePointWhenTheSettingCannotBeRead) {
    ASSERT_EQ(ReadWith({{"LC_ALL", "de_DE.UTF-8"}}), ',');
    EXPECT_EQ(ReadWith({{"LC_ALL", "xx_NOWHERE.UTF-8"}}), '.');
    ASSERT_EQ(ReadWith({{"LC_ALL", "de_DE.UTF-8"}}), ',');
    EXPECT_EQ(ReadWith({{"LANG", "de_DE.UTF-8"}, {"LC_NUMERIC", "xx_NOWHERE.UTF-8"}}), '.');
}

TEST_F(LocaleSeparator, LeavesTheProcessLocaleAlone) {
    const std::string before = std::setlocale(LC_ALL, nullptr);
    ReadWith({{"LC_ALL", "de_DE.UTF-8"}});
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before);
}

}  // namespace
