// Months and amounts in the forms spreadsheets give them.

#include "input/values.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

std::optional<law::Date> Month(std::string_view text, input::CellKind kind = input::CellKind::kText) {
    return input::ReadCellMonth(input::Cell{text, false, false, kind});
}

TEST(CellMonths, EveryFormASpreadsheetWrites) {
    const law::Date january{2025, 1, 1};
    for (const char* text : {"2025-01", "2025-1", "2025/1", "2025/01", "2025.01", "2025.1", "202501",
                             "2025年1月", "2025年01月", "2025-01-01", "2025/1/1", "2025-01-31",
                             "2025年1月1日", "2025-01-01 00:00:00", "2025/1/1 0:00", "45658", "45688"}) {
        EXPECT_EQ(Month(text), january) << text;
    }
    // Dates as the cells of .ods and .xlsx keep them.
    EXPECT_EQ(Month("2025-01-15", input::CellKind::kDate), january);
    EXPECT_EQ(Month("45658", input::CellKind::kNumber), january);
    EXPECT_EQ(Month("45688.5", input::CellKind::kNumber), january);  // noon on the 31st
    EXPECT_EQ(Month("202501", input::CellKind::kNumber), january);   // a period typed as a number
}

TEST(CellMonths, WhatIsNoMonth) {
    for (const char* text :
         {"2025-13", "2025-00", "2025-1-32", "2025-02-29", "2025/1/1 noon", "25-01", "2025-", "2025年13月",
          "2025年1月32日", "1/1/2025", "abc", "", "2025100", "2025-01-01x"}) {
        EXPECT_EQ(Month(text), std::nullopt) << text;
    }
    EXPECT_EQ(Month("2024-02-29"), (law::Date{2024, 2, 1}));  // a leap day
}

// Spreadsheets count days from 1899-12-30 (with a 1900-02-29 that never
// was, day 60); a day one off is a month off at every month's end.
TEST(CellMonths, SerialDaysAreTheSpreadsheetsDays) {
    struct Day {
        long serial;
        law::Date date;
    };
    for (const Day& d : {Day{367, {1901, 1, 1}}, Day{25569, {1970, 1, 1}}, Day{36526, {2000, 1, 1}},
                         Day{43861, {2020, 1, 31}}, Day{43862, {2020, 2, 1}}, Day{43890, {2020, 2, 29}},
                         Day{45658, {2025, 1, 1}}, Day{2958465, {9999, 12, 31}}}) {
        EXPECT_EQ(input::SerialDay(d.serial), d.date) << d.serial;
    }
    EXPECT_EQ(input::SerialDay(60), std::nullopt);
    EXPECT_EQ(input::SerialDay(2958466), std::nullopt);
}

struct Amount {
    const char* text;
    input::CellKind kind;
    bool grouping;
    law::AmountProblem problem;
    law::Fen fen;
};

class CellAmounts : public testing::TestWithParam<Amount> {};

TEST_P(CellAmounts, ReadAsTheSpreadsheetShowsThem) {
    const Amount& a = GetParam();
    const law::AmountRead read = input::ReadCellAmount(input::Cell{a.text, false, a.grouping, a.kind});
    EXPECT_EQ(read.problem, a.problem);
    if (a.problem == law::AmountProblem::kNone) {
        EXPECT_EQ(read.fen, a.fen);
    }
}

constexpr auto kText = input::CellKind::kText;
constexpr auto kNumber = input::CellKind::kNumber;

INSTANTIATE_TEST_SUITE_P(
    Cells, CellAmounts,
    testing::Values(Amount{"30,000.50", kText, true, law::AmountProblem::kNone, 3000050},
                    Amount{"1,234,567", kText, true, law::AmountProblem::kNone, 123456700},
                    Amount{"30,000", kText, false, law::AmountProblem::kComma, 0},
                    Amount{"30,00", kText, true, law::AmountProblem::kComma, 0},
                    Amount{"8000.123", kText, false, law::AmountProblem::kTooManyDecimals, 0},
                    // A binary double as a spreadsheet keeps it: the 4500.1
                    // its user typed.
                    Amount{"4500.1000000000004", kNumber, true, law::AmountProblem::kNone, 450010},
                    Amount{"12345.669999999998", kNumber, true, law::AmountProblem::kNone, 1234567},
                    Amount{"1E+5", kNumber, true, law::AmountProblem::kNone, 10000000},
                    Amount{"30000", kNumber, true, law::AmountProblem::kNone, 3000000},
                    Amount{"0.125", kNumber, true, law::AmountProblem::kTooManyDecimals, 0},
                    Amount{"-500", kNumber, true, law::AmountProblem::kNegative, 0},
                    Amount{"TRUE", kNumber, true, law::AmountProblem::kNotAnAmount, 0}));

}  // namespace

namespace {

TEST(FullWidth, DigitsCommaPointAndSpaceFolded) {
    EXPECT_EQ(input::FoldFullWidth("３０，０００．５０"), "30,000.50");
    EXPECT_EQ(input::FoldFullWidth("\xE3\x80\x80"
                                   "１５０００"),
              " 15000");
    // Other characters, and a truncated sequence, as they are.
    EXPECT_EQ(input::FoldFullWidth("工资 ８千"), "工资 8千");
    EXPECT_EQ(input::FoldFullWidth("1\xEF\xBC"), "1\xEF\xBC");
    EXPECT_EQ(input::FoldFullWidth("ｘ"), "ｘ");
}

}  // namespace

namespace {

// An amount as typed or pasted into a form, and what it reads as.
struct Typed {
    const char* text;
    law::AmountProblem problem;
    law::Fen fen;
};

class TypedAmount : public testing::TestWithParam<Typed> {};

TEST_P(TypedAmount, ReadsWhatPeopleTypeAndRefusesTheRest) {
    const law::AmountRead read = input::ReadTypedAmount(GetParam().text);
    EXPECT_EQ(read.problem, GetParam().problem) << GetParam().text;
    EXPECT_EQ(read.fen, GetParam().fen) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Forms, TypedAmount,
                         testing::Values(Typed{"30,000", law::AmountProblem::kNone, 3000000},
                                         Typed{"３０，０００．５０", law::AmountProblem::kNone, 3000050},
                                         Typed{" 30000元 ", law::AmountProblem::kNone, 3000000},
                                         Typed{"¥30000", law::AmountProblem::kNone, 3000000},
                                         Typed{"￥ 30,000.5 元", law::AmountProblem::kNone, 3000050},
                                         Typed{"1.5万", law::AmountProblem::kNone, 1500000},
                                         Typed{"1.234567万", law::AmountProblem::kNone, 1234567},
                                         Typed{"2万元", law::AmountProblem::kNone, 2000000},
                                         Typed{"0.0001万", law::AmountProblem::kNone, 100},
                                         Typed{"1.2345678万", law::AmountProblem::kTooManyDecimals, 0},
                                         Typed{"99999999万", law::AmountProblem::kNone, 99999999000000},
                                         Typed{"100000000万", law::AmountProblem::kTooLarge, 0},
                                         Typed{"1,5", law::AmountProblem::kComma, 0},
                                         Typed{"-1万", law::AmountProblem::kNegative, 0},
                                         Typed{"万", law::AmountProblem::kEmpty, 0},
                                         Typed{"1.万", law::AmountProblem::kNotAnAmount, 0},
                                         Typed{"1万5", law::AmountProblem::kNotAnAmount, 0},
                                         Typed{"30000.123", law::AmountProblem::kTooManyDecimals, 0},
                                         Typed{"元", law::AmountProblem::kEmpty, 0}));

}  // namespace
