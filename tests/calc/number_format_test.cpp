#include <gtest/gtest.h>

#include "calc/number_format.h"

namespace {

TEST(DecimalSeparatorChoice, OnlyUnambiguousCharactersAreUsable) {
    for (const char c : {'.', ',', '\'', '/', '_'}) EXPECT_TRUE(calc::IsUsableDecimalSeparator(c)) << c;
    for (const char c : {'0', '9', '+', '-', 'e', 'E', ' ', '\t', '\0', '\x7f', '\xa0'}) {
        EXPECT_FALSE(calc::IsUsableDecimalSeparator(c)) << int(c);
    }
}

}  // namespace
