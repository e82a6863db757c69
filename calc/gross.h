#pragma once
// Gross from net: the salary that yields an agreed after-tax pay.
//
// The answer is the smallest salary in whole cents whose after-tax pay (the
// salary less the tax the window shows for it) is at least the net pay. The
// search runs on the exact calculation, not on an inverted formula: the
// after-tax pay grows with the salary (by at least 55 % of each step), so the
// first salary that reaches the net pay is well defined, and the one a cent
// below it falls short.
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

#include <string>
#include <string_view>

#include "calc/tax.h"

namespace calc {

struct GrossOutcome {
    TaxFailure failure = TaxFailure::kNone;  // the net text stands in for the salary text
    TaxWorking working{};                    // the calculation for the salary found
    std::string salary_text;                 // the salary, exactly, in the current separator
};

GrossOutcome TryGrossForNet(std::string_view net_text, std::string_view base_text,
                            TaxScheduleView schedule = TaxSchedule);

// As TryGrossForNet; throws EConvertError, EOverflow or ERangeError.
GrossOutcome GrossForNet(std::string_view net_text, std::string_view base_text,
                         TaxScheduleView schedule = TaxSchedule);

}  // namespace calc
