#pragma once
// taxcalc's modes of today's law: the tables by date (--schedules, --on), a
// year of cumulative withholding (--year) and the annual bonus (--bonus).
// Money is written with two decimals and a point, whatever the locale.

#include <optional>
#include <string>
#include <string_view>

#include "law/bonus.h"
#include "law/date.h"
#include "law/withholding.h"

namespace cli {

// Every table: from, to, deduction, method, brackets, the first source.
std::string SchedulesTable();
// The same with every source, as JSON: {"tables":[{...}], "annual_bonus":[...]}.
std::string SchedulesJson();

// What --explain adds for a date: the table used and, from the first year of
// cumulative withholding on, what that monthly table is for now.
std::string OnDateNote(law::Date date, const law::LawTable& table);

// Year mode. Output, tab-separated, one line a month and one of totals:
//   YYYY-MM  W  TAKE-HOME  INCOME  DEDUCTIONS  TAXABLE  RATE  QUICK  TAX  WITHHELD-TO-DATE
//   total    (the year's W and take-home; the other columns as the last month's)
// the cumulative figures being those since the first month; with employees
// every line begins with the key (answers/year_run.h). With a bonus (one
// person's year only), the choice of its taxation follows the totals.
struct YearSettings {
    bool employees = false;
    bool json = false;
    law::DeductionCount count = law::DeductionCount::kFromFirstMonth;
    std::optional<law::Fen> bonus;
};

struct YearOutcome {
    enum class Failure { kNone, kRead, kWrite };
    Failure failure = Failure::kNone;
    int error_number = 0;
    // Some year was refused; without employees, why (nothing was written)
    // and on which line (0: the input as a whole).
    bool rejected = false;
    std::string problem;
    std::size_t problem_line = 0;
    std::size_t employees_answered = 0;
    std::size_t employees_refused = 0;
};

YearOutcome RunYear(int in, int out, const YearSettings& settings);

// The bonus's answer: the tax; with explain, how it comes about; as JSON,
// one object.
enum class BonusForm { kTax, kExplain, kJson };
std::string BonusAnswer(law::Date paid, const law::BonusTax& bonus, BonusForm form);

}  // namespace cli
