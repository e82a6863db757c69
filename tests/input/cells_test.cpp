// Lines split into cells as spreadsheets write them.

#include "input/cells.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Cells(std::string_view line) {
    std::vector<input::Cell> cells;
    EXPECT_EQ(input::SplitLine(line, cells).problem, input::SplitProblem::kNone) << line;
    std::vector<std::string> texts;
    texts.reserve(cells.size());
    for (const input::Cell& cell : cells) texts.push_back(input::Unquoted(cell));
    return texts;
}

struct Split {
    const char* line;
    std::vector<std::string> cells;
};

class SplitLines : public testing::TestWithParam<Split> {};

TEST_P(SplitLines, IntoTheirCells) { EXPECT_EQ(Cells(GetParam().line), GetParam().cells); }

INSTANTIATE_TEST_SUITE_P(
    Spreadsheets, SplitLines,
    testing::Values(
        // Each tab is one cell: an empty cell keeps its place (once merged
        // with its neighbours, shifting the salary into the deductions).
        Split{"李四\t2025-02\t\t2000.00\t1000.00", {"李四", "2025-02", "", "2000.00", "1000.00"}},
        Split{"张三\t2025-01\t30000.00\t\t2000.00", {"张三", "2025-01", "30000.00", "", "2000.00"}},
        // A tab export's grouped amount, and a name with a blank.
        Split{"Wang Ming\t2025-01\t11,000.00", {"Wang Ming", "2025-01", "11,000.00"}},
        Split{"2019-01,\"30,000\",4500", {"2019-01", "30,000", "4500"}},
        Split{"2019-01;\"1,234.50\";;", {"2019-01", "1,234.50"}},
        Split{"\"Wang \"\"Xiao\"\" Ming, Jr.\",2019-01,8000", {"Wang \"Xiao\" Ming, Jr.", "2019-01", "8000"}},
        Split{"  2024-03   8000\t", {"2024-03", "8000"}},
        // A byte-order mark at any line's start (files joined with cat),
        // and a CR at its end.
        Split{"\xEF\xBB\xBF"
              "a,2025-01,1\r",
              {"a", "2025-01", "1"}},
        // Rows padded to the widest, and empty rows.
        Split{"2019-01,30000,4500,,,,", {"2019-01", "30000", "4500"}}, Split{",,,,,,", {}},
        // An empty cell within a row keeps its place; blanks around a cell
        // are not part of it.
        Split{"E1,,2024-01,", {"E1", "", "2024-01"}}, Split{"E1 , 2024-01,5 ", {"E1", "2024-01", "5"}},
        Split{"\t\t\t", {}}, Split{"", {}}));

TEST(SplitLines, AQuoteLeftOpenIsRefused) {
    std::vector<input::Cell> cells;
    for (const char* line : {"2019-01,\"30000", "2019-01,\"300\"00", "2019-01 30\"00"}) {
        const input::Split split = input::SplitLine(line, cells);
        EXPECT_EQ(split.problem, input::SplitProblem::kBadQuote) << line;
    }
}

TEST(SplitLines, OnlyTabsAndQuotesAllowGrouping) {
    std::vector<input::Cell> cells;
    input::SplitLine("a\t1,000", cells);
    EXPECT_TRUE(cells[1].grouping);
    input::SplitLine("a,\"1,000\"", cells);
    EXPECT_TRUE(cells[1].grouping);
    input::SplitLine("a;1,000", cells);
    EXPECT_FALSE(cells[1].grouping);
}

TEST(SplitLines, EmptyRowsAndComments) {
    std::vector<input::Cell> cells;
    input::SplitLine(" , ,\"\"", cells);
    EXPECT_TRUE(input::IsEmptyRow(cells));
    input::SplitLine("a,,", cells);
    EXPECT_FALSE(input::IsEmptyRow(cells));
    EXPECT_TRUE(input::IsSkippedLine("  # wages of 2024"));
    EXPECT_TRUE(input::IsSkippedLine("\xEF\xBB\xBF# a note"));
    EXPECT_TRUE(input::IsSkippedLine(" \t\r"));
    EXPECT_FALSE(input::IsSkippedLine("2024-01 1 # note"));
}

}  // namespace
