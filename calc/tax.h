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
#include <string>
#include <string_view>

namespace calc {

struct TaxBracket {
    // Inclusive: a taxable amount exactly on a limit belongs to the lower
    // bracket. The lower limit is the previous bracket's upper limit.
    double upper_limit;
    // The extended value nearest the decimal rate.
    long double rate;
    // The tax at the lower limit.
    double base_amount;
};

inline constexpr double kNoUpperLimit = std::numeric_limits<double>::infinity();

// Tested in order; the first bracket whose upper limit T does not exceed is
// the one. The first has no lower limit, so zero and negative T fall in it
// (a salary below the base gives a negative tax), the last no upper limit.
inline constexpr std::array<TaxBracket, 9> TaxSchedule{{
    {500, 0.05L, 0},
    {2000, 0.1L, 25},
    {5000, 0.15L, 175},
    {20000, 0.2L, 625},
    {40000, 0.25L, 3625},
    {60000, 0.3L, 8625},
    {80000, 0.35L, 14625},
    {100000, 0.4L, 21625},
    {kNoUpperLimit, 0.45L, 29625},
}};

// The quantities of one calculation, for those who want to see how the tax
// came about.
struct TaxWorking {
    double salary;        // the salary as read, narrowed to double
    std::int32_t base;    // the base as read
    double taxable;       // T = salary - base, narrowed to double
    std::size_t bracket;  // index into TaxSchedule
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
};

struct TaxOutcome {
    TaxFailure failure = TaxFailure::kNone;
    TaxWorking working{};  // meaningful only without a failure
};

// The whole calculation without exceptions, for callers that handle many
// cases (the batch tool).
TaxOutcome EvaluateTax(std::string_view salary_text, std::string_view base_text) noexcept;

// The exception class name and message a failure is reported with.
const char* TaxFailureClassName(TaxFailure failure) noexcept;
std::string TaxFailureMessage(TaxFailure failure, std::string_view salary_text, std::string_view base_text);

// Throws the exception of a failure (EConvertError or EOverflow).
[[noreturn]] void RaiseTaxFailure(TaxFailure failure, std::string_view salary_text,
                                  std::string_view base_text);

// As EvaluateTax, but throws the failure.
TaxWorking WorkOutTax(std::string_view salary_text, std::string_view base_text);

// The tax text for a salary text and a base text: the one function the window
// and the tool call. Throws rtl::EConvertError or rtl::EOverflow.
std::string CalculateTax(std::string_view salary_text, std::string_view base_text);

// The tax of a taxable amount, by its bracket, in extended precision, then
// narrowed to double.
double TaxForTaxable(double taxable, std::size_t bracket) noexcept;
std::size_t BracketFor(double taxable) noexcept;

}  // namespace calc
