#pragma once
// How a tax came about, for `taxcalc --explain`: one labelled line per
// figure, every figure written by the same writer as the result, so the tax
// line is exactly what the window shows. The same figures, as JSON, for
// `--json`; and the schedule itself, for `--schedule`.
//
//   salary:           5000
//   base:             1000
//   taxable amount:   4000
//   bracket:          3 of 9, 2000 < T <= 5000, rate 15%
//   base amount:      175
//   tax:              475
//   after-tax pay:    4525
//   marginal rate:    15%
//   effective rate:   9.5%
//
// Every figure comes from the calculation and its schedule: limits, rates
// and base amounts are the schedule's, whichever schedule it was.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/number_format.h"
#include "calc/tax.h"

namespace cli {

// The figures of an explanation, in the order they are shown.
enum Figure : std::size_t {
    kSalary,
    kBase,
    kTaxableAmount,
    kBracket,
    kLowerLimit,
    kUpperLimit,
    kRatePercent,
    kBaseAmount,
    kTax,
    kAfterTaxPay,
    kMarginalRatePercent,
    kEffectiveRatePercent,
    kFigureCount
};

// Each figure once: its JSON key and its label in the plain explanation
// (empty where the figure is shown within another line: the limits and the
// rate are part of the bracket's line).
struct FigureRow {
    std::string_view key;
    std::string_view label;
};
// The keys a bracket has in JSON, in an explanation and in a schedule file
// (cli/schedule_file.h) alike.
inline constexpr std::string_view kBracketsKey = "brackets";
inline constexpr std::string_view kBracketKey = "bracket";
inline constexpr std::string_view kLowerLimitKey = "lower_limit";
inline constexpr std::string_view kUpperLimitKey = "upper_limit";
inline constexpr std::string_view kRatePercentKey = "rate_percent";
inline constexpr std::string_view kBaseAmountKey = "base_amount";

inline constexpr std::array<FigureRow, kFigureCount> kFigureRows{{
    {"salary", "salary:"},
    {"base", "base:"},
    {"taxable_amount", "taxable amount:"},
    {kBracketKey, "bracket:"},
    {kLowerLimitKey, ""},
    {kUpperLimitKey, ""},
    {kRatePercentKey, ""},
    {kBaseAmountKey, "base amount:"},
    {"tax", "tax:"},
    {"after_tax_pay", "after-tax pay:"},
    {"marginal_rate_percent", "marginal rate:"},
    {"effective_rate_percent", "effective rate:"},
}};

// What the effective-rate line says where there is no rate to show.
inline constexpr std::string_view kNoEffectiveRateForZero = "none (the salary is zero)";
inline constexpr std::string_view kEffectiveRateOutOfRange = "beyond the range of a double";

// A bracket's figures as texts (a limit that does not exist is nothing);
// rates are percentages without the "%".
struct BracketTexts {
    std::optional<std::string> lower_limit;
    std::optional<std::string> upper_limit;
    std::string rate_percent;
    std::string base_amount;
};
BracketTexts BracketTextsOf(calc::TaxScheduleView schedule, std::size_t bracket, calc::NumberFormat format);

// The figures of one calculation as texts; a figure that does not exist
// (a missing limit, no effective rate) is absent. The texts are views: of
// figures written into the explanation's own room, of the explainer's
// bracket texts, or of a salary text the caller keeps; so an explanation is
// filled again and again without allocating, and is not copied.
struct Explanation {
    Explanation() = default;
    Explanation(const Explanation&) = delete;
    Explanation& operator=(const Explanation&) = delete;

    std::array<std::string_view, kFigureCount> text;
    std::array<bool, kFigureCount> present{};
    std::size_t bracket_count = 0;
    bool salary_is_zero = false;

    // Room for the figures written for this calculation.
    std::array<std::array<char, 32>, kFigureCount> room;
    // The bracket's texts when its schedule is not the explainer's own.
    BracketTexts other_bracket;
};

// Explains calculations with one schedule in one number format. Each
// bracket's texts are written once, up front.
class Explainer {
public:
    Explainer(calc::TaxScheduleView schedule, calc::NumberFormat format);

    // The salary text, when given, replaces the writer's text of the salary
    // (a salary found from a net pay is shown with every digit).
    void Explain(const calc::TaxWorking& working, std::optional<std::string_view> salary_text,
                 Explanation& out) const;

    calc::NumberFormat Format() const noexcept { return format_; }

private:
    calc::TaxScheduleView schedule_;
    calc::NumberFormat format_;
    std::vector<BracketTexts> brackets_;
};

// A line of a plain explanation: the label, blanks to the column where the
// values begin, the value ("tax:              475").
std::string LabelledLine(std::string_view label, std::string_view value);

// The plain explanation, one labelled line per figure.
std::string PlainExplanation(const Explanation& explanation);

// One JSON object on one line (no newline), every figure a string, a missing
// one null:
// {"salary":"5000","base":"1000","taxable_amount":"4000","bracket":"3",
//  "lower_limit":"2000","upper_limit":"5000","rate_percent":"15",
//  "base_amount":"175","tax":"475","after_tax_pay":"4525",
//  "marginal_rate_percent":"15","effective_rate_percent":"9.5"}
// The figures are digits, signs, points and exponents that need no escaping
// (with the point as the separator, as JSON is always written).
void AppendJsonExplanation(const Explanation& explanation, std::string& out);

// {"error":{"class":"EConvertError","message":"..."}}. The message echoes
// input: bytes that are not UTF-8 become U+FFFD, control characters are
// escaped.
void AppendJsonError(std::string_view class_name, std::string_view message, std::string& out);

// The schedule as a table with a header line, one bracket a line.
std::string ScheduleTable(calc::TaxScheduleView schedule, calc::NumberFormat format);
// {"brackets":[{"bracket":"1","lower_limit":null,"upper_limit":"500",
//  "rate_percent":"5","base_amount":"0"}, ...]}: also a schedule file that
// --schedule-file reads back.
std::string ScheduleJson(calc::TaxScheduleView schedule);

}  // namespace cli
