#pragma once
// Years of cumulative withholding read line by line, as taxcalc year, the
// page's core and the year window read them, and answered in one form:
// text (tab-separated) or JSON Lines (answers/law_answers.h).
//
// One person's year (no keys): the months are kept until the input ends
// (at most twelve), since one bad line refuses the whole year; then the
// months, the totals and, given a bonus, the choice of its taxation.
//
// A payroll (each line begins with an employee's key): employees' lines may
// come in any order (a payroll sorted by month interleaves them), each
// employee's months in order. Each month line is answered as it is read,
// after its key; a line that cannot be used refuses that employee's year
// with one error line where it is met, and the employee's later lines are
// passed over. At the end, each answered employee's totals follow, in the
// order the employees first appeared. What is kept is each employee's
// running totals, so memory grows with the employees, not the lines.
//
//   text:  KEY<TAB>2019-01<TAB>...        KEY<TAB>ERR<TAB>line N: PROBLEM
//   JSON:  {"employee":KEY,"month":"2019-01",...}
//          {"employee":KEY,"line":N,"error":{"class":"EInputLine","message":PROBLEM}}
// In JSON a key is Unicode: a key of a GBK file is written as its
// characters, and one in no encoding known is refused, since JSON cannot
// keep other bytes apart; the text form keeps keys byte for byte (escaped
// as messages/escape.h escapes, by the key's characters).

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "answers/law_answers.h"
#include "answers/law_messages.h"
#include "input/cells.h"
#include "input/payroll.h"
#include "law/money.h"
#include "law/withholding.h"
#include "law/year_lines.h"

namespace answers {

struct YearRunSettings {
    bool employees = false;
    AnswerForm form = AnswerForm::kText;
    law::DeductionCount count = law::DeductionCount::kFromFirstMonth;
    std::optional<law::Fen> bonus;           // one person's year only
    Language language = Language::kEnglish;  // of the problems' words
    // One person's year from the take-home pay wanted each month: each
    // line's SALARY is that pay, and each month is answered for the
    // smallest salary leaving it, written first.
    bool take_home = false;
    // With take_home: each month's social insurance and housing fund follow
    // the salary found, added to the line's SPECIAL.
    std::optional<law::ContributionPlan> contributions;
    // Several files are read as one payroll: a problem names its file.
    bool name_files = false;
};

class YearRun {
public:
    explicit YearRun(YearRunSettings settings);
    // The person's reader points into the settings: a run stays where it is made.
    YearRun(const YearRun&) = delete;
    YearRun& operator=(const YearRun&) = delete;

    // The next line of the input, numbered from 1, without its newline;
    // too_long: only the beginning of a line longer than
    // law::kMaxYearLineLength. Answers are appended to out.
    void Line(std::size_t number, std::string_view text, bool too_long, std::string& out);
    // The lines of another file of the same payroll follow (one export a
    // month, read as one): a problem names its line in that file, with the
    // file's name where there are several.
    void NextFile(std::string name);

    // The next row of a spreadsheet's sheet, numbered from 1, as cells.
    void Row(std::size_t number, const std::vector<input::Cell>& cells, std::string& out);

    // The input has ended: the totals (a payroll), or one person's whole
    // answer unless the year was refused.
    void End(std::string& out);
    // The same a part at a time, for a payroll of many employees: appends
    // totals until out holds at least bytes, and says whether all are
    // written (then End is done).
    bool EndPart(std::string& out, std::size_t bytes);

    // One person's year: whether it was refused (or held no month), and why:
    // the problem and the line it was met on (0 for none).
    bool Refused() const { return !problem_.empty(); }
    const std::string& Problem() const { return problem_; }
    std::size_t ProblemLine() const { return problem_line_; }
    const std::string& ProblemFile() const { return problem_file_; }
    // One person's year answered: its totals.
    const law::YearTotals& PersonTotals() const { return person_.Totals(); }

    // A payroll: how many employees' years were answered and refused.
    std::size_t EmployeesAnswered() const { return answered_; }
    std::size_t EmployeesRefused() const { return refused_; }
    // The CSV's first column of figures: after the key (a payroll's) and
    // the month.
    std::size_t CsvFirstFigureColumn() const noexcept { return settings_.employees ? 2 : 1; }
    // Whether the CSV's header is in Chinese (the input header's language).
    bool CsvInChinese() const noexcept { return csv_chinese_; }

    // The header's columns passed over, named once.
    const std::vector<std::string>& IgnoredColumns() const { return reader_.Ignored(); }

private:
    struct Employee {
        std::string key;
        std::size_t index;  // its place among the employees
        law::YearReader reader;
        bool refused = false;
    };
    // The employees by key: open addressing over a power of two of slots,
    // each a key's hash and its employee, at most half of them used. A
    // payroll sorted by month looks an employee up on every line, and a
    // slot is one memory access where a node-based map takes three.
    class KeyIndex {
    public:
        Employee* Find(std::string_view key, std::size_t hash) const noexcept;
        void Add(Employee* employee, std::size_t hash);

    private:
        struct Slot {
            std::size_t hash = 0;
            Employee* employee = nullptr;
        };
        std::vector<Slot> slots_;
        std::size_t used_ = 0;
    };

    void Accept(std::size_t number, const input::PayrollRow& row, const law::LineReport& report,
                std::string& out);
    void PersonLine(std::size_t number, const input::PayrollRow& row, law::LineReport report);
    void PayrollLine(std::size_t number, const input::PayrollRow& row, const law::LineReport& report,
                     std::string& out);
    // How an employee's deduction is counted: the row's own setting, else
    // the file's.
    law::DeductionCount CountOf(const input::RowSettings& own) const noexcept;
    // The settings' contributions that follow the salary, where asked.
    const law::ContributionPlan* Plan() const noexcept;
    void AppendMonth(std::string_view key, const law::WithholdingMonth& month, std::string_view label,
                     std::string& out);
    static void AppendKey(std::string_view key, std::string& out);
    static void AppendJsonKey(std::string_view key, std::string& out);
    // The CSV's header before its first row, in the input header's
    // language; a CSV cell of our own text.
    void StartCsv(std::string& out);
    static void AppendCsvCell(std::string_view text, std::string& out);
    void AppendSummary(std::string& out) const;
    void AppendRefusal(std::string_view key, std::size_t number, const std::string& problem,
                       std::string& out);

    YearRunSettings settings_;
    input::PayrollReader reader_;
    std::vector<input::Cell> cells_;
    law::WithholdingMonth month_;  // the month a payroll's line is answered with
    std::string file_;             // the file read, named in problems when there are several
    std::size_t files_ = 0;
    bool header_refused_ = false;  // the file's rows cannot be read
    bool csv_started_ = false;
    bool csv_chinese_ = false;
    // One person's year.
    law::YearReader person_;
    std::string months_;
    std::string problem_;
    std::size_t problem_line_ = 0;
    std::string problem_file_;
    // A payroll: the employees in the order they appeared, found by key.
    // The employees by their keys (a map keeps each where it is), and in
    // the order they appeared.
    // The employees in the order they appeared (a deque keeps each where it
    // is), found by their keys.
    std::deque<Employee> employees_;
    KeyIndex by_key_;
    std::size_t last_ = 0;   // the employee of the line before, by its place
    std::size_t ended_ = 0;  // the employees whose totals are written
    std::size_t answered_ = 0;
    std::size_t refused_ = 0;
};

}  // namespace answers
