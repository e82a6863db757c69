#pragma once
// taxcalc's modes of today's law: the tables by date (--schedules, --on), a
// year of cumulative withholding (--year) and the annual bonus (--bonus).
// Money is written with two decimals and a point, whatever the locale.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/batch.h"
#include "law/bonus.h"
#include "law/business.h"
#include "law/date.h"
#include "law/incomes.h"
#include "law/lump_sums.h"
#include "law/monthly.h"
#include "law/payments.h"
#include "law/settlement.h"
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
    bool take_home = false;  // SALARY is the take-home pay wanted
    law::DeductionCount count = law::DeductionCount::kFromFirstMonth;
    std::optional<law::Fen> bonus;
    // After one person's year, its settlement (answers/settlement_answer.h)
    // from the year's wages, deductions and withholding.
    bool settle = false;
    // The year's payments for the settlement, each withheld on when paid.
    law::YearPayments payments;
    // A spreadsheet's sheet by name; empty for the first.
    std::string sheet;
    // The answers as a table: CSV on standard output, or an .xlsx file
    // there (a path; nothing goes to standard output).
    bool csv = false;
    std::string xlsx;
    // The language of the lines' problems.
    bool chinese = false;
};

// A file of the year's lines (or standard input), open.
struct YearInput {
    int fd = 0;
    std::string name;
};

struct YearOutcome {
    // kRead, kWrite: errno in error_number, failed_file the stream;
    // kFile: a file that cannot be read as lines, why in file_problem.
    enum class Failure { kNone, kRead, kWrite, kFile };  // kFile also: the .xlsx not written
    Failure failure = Failure::kNone;
    int error_number = 0;
    std::string failed_file;
    std::string file_problem;
    // Some year was refused; without employees, why (nothing was written)
    // and on which line (0: the input as a whole).
    bool rejected = false;
    std::string problem;
    std::size_t problem_line = 0;
    std::string problem_file;  // with several files
    std::size_t employees_answered = 0;
    std::size_t employees_refused = 0;
    std::vector<std::string> ignored_columns;  // a header's columns passed over
};

// The files one after another as one year or one payroll (a month's export
// each, say), each sniffed first: text in UTF-8 or GBK with LF, CRLF or CR
// line ends, UTF-16 with its mark, or a spreadsheet's .xlsx or .ods.
YearOutcome RunYear(std::span<const YearInput> inputs, int out, const YearSettings& settings);

// The bonus's answer: the tax; with explain, how it comes about; as JSON,
// one object.
enum class BonusForm { kTax, kExplain, kJson };
std::string BonusAnswer(law::Date paid, const law::BonusTax& bonus, BonusForm form);

// The forms of a single answer of the law.
enum class MonthForm { kResult, kExplain, kJson };

// The tax withheld on a payment for services, an article or a royalty:
// the tax; with explain, how it comes about; as JSON, one object.
std::string PaymentAnswer(law::Date paid, const law::PaymentTax& payment, MonthForm form);

// The tax on a payment taxed on its own by the annual table, likewise.
std::string LumpSumAnswer(law::Date paid, const law::LumpSumTax& tax, MonthForm form);

// The tax on a classified income (interest, a dividend, rent, a transfer,
// incidental income), likewise.
std::string IncomeAnswer(law::Date paid, const law::IncomeTax& income, MonthForm form);

// The tax on a year's business income: the tax payable; with explain, the
// table's bracket, the tax, the halving's reduction; as JSON, one object.
std::string BusinessAnswer(const law::BusinessTax& business, MonthForm form);

// A month's wages under the table in force on a date, by the law: in fen,
// read and written with a point (law/monthly.h).
struct LawMonthSettings {
    law::Date on;
    const law::LawTable* table = nullptr;
    bool gross = false;    // the first text is a pay after tax; the answer the salary
    bool bracket = false;  // batch answers carry the bracket (1 for the first)
    bool json = false;
};

// One case from its texts: SALARY (or NET) and the deduction, the table's
// when base is absent. On failure, its class and message (naming the
// field: "SALARY 'abc' is not an amount in yuan ...").
struct LawMonthCase {
    std::optional<law::MonthlyTax> month;
    std::string failure_class;
    std::string message;
};
LawMonthCase WorkOutLawMonth(std::string_view first, std::optional<std::string_view> base,
                             const LawMonthSettings& settings);

// The answer of one case: the tax (or the salary found) with two decimals;
// with explain, how it comes about; as JSON, one object. With a newline.
std::string LawMonthAnswer(const law::MonthlyTax& month, const LawMonthSettings& settings, MonthForm form);

// Batch mode by the law: lines SALARY<TAB>BASE or SALARY (NET with gross),
// answered OK<TAB>RESULT[<TAB>BRACKET] or ERR<TAB>CLASS<TAB>MESSAGE, or one
// JSON object a line; as the window's batch mode, a line at a time.
BatchOutcome RunLawBatch(int in, int out, const LawMonthSettings& settings);

}  // namespace cli
