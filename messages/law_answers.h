#pragma once
// How the answers of today's law are written: a month of cumulative
// withholding and the year's totals, and the choice of the bonus's
// taxation; written once here for taxcalc and the page's core.
//
// A month, as text (tab-separated, after its label) and as JSON members
// (after "month"), every amount with two decimals and a point:
//   2019-01  555.00  24945.00  30000.00  11500.00  18500.00  3  0.00  555.00  555.00
//   month    withheld take_home cumulative_income cumulative_deductions
//            cumulative_taxable rate_percent quick_deduction cumulative_tax withheld_to_date
// The totals are a month labelled "total": the year's withholding and
// take-home pay, and the last month's cumulative figures, which are the
// year's.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "law/bonus.h"
#include "law/withholding.h"
#include "law/year_lines.h"

namespace messages {

enum class AnswerForm { kText, kJson };

inline constexpr std::string_view kTotalLabel = "total";

// The month's figures: "\tW\t...\tWITHHELD-TO-DATE" as text, or
// ,"withheld":"...",...,"withheld_to_date":"..." as JSON.
void AppendMonthFigures(const law::WithholdingMonth& month, AnswerForm form, std::string& out);

// The totals as a month (see above).
law::WithholdingMonth TotalsAsMonth(const law::WithholdingMonth& last, const law::YearTotals& totals);

// The choice of the bonus's taxation. As text, one figure a line, its name
// first:
//   bonus       the bonus
//   bonus_tax   taxed on its own ("-" in a year without that choice)
//   wages_tax   the annual tax on the year's wages less 60000 and deductions
//   separately  wages_tax + bonus_tax ("-" likewise)
//   combined    the annual tax with the bonus added to the wages
//   cheaper     separately, combined or equal
//   edge        EDGE<TAB>AFTER-TAX, only when the bracket's edge below the
//               bonus would leave more after tax than the bonus does
// As JSON, one line {"bonus":{"amount":...,"bonus_tax":...,...,"edge":null}}.
void AppendBonusChoice(law::Fen bonus, const law::BonusChoice& choice, AnswerForm form, std::string& out);

// One person's tax year, answered as its lines come. The months' answers
// are kept until the year is complete (at most twelve), since one bad line
// refuses the whole year with "line N: ..." in taxcalc's words.
class YearAnswer {
public:
    // Every answer line starts with line_start: an employee's key and a tab
    // as text; as JSON the object's opening "{", with the employee's member
    // when there is one.
    YearAnswer(law::DeductionCount count, AnswerForm form, std::string line_start);

    // The next line, numbered as in the input, and what reading it
    // reported; a line with a problem refuses the year. with_key: the lines
    // start with an employee's key (for the problem's words).
    void Take(std::size_t line_number, const law::YearLine& line, law::LineReport report, bool with_key);

    bool Refused() const { return !problem_.empty(); }
    bool Started() const { return reader_.Started(); }
    const law::YearTotals& Totals() const { return reader_.Totals(); }
    // "line N: ..." once refused; for a year that never started, the words
    // for an input without months; otherwise empty.
    std::string Problem() const;

    // A started year's months and totals, and the bonus's choice when a
    // bonus is given.
    void AppendYear(std::string& out, std::optional<law::Fen> bonus = std::nullopt) const;

private:
    void AppendLine(const law::WithholdingMonth& month, std::string_view label, std::string& out) const;

    law::YearReader reader_;
    AnswerForm form_;
    std::string line_start_;
    std::string months_;
    law::WithholdingMonth last_;
    std::string problem_;
};

}  // namespace messages
