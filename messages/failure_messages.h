#pragma once
// The words for the core's failures: the exception class each is reported as
// and its message, as the window's error box, taxcalc's ERR lines and its
// JSON errors show them (the error box adds the full stop).
//
//   {kInvalidSalary, "abc"} -> EConvertError "'abc' is not a valid floating point value"
//   {kSalaryOverflow, ""}   -> EOverflow "Floating point overflow"
//   {kInvalidBase, "1.5"}   -> EConvertError "'1.5' is not a valid integer value"
//   {kNetUnreachable, "1e308"} -> ERangeError "'1e308' is beyond the after-tax pay of any salary"

#include <string>
#include <string_view>

#include "calc/tax.h"

namespace messages {

std::string_view FailureClassName(calc::TaxFailure failure) noexcept;
std::string FailureMessage(const calc::FailureReport& report);

// Throws the failure as its exception class (EConvertError, EOverflow or
// ERangeError) with its message: for the window's handler, whose failures
// travel as exceptions to the application's error box.
[[noreturn]] void RaiseFailure(const calc::FailureReport& report);

}  // namespace messages
