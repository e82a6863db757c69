#pragma once
// The monthly income tax on a salary.
//
// The taxable amount T is the salary less the base (the monthly deduction).
// The tax is progressive over the brackets of a schedule: each bracket taxes
// the part of T above its lower limit at its rate and adds the tax of all
// brackets below (its base amount), so the tax is continuous in T.
//
// Precision is part of the result. Every step runs in the 80-bit extended
// format and only two values are narrowed to double: the salary when it is
// read, and T; the tax is narrowed once at the end. The rates are the extended
// values nearest 0.05, 0.1, ... (not the nearest doubles), which can change
// the 15th digit: "4595.435" with base "3500" gives "84.5435", where double
// rates and steps would give "84.5435000000001".
//
// Everything here is a pure function of its arguments: the number format and
// the schedule come in as values, and a failure comes back as data (which
// check failed, and on which text); the words for the user are the caller's.

#include <array>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string_view>

#include "calc/extended.h"
#include "calc/number_format.h"
#include "calc/number_text.h"

namespace calc {

#include "calc/schedule_rates.inc"

// The fields follow the schedule's columns rather than the tightest packing.
struct TaxBracket {  // NOLINT(clang-analyzer-optin.performance.Padding)
    // Inclusive: a taxable amount exactly on a limit belongs to the lower
    // bracket. The lower limit is the previous bracket's upper limit.
    double upper_limit;
    // The extended value nearest the decimal rate.
    Extended rate;
    // The tax at the lower limit; the first bracket has none and taxes T
    // from zero.
    Extended base_amount;
};

inline constexpr double kNoUpperLimit = std::numeric_limits<double>::infinity();

// A schedule: brackets in ascending order of their limits, the last one
// without an upper limit. A view of brackets someone else keeps, cheap to
// copy and pass along with every calculation.
class TaxScheduleView {
public:
    // Implicit, as a span is: any contiguous brackets (an array, a vector,
    // a span) are a schedule.
    template <typename Brackets>
    requires std::convertible_to<const Brackets&, std::span<const TaxBracket>>
    constexpr TaxScheduleView(const Brackets& brackets) noexcept  // NOLINT(google-explicit-constructor)
        : brackets_(brackets) {}

    constexpr std::size_t size() const noexcept { return brackets_.size(); }
    constexpr const TaxBracket& operator[](std::size_t i) const noexcept { return brackets_[i]; }
    constexpr auto begin() const noexcept { return brackets_.begin(); }
    constexpr auto end() const noexcept { return brackets_.end(); }

    // Exclusive, and the previous bracket's upper limit; the first bracket
    // has none, so zero and negative amounts fall in it.
    std::optional<double> LowerLimit(std::size_t i) const noexcept {
        if (i == 0) return std::nullopt;
        return brackets_[i - 1].upper_limit;
    }
    // Inclusive; the last bracket has none.
    std::optional<double> UpperLimit(std::size_t i) const noexcept {
        if (i + 1 == brackets_.size()) return std::nullopt;
        return brackets_[i].upper_limit;
    }

    // The bracket of a taxable amount: the first whose upper limit T does not
    // exceed, and the last bracket for anything above every limit.
    std::size_t BracketFor(double taxable) const noexcept;

    // The tax of a taxable amount by the given bracket, in extended
    // precision, then narrowed to double.
    double TaxFor(double taxable, std::size_t bracket) const noexcept;

private:
    std::span<const TaxBracket> brackets_;
};

// The built-in schedule. Tested in order; the first bracket whose upper
// limit T does not exceed is the one.
//
// The rates are the exact bit patterns of the extended values nearest the
// decimal rates, so no compiler's rounding of a decimal literal decides them.
inline constexpr std::array<TaxBracket, 9> TaxSchedule{{
    {500, kRate5Percent, ExtendedFromWholeNumber(0)},
    {2000, kRate10Percent, ExtendedFromWholeNumber(25)},
    {5000, kRate15Percent, ExtendedFromWholeNumber(175)},
    {20000, kRate20Percent, ExtendedFromWholeNumber(625)},
    {40000, kRate25Percent, ExtendedFromWholeNumber(3625)},
    {60000, kRate30Percent, ExtendedFromWholeNumber(8625)},
    {80000, kRate35Percent, ExtendedFromWholeNumber(14625)},
    {100000, kRate40Percent, ExtendedFromWholeNumber(21625)},
    {kNoUpperLimit, kRate45Percent, ExtendedFromWholeNumber(29625)},
}};

// The quantities of one calculation, for those who want to see how the tax
// came about. The schedule is the one the calculation used.
struct TaxWorking {
    double salary = 0;      // the salary as read, narrowed to double
    std::int32_t base = 0;  // the base as read
    double taxable = 0;     // T = salary - base, narrowed to double
    TaxScheduleView schedule = TaxSchedule;
    std::size_t bracket = 0;  // index into the schedule
    double tax = 0;           // the tax, narrowed to double

    const TaxBracket& Bracket() const noexcept { return schedule[bracket]; }
};

// Why a calculation failed. The order is the order of the checks: only the
// first failure is reported, and the base text is not read at all when the
// salary fails.
enum class TaxFailure {
    kNone,
    kInvalidSalary,   // the salary text is not a real number
    kSalaryOverflow,  // the salary lies beyond the double range
    kInvalidBase,     // the base text is not an integer
    // Gross from net only: no salary in the double range reaches the net pay.
    kNetUnreachable,
};

// A failure and the text it concerns (a view of the caller's text: the
// salary's, the base's or the net pay's; empty for an overflow).
struct FailureReport {
    TaxFailure failure = TaxFailure::kNone;
    std::string_view text;

    explicit operator bool() const noexcept { return failure != TaxFailure::kNone; }
};

// Steps 1 to 3 of the calculation: the salary read and stored as a double,
// the base read, and the first failure in that order.
struct TaxInputs {
    FailureReport failure;
    double salary = 0;  // meaningful only without a failure
    std::int32_t base = 0;
};
TaxInputs ReadTaxInputs(std::string_view salary_text, std::string_view base_text,
                        NumberFormat format) noexcept;

struct TaxOutcome {
    FailureReport failure;
    TaxWorking working{};  // meaningful only without a failure
};

// The whole calculation from the two texts.
TaxOutcome WorkOutTax(std::string_view salary_text, std::string_view base_text, NumberFormat format,
                      TaxScheduleView schedule = TaxSchedule) noexcept;

// The calculation for a salary already held as a double (steps 4 to 6).
TaxWorking WorkOutTaxForSalary(double salary, std::int32_t base,
                               TaxScheduleView schedule = TaxSchedule) noexcept;

// --- Figures derived from a calculation ---------------------------------------

// The after-tax pay: the salary less the tax, both as the writer shows them,
// subtracted exactly in decimal and shown by the writer's rules. So the
// figure is what a user gets by subtracting the two figures on the screen:
// 57822.2 less 12921.66 is 44900.54, where binary doubles would give
// 44900.5399999999. Never overflows: the tax is at most 0.45 of the taxable
// amount plus a base amount.
DecimalFigure AfterTaxPay(const TaxWorking& working) noexcept;
// The same from the figures of the salary and the tax (ShownFigure of each),
// for a caller that has them already.
DecimalFigure AfterTaxPay(const DecimalFigure& salary, const DecimalFigure& tax) noexcept;

// A rate as a percentage (0.15 -> 15).
double RatePercent(Extended rate) noexcept;

// The tax as a percentage of the salary, or nothing where there is none to
// show: for a zero salary, and where the quotient lies beyond the double range
// (a denormal salary against the default base: -50 on 1e-310 is -5e313 %).
std::optional<double> EffectiveRatePercent(const TaxWorking& working) noexcept;

}  // namespace calc
