#pragma once
// How a tax came about, for `taxcalc --explain`: one labelled line per
// figure, every figure written by the same writer as the result, so the tax
// line is exactly what the window shows.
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

#include <string>
#include <string_view>

#include "calc/tax.h"

namespace cli {

// What the effective-rate line says where there is no rate to show.
inline constexpr std::string_view kNoEffectiveRateForZero = "none (the salary is zero)";
inline constexpr std::string_view kEffectiveRateOutOfRange = "beyond the range of a double";

std::string ExplainTax(const calc::TaxWorking& working);

}  // namespace cli
