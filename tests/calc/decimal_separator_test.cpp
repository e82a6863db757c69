#include <gtest/gtest.h>

#include <cstdlib>

#include "calc/decimal_separator.h"
#include "test_support.h"

namespace {

// The tests below point LOCPATH at locales the build generated, so that a
// comma locale and one with a multi-byte separator exist on any machine.
class LocaleSeparator : public testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("LOCPATH") == nullptr) GTEST_SKIP() << "LOCPATH with the test locales is not set";
    }
    void TearDown() override {
        setenv("LC_ALL", "C", 1);
        calc::ReadDecimalSeparatorFromLocale();
    }
    calc_test::ScopedDecimalSeparator restore_{'.'};
};

TEST_F(LocaleSeparator, TakesASingleByteSeparator) {
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    EXPECT_EQ(calc::ReadDecimalSeparatorFromLocale(), ',');
    EXPECT_EQ(calc::DecimalSeparator(), ',');
}

TEST_F(LocaleSeparator, FallsBackToThePointForAMultiByteSeparator) {
    setenv("LC_ALL", "ps_AF.UTF-8", 1);  // U+066B ARABIC DECIMAL SEPARATOR
    EXPECT_EQ(calc::ReadDecimalSeparatorFromLocale(), '.');
}

TEST_F(LocaleSeparator, IsReadAgainOnEveryCall) {
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    calc::ReadDecimalSeparatorFromLocale();
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(calc::ReadDecimalSeparatorFromLocale(), '.');
}

TEST_F(LocaleSeparator, FallsBackToThePointForAnUnknownLocale) {
    setenv("LC_ALL", "xx_NOWHERE.UTF-8", 1);
    EXPECT_EQ(calc::ReadDecimalSeparatorFromLocale(), '.');
}

TEST(DecimalSeparatorChoice, OnlyUnambiguousCharactersAreUsable) {
    for (const char c : {'.', ',', '\'', '/', '_'}) EXPECT_TRUE(calc::IsUsableDecimalSeparator(c)) << c;
    for (const char c : {'0', '9', '+', '-', 'e', 'E', ' ', '\t', '\0', '\x7f', '\xa0'}) {
        EXPECT_FALSE(calc::IsUsableDecimalSeparator(c)) << int(c);
    }
}

}  // namespace
