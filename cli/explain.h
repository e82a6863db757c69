#pragma once
// How a tax came about, for `taxcalc --explain`: one labelled line per
// figure, every figure written by the same writer as the result, so the tax
// line is exactly what the window shows. The same figures, as JSON, for
// `--json`; and the schedule itself, for `--schedule`.
//
//   salary:          5000
//   base:            1000
//   taxable amount:  4000
//   bracket:         3 of 9, 2000 < T <= 5000, rate 15%
//   base amount:     175
//   tax:             475
//   after-tax pay:   4525
//   marginal rate:   15%
//   effective rate:  9.5%

#include <optional>
#include <string>
#include <string_view>

#include "calc/tax.h"

namespace cli {

// What the effective-rate line says where there is no rate to show.
inline constexpr std::string_view kNoEffectiveRateForZero = "none (the salary is zero)";
inline constexpr std::string_view kEffectiveRateOutOfRange = "beyond the range of a double";

// The figures of one calculation as texts. Rates are percentages without the
// "%"; a limit or rate that does not exist is nothing.
struct Figures {
    std::string salary;
    std::string base;
    std::string taxable;
    std::size_t bracket;  // 1 to the number of brackets
    std::optional<std::string> lower_limit;
    std::optional<std::string> upper_limit;
    std::string rate;
    std::string base_amount;
    std::string tax;
    std::string after_tax_pay;
    std::string marginal_rate;
    std::optional<std::string> effective_rate;
};

// The salary text, when given, replaces the writer's text of the salary (a
// salary found from a net pay is shown with every digit).
Figures FiguresOf(const calc::TaxWorking& working,
                  std::optional<std::string_view> salary_text = std::nullopt);

std::string ExplainTax(const calc::TaxWorking& working,
                       std::optional<std::string_view> salary_text = std::nullopt);

// One JSON object on one line (no newline), every figure a string:
// {"salary":"5000","base":"1000","taxable_amount":"4000","bracket":"3",
//  "lower_limit":"2000","upper_limit":"5000","rate_percent":"15",
//  "base_amount":"175","tax":"475","after_tax_pay":"4525",
//  "marginal_rate_percent":"15","effective_rate_percent":"9.5"}
// A missing limit or effective rate is null. Bytes that are not UTF-8 are
// replaced by U+FFFD; control characters are escaped.
std::string ExplainTaxJson(const calc::TaxWorking& working,
                           std::optional<std::string_view> salary_text = std::nullopt);

// {"error":{"class":"EConvertError","message":"..."}}
std::string ErrorJson(std::string_view class_name, std::string_view message);

// The schedule as a table with a header line, one bracket a line.
std::string ScheduleTable();
// {"brackets":[{"bracket":"1","lower_limit":null,"upper_limit":"500",
//  "rate_percent":"5","base_amount":"0"}, ...]}
std::string ScheduleJson();

}  // namespace cli
