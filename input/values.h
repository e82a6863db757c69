#pragma once
// The amounts and months of a payroll's cells, in the forms spreadsheets
// give them.
//
// Amounts are yuan with at most two decimals and a point (law/money.h). A
// comma groups thousands only where it cannot separate cells: in a quoted
// cell or a cell of a tab-separated line ("30,000.50"). A spreadsheet's
// number is its value as the spreadsheet shows it, rounded to 15
// significant digits: a typed 4500.1 kept in binary as 4500.1000000000004
// is 4500.10.
//
// Months are read in the forms spreadsheets write a month or a date of it:
//   2025-01  2025-1  2025/1  2025.01  202501  2025年1月  2025年01月
//   2025-01-01  2025/1/1  2025年1月1日  (any real day of the month; a time
//   after it, as "2025-01-01 00:00:00", is passed over)
// and from a spreadsheet's own cells, a date (YYYY-MM-DD) or a number
// counting days as spreadsheets of the 1900 system count them (45658 is
// 2025-01-01), as a date cell without a format is also exported to CSV.

#include <optional>
#include <string_view>

#include "input/cells.h"
#include "law/date.h"
#include "law/money.h"

namespace input {

law::AmountRead ReadCellAmount(const Cell& cell) noexcept;

// Text typed in a Chinese input method's full-width mode as its ASCII
// forms: the digits ０-９, the comma ，, the point ． and the ideographic
// space. Everything else stays as it is.
//   "３０，０００．５０" -> "30,000.50"
std::string FoldFullWidth(std::string_view text);

// An amount as people type or paste it into a form: full-width forms
// folded, blanks around it, a yuan sign before it (¥, ￥) or 元 after it,
// thousands grouped by commas, and 万 for ten thousand yuan after it (with
// up to six decimals before it, so that it is still whole fen):
//   "30,000" "３０，０００" "30000元" "¥30000" "1.5万" -> 15000.00 and 30000.00
//   "1.2345678万" -> kTooManyDecimals   "1,5" -> kComma
law::AmountRead ReadTypedAmount(std::string_view typed);

// The month a cell names (its first day), or none.
std::optional<law::Date> ReadCellMonth(const Cell& cell) noexcept;

// YYYY-MM, the form most files write, read at once into month (a payroll
// reads one a line, and a month returned in an optional is built in memory
// and read back in one piece, which stalls); false for any other text,
// which ReadCellMonth reads.
inline bool PlainMonth(std::string_view text, law::Date& month) noexcept {
    if (text.size() != 7 || text[4] != '-') return false;
    const auto digit = [text](std::size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(text[at])) - unsigned{'0'};
    };
    const unsigned d[6] = {digit(0), digit(1), digit(2), digit(3), digit(5), digit(6)};
    if ((d[0] > 9) | (d[1] > 9) | (d[2] > 9) | (d[3] > 9) | (d[4] > 9) | (d[5] > 9)) return false;
    const auto year = static_cast<int>(d[0] * 1000 + d[1] * 100 + d[2] * 10 + d[3]);
    const auto number = static_cast<int>(d[4] * 10 + d[5]);
    if (year < 1 || number < 1 || number > 12) return false;
    month = {year, number, 1};
    return true;
}

// A day counted as spreadsheets of the 1900 date system count them: day 1
// is 1900-01-01 and, as they all do, a 1900-02-29 that never was is day 60,
// so from day 61 on a day is 1899-12-30 plus its number. None before 1901
// or past 9999.
std::optional<law::Date> SerialDay(long serial) noexcept;

}  // namespace input
