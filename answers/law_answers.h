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

#include <optional>
#include <string>
#include <string_view>

#include "law/bonus.h"
#include "law/withholding.h"

namespace answers {

// Text: tab-separated lines; JSON: one object a line; CSV: a table for a
// spreadsheet (a payroll's answers, comma-separated, UTF-8 with a mark).
enum class AnswerForm { kText, kJson, kCsv };

inline constexpr std::string_view kTotalLabel = "total";

// The month's figures: "\tW\t...\tWITHHELD-TO-DATE" as text, or
// ,"withheld":"...",...,"withheld_to_date":"..." as JSON.
// with_salary: the month's salary first (found for a take-home pay).
void AppendMonthFigures(const law::WithholdingMonth& month, AnswerForm form, std::string& out,
                        bool with_salary = false);

// The same as text into a buffer of at least kMonthFiguresChars, each
// figure after separator; returns the end.
inline constexpr std::size_t kMonthFiguresChars = 11 * (1 + law::kYuanChars);
char* PutMonthFigures(const law::WithholdingMonth& month, char separator, bool with_salary,
                      char* to) noexcept;

// The totals as a month (see above).
law::WithholdingMonth TotalsAsMonth(const law::YearTotals& totals);

// The class of a refused line or input in JSON errors.
inline constexpr std::string_view kInputLineClass = "EInputLine";
// A file that cannot be read as lines at all (binary, a damaged spreadsheet).
inline constexpr std::string_view kInputFileClass = "EInputFile";

// The cheaper way of taxing the bonus (law::CheaperWay) by name:
// separately, combined or equal.
std::string_view CheaperName(law::Cheaper way);

// The choice of the bonus's taxation. As text, one figure a line, its name
// first:
//   bonus       the bonus
//   bonus_tax   taxed on its own ("-" in a year without that choice)
//   wages_tax   the annual tax on the year's wages less the basic deduction
//               for twelve months and the deductions
//   separately  wages_tax + bonus_tax ("-" likewise)
//   combined    the annual tax with the bonus added to the wages
//   cheaper     separately, combined or equal
//   after_tax   the bonus less the tax it costs the cheaper way
//   saving      what the cheaper way saves over the other ("-" likewise)
//   take_home_with_bonus
//               the year's take-home pay and the bonus after tax
//   edge        EDGE<TAB>AFTER-TAX, only when the bracket's edge below the
//               bonus would leave more after tax than the bonus does
// As JSON, one line {"bonus":{"amount":...,"bonus_tax":...,...,"edge":null}}.
// The JSON object alone: {"amount":...,"bonus_tax":...,...,"edge":null}.
std::string BonusChoiceJson(law::Fen bonus, const law::BonusChoice& choice, law::Fen year_take_home);
void AppendBonusChoice(law::Fen bonus, const law::BonusChoice& choice, law::Fen year_take_home,
                       AnswerForm form, std::string& out);

}  // namespace answers
