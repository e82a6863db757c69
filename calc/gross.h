#pragma once
// Gross from net: the salary that yields an agreed after-tax pay.
//
// The answer is the smallest salary in whole cents whose after-tax pay, as
// shown (the salary less the tax the window shows for it, see AfterTaxPay),
// is at least the net pay read exactly from its text, every digit counted.
// The search runs on the exact calculation, not on an inverted formula: the
// shown after-tax pay grows with the salary, so the first salary that
// reaches the net pay is well defined, and the one a cent below it falls
// short. (From salaries of about 10^13 on, the tax is shown without its
// cents and the pay can step back by a fraction; there the search still
// ends on a salary that reaches the net pay with the cent below short.)
//
//   GrossForNet("4525", "1000")   -> 5000       (after-tax pay exactly 4525)
//   GrossForNet("4525.01", "1000") -> 5000.02   (5000.01 gives 4525.0085)
//   GrossForNet("0", "1000")      -> -52.63     (below the base the tax is negative)
//   GrossForNet("-100", "1000")   -> -157.89
//
// Salaries are counted in cents while the count fits comfortably in 64 bits
// (up to 46116860184273879.03 either way); beyond that every double is a
// whole number, and the candidates are the doubles themselves, written out
// in full. Either way the salary text reads back as the salary searched.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "calc/number_format.h"
#include "calc/tax.h"

namespace calc {

struct GrossOutcome {
    FailureReport failure;  // the net text stands where a salary text would
    TaxWorking working{};   // the calculation for the salary found
    // The salary in whole cents, when the answer lies within the cents; a
    // whole double beyond them otherwise (working.salary).
    std::optional<std::int64_t> cents;
};

GrossOutcome GrossForNet(std::string_view net_text, std::string_view base_text, NumberFormat format,
                         TaxScheduleView schedule = TaxSchedule);

// The salary found, exactly: "5000", "5000.5", "-0.05", or every digit of a
// whole double beyond the cents. It reads back as the salary searched.
std::string FoundSalaryText(const GrossOutcome& outcome, NumberFormat format);

}  // namespace calc
