#pragma once
// A year of wages, one line a month: what a line holds once it is read
// (input/ reads files as spreadsheets write them), the problems a line can
// have, and the reader that checks the months' order and works each month
// out.
//
//   YYYY-MM SALARY [SPECIAL [ADDITIONAL [OTHER]]]
//   [KEY] with a payroll of several employees, before the month
//
// The months are of one year from the first year of cumulative withholding
// on, consecutive, each once; the first line's month is the first month of
// wages, unless the month of hire says otherwise.
//
// Problems are reported as data, the field's text included; the words are
// the caller's (answers/law_messages.h).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "law/date.h"
#include "law/money.h"
#include "law/tables.h"
#include "law/withholding.h"

namespace law {

// A longer line is refused (kTooLong) by whoever reads the lines, without
// keeping more of it: a month needs a few dozen bytes, a payroll's row with
// its header's columns a few hundred.
inline constexpr std::size_t kMaxYearLineLength = 4096;

enum class YearField {
    kKey,
    kMonth,
    kSalary,
    kSpecial,
    kAdditional,
    kOther,
    // An employee's own settings, in columns of a payroll with a header.
    kHired,
    kLowEarner,
    kFromJanuary,
    kNonResident,
    kCarried,  // a figure of the year carried in
};

enum class LineProblem {
    kNone,
    kTooFewFields,
    kTooManyFields,
    kBadQuote,     // text: a quoted cell not closed, or text after its closing quote
    kBlankInCell,  // text: a cell of a comma-separated line holds a blank
    kEmptyKey,
    kKeyNotUtf8,           // for an answer that can hold only UTF-8 (JSON)
    kBadMonth,             // text: not YYYY-MM
    kBadAmount,            // field, text, amount_problem
    kBeforeCumulative,     // month: before the first cumulative table
    kOtherYear,            // month, previous: not the first line's year
    kRepeated,             // month
    kOutOfOrder,           // month, previous
    kMissingMonth,         // month, previous: previous + 1 is missing
    kFromJanuaryTooEarly,  // month: the count from January is not yet law
    kLowEarnerTooEarly,    // month: the low earners' rule is not yet law
    kTooLong,
    kNoMonths,        // the input holds no month at all
    kNoSalaryLeaves,  // month, text: no salary leaves the take-home pay wanted
    // A header row: a column the lines need has no name I know (field: the
    // column; text: the names not known).
    kMissingColumn,
    kKeyColumnWithoutEmployees,  // text: the key's column name
    kBadFlag,                    // field, text: not yes or no
    kBadHired,                   // text: not a month
    kNonResident,                // a non-resident's wages are taxed month by month
    // The low earners' rule needs the whole year before with the same
    // employer: month, the first line's; since, the month of hire if given.
    kLowEarnerNotWholeYear,
    kBeforeHire,        // month: wages before the month of hire (since)
    kHiredEarlier,      // month: the first wages come after the month of hire (since)
    kCarriedInJanuary,  // month: figures carried into January, the year's first month
};

struct LineReport {
    LineProblem problem = LineProblem::kNone;
    YearField field = YearField::kMonth;
    AmountProblem amount_problem = AmountProblem::kNone;
    std::string_view text;  // the field's text, a view of the line
    Date month;
    Date previous;
    // With kFromJanuaryTooEarly, kLowEarnerTooEarly and kBeforeCumulative:
    // the date the rule began; with the hire's problems, the month of hire.
    Date since;

    explicit operator bool() const noexcept { return problem != LineProblem::kNone; }
};

struct YearLine {
    std::string key;  // with keys only, unquoted
    Date month;
    MonthWages wages;
    // With an employee's first line: the year to the month before, carried
    // from the last payroll run; the months before need not be there.
    std::optional<CarriedYear> carried;
};

// One person's year, line by line: checks the order of the months and works
// out each month.
class YearReader {
public:
    // take_home: each line's SALARY is the take-home pay wanted, and the
    // month is answered for the smallest salary that leaves it.
    // hired: the month of hire, where the payroll gives it: the months
    // from it (or from January, for one hired before the year) must all be
    // there.
    // plan: with take_home, each month's contributions follow the salary
    // found (added to the line's special); kept by the caller.
    explicit YearReader(DeductionCount count, bool take_home = false,
                        std::optional<Date> hired = std::nullopt,
                        const ContributionPlan* plan = nullptr) noexcept
        : count_(count), take_home_(take_home), hired_(hired), plan_(plan) {}

    // The month's withholding, or the problem with the line.
    LineReport Accept(const YearLine& line, WithholdingMonth& out) noexcept;

    bool Started() const noexcept { return year_.has_value(); }
    const YearTotals& Totals() const noexcept { return year_->Totals(); }

private:
    DeductionCount count_;
    bool take_home_;
    std::optional<Date> hired_;
    const ContributionPlan* plan_;
    std::optional<TaxYear> year_;
    Date previous_;
};

}  // namespace law
