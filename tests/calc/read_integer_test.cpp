#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "calc/number_text.h"

namespace {

using calc::ReadIntegerText;

struct Accepted {
    const char* text;
    std::int32_t value;
};

void PrintTo(const Accepted& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ReadIntegerAccepts : public testing::TestWithParam<Accepted> {};

TEST_P(ReadIntegerAccepts, GivesTheValue) { EXPECT_EQ(ReadIntegerText(GetParam().text), GetParam().value); }

INSTANTIATE_TEST_SUITE_P(Decimal, ReadIntegerAccepts,
                         testing::Values(Accepted{"1000", 1000}, Accepted{" 1000", 1000},
                                         Accepted{"+1000", 1000}, Accepted{"00001000", 1000},
                                         Accepted{"-1000", -1000}, Accepted{"0", 0}, Accepted{"-0", 0},
                                         Accepted{"2147483647", 2147483647},
                                         Accepted{"-2147483648", INT32_MIN},
                                         Accepted{"0000000000000000000000042", 42}));

// Hexadecimal digits are a 32-bit two's-complement pattern; a minus sign
// negates the pattern modulo 2^32.
INSTANTIATE_TEST_SUITE_P(Hexadecimal, ReadIntegerAccepts,
                         testing::Values(Accepted{"$3E8", 1000}, Accepted{"0x3E8", 1000},
                                         Accepted{"x3e8", 1000}, Accepted{"X3E8", 1000},
                                         Accepted{"0X3e8", 1000}, Accepted{"+$3e8", 1000},
                                         Accepted{"-$3E8", -1000}, Accepted{"-0x3E8", -1000},
                                         Accepted{"$FFFFFFFF", -1}, Accepted{"$80000000", INT32_MIN},
                                         Accepted{"-$80000000", INT32_MIN}, Accepted{"-$FFFFFFFF", 1},
                                         Accepted{"$7FFFFFFF", INT32_MAX},
                                         Accepted{"$00000000000FFFFFFFF", -1}, Accepted{"  $0", 0}));

class ReadIntegerRejects : public testing::TestWithParam<std::string> {};

TEST_P(ReadIntegerRejects, GivesNothing) {
    EXPECT_FALSE(ReadIntegerText(GetParam()).has_value()) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(NotAnInteger, ReadIntegerRejects,
                         testing::Values("", " ", "1000 ", "1000.5", "- 1", "1e3", "+", "-", "+-1", "--1",
                                         "$", "0x", "x", "$G", "0x 1", "$1 ", "1,000", "\t1000", "abc",
                                         std::string("10\0", 3), "\xe5\x9f\xba"));

// Decimal texts must fit 32 bits; hexadecimal ones may have at most eight
// significant digits (the value must stay below 2^28 before each digit).
INSTANTIATE_TEST_SUITE_P(OutOfRange, ReadIntegerRejects,
                         testing::Values("2147483648", "-2147483649", "4294967296", "99999999999999999999",
                                         "$100000000", "-$100000000", "0x123456789",
                                         std::string(1'000'000, '9')));

}  // namespace
