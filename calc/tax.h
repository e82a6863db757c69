#pragma once
// The monthly income tax on a salary.
//
// The taxable amount T is the salary less the base (the monthly deduction).
// The tax is progressive over nine brackets: each bracket taxes the part of T
// above its lower limit at its rate and adds the tax of all brackets below
// (its base amount), so the tax is continuous in T.
//
// Precision is part of the result. Every step runs in the 80-bit extended
// format and only two values are narrowed to double: the salary when it is
// read, and T; the tax is narrowed once at the end. The rates are the extended
// values nearest 0.05, 0.1, ... (not the nearest doubles), which can change
// the 15th digit: "4595.435" with base "3500" gives "84.5435", where double
// rates and steps would give "84.5435000000001".

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "calc/extended.h"

namespace calc {

#include "calc/schedule_rates.inc"

// The fields follow the schedule's columns rather than the tightest packing;
// there are nine brackets.
struct TaxBracket {  // NOLINT(clang-analyzer-optin.performance.Padding)
    // Inclusive: a taxable amount exactly on a limit belongs to the lower
    // bracket. The lower limit is the previous bracket's upper limit.
    double upper_limit;
    // The extended value nearest the decimal rate.
    Extended rate;
    // The tax at the lower limit.
    double base_amount;
};

// A schedule is a sequence of brackets in ascending order of their limits;
// the last one has no upper limit.
using TaxScheduleView = std::span<const TaxBracket>;

inline constexpr double kNoUpperLimit = std::numeric_limits<double>::infinity();

// Tested in order; the first bracket whose upper limit T does not exceed is
// the one. The first has no lower limit, so zero and negative T fall in it
// (a salary below the base gives a negative tax), the last no upper limit.
//
// The rates are the exact bit patterns of the extended values nearest the
// decimal rates, so no compiler's rounding of a decimal literal decides them.
inline constexpr std::array<TaxBracket, 9> TaxSchedule{{
    {500, kRate5Percent, 0},
    {2000, kRate10Percent, 25},
    {5000, kRate15Percent, 175},
    {20000, kRate20Percent, 625},
    {40000, kRate25Percent, 3625},
    {60000, kRate30Percent, 8625},
    {80000, kRate35Percent, 14625},
    {100000, kRate40Percent, 21625},
    {kNoUpperLimit, kRate45Percent, 29625},
}};

// The quantities of one calculation, for those who want to see how the tax
// came about.
struct TaxWorking {
    double salary;        // the salary as read, narrowed to double
    std::int32_t base;    // the base as read
    double taxable;       // T = salary - base, narrowed to double
    std::size_t bracket;  // index into the schedule the calculation used
    double tax;           // the tax, narrowed to double
};

// Why a calculation failed. The order is the order of the checks: only the
// first failure is reported, and the base text is not read at all when the
// salary fails.
enum class TaxFailure {
    kNone,
    kInvalidSalary,   // EConvertError "'<salary>' is not a valid floating point value"
    kSalaryOverflow,  // EOverflow "Floating point overflow"
    kInvalidBase,     // EConvertError "'<base>' is not a valid integer value"
    // Gross from net only: no salary in the double range reaches the net pay.
    kNetUnreachable,  // ERangeError "'<net>' is beyond the after-tax pay of any salary"
};

struct TaxOutcome {
    TaxFailure failure = TaxFailure::kNone;
    TaxWorking working{};  // meaningful only without a failure
};

// The bracket of a taxable amount: the first whose upper limit T does not
// exceed, and the last bracket for anything above every limit.
std::size_t BracketFor(double taxable, TaxScheduleView schedule = TaxSchedule) noexcept;

// The tax of a taxable amount by the given bracket, in extended precision,
// then narrowed to double.
double TaxForTaxable(double taxable, std::size_t bracket, TaxScheduleView schedule = TaxSchedule) noexcept;

// Steps 1 to 3 of the calculation: the salary read and stored as a double,
// the base read, and the first failure in that order.
struct TaxInputs {
    TaxFailure failure = TaxFailure::kNone;
    double salary = 0;  // meaningful only without a failure
    std::int32_t base = 0;
};
TaxInputs TryReadTaxInputs(std::string_view salary_text, std::string_view base_text) noexcept;

// The whole calculation without exceptions, for callers that handle many
// cases (the batch tool).
TaxOutcome TryWorkOutTax(std::string_view salary_text, std::string_view base_text,
                         TaxScheduleView schedule = TaxSchedule) noexcept;

// The calculation for a salary already held as a double (steps 4 to 6).
TaxWorking WorkOutTaxForSalary(double salary, std::int32_t base,
                               TaxScheduleView schedule = TaxSchedule) noexcept;

// As TryWorkOutTax, but throws the failure.
TaxWorking WorkOutTax(std::string_view salary_text, std::string_view base_text,
                      TaxScheduleView schedule = TaxSchedule);

// The tax text for a salary text and a base text: the one function the window
// and the tool call. Throws rtl::EConvertError or rtl::EOverflow.
std::string CalculateTax(std::string_view salary_text, std::string_view base_text);

// The exception class name and message a failure is reported with.
const char* TaxFailureClassName(TaxFailure failure) noexcept;
std::string TaxFailureMessage(TaxFailure failure, std::string_view salary_text, std::string_view base_text);

// Throws the exception of a failure (EConvertError, EOverflow or ERangeError).
[[noreturn]] void RaiseTaxFailure(TaxFailure failure, std::string_view salary_text,
                                  std::string_view base_text);

// --- Figures derived from a calculation ---------------------------------------
//
// Each is one more extended operation on the stored doubles, narrowed to
// double once, so that they agree digit for digit with what a user would get
// by doing the same step on the figures the window shows.

// The salary less the tax. Never overflows: the tax is at most 0.45 of the
// taxable amount plus a base amount.
double AfterTaxPay(const TaxWorking& working) noexcept;

// A rate as a percentage (0.15 -> 15).
double RatePercent(Extended rate) noexcept;

// The rate of the working's bracket, as a percentage.
double MarginalRatePercent(const TaxWorking& working, TaxScheduleView schedule = TaxSchedule) noexcept;

// The tax as a percentage of the salary, or nothing where there is none to
// show: for a zero salary, and where the quotient lies beyond the double range
// (a denormal salary against the default base: -50 on 1e-310 is -5e313 %).
std::optional<double> EffectiveRatePercent(const TaxWorking& working) noexcept;

}  // namespace calc
