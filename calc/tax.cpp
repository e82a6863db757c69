#include "calc/tax.h"

#include <cmath>

#include "calc/number_text.h"
#include "calc/powers_of_ten.h"
#include "rtl/exceptions.h"
#include "rtl/string_table.h"

namespace calc {

std::size_t BracketFor(double taxable, TaxScheduleView schedule) noexcept {
    // A limit belongs to the lower bracket, so only "above" moves on.
    std::size_t i = 0;
    const std::size_t last = schedule.size() - 1;
    while (i != last && taxable > schedule[i].upper_limit) ++i;
    return i;
}

double TaxForTaxable(double taxable, std::size_t bracket, TaxScheduleView schedule) noexcept {
    const TaxBracket& b = schedule[bracket];
    const Extended t(taxable);
    if (bracket == 0) return static_cast<double>(b.rate * t);
    // Three extended operations, each rounded: T - lower, times rate, plus base.
    const Extended above_lower = t - Extended(schedule[bracket - 1].upper_limit);
    const Extended at_rate = above_lower * b.rate;
    return static_cast<double>(at_rate + Extended(b.base_amount));
}

TaxInputs TryReadTaxInputs(std::string_view salary_text, std::string_view base_text) noexcept {
    TaxInputs inputs;
    const auto salary_read = TryReadRealText(salary_text);
    if (!salary_read) {
        inputs.failure = TaxFailure::kInvalidSalary;
        return inputs;
    }
    // The reader works in the extended range; storing the salary as a double
    // is where a value such as 1e500 overflows. Values too small for a double
    // quietly become denormals or zero.
    inputs.salary = static_cast<double>(*salary_read);
    if (std::isinf(inputs.salary)) {
        inputs.failure = TaxFailure::kSalaryOverflow;
        return inputs;
    }
    const auto base = TryReadIntegerText(base_text);
    if (!base) {
        inputs.failure = TaxFailure::kInvalidBase;
        return inputs;
    }
    inputs.base = *base;
    return inputs;
}

TaxOutcome TryWorkOutTax(std::string_view salary_text, std::string_view base_text,
                         TaxScheduleView schedule) noexcept {
    const TaxInputs inputs = TryReadTaxInputs(salary_text, base_text);
    if (inputs.failure != TaxFailure::kNone) return {inputs.failure, {}};
    return {TaxFailure::kNone, WorkOutTaxForSalary(inputs.salary, inputs.base, schedule)};
}

TaxWorking WorkOutTaxForSalary(double salary, std::int32_t base, TaxScheduleView schedule) noexcept {
    TaxWorking w{};
    w.salary = salary;
    w.base = base;
    // |base| <= 2^31, so T cannot overflow.
    w.taxable = static_cast<double>(Extended(salary) - Extended(base));
    w.bracket = BracketFor(w.taxable, schedule);
    w.tax = TaxForTaxable(w.taxable, w.bracket, schedule);
    return w;
}

const char* TaxFailureClassName(TaxFailure failure) noexcept {
    switch (failure) {
        case TaxFailure::kInvalidSalary:
        case TaxFailure::kInvalidBase:
            return "EConvertError";
        case TaxFailure::kSalaryOverflow:
            return "EOverflow";
        case TaxFailure::kNetUnreachable:
            return "ERangeError";
        case TaxFailure::kNone:
            break;
    }
    return "";
}

std::string TaxFailureMessage(TaxFailure failure, std::string_view salary_text, std::string_view base_text) {
    switch (failure) {
        case TaxFailure::kInvalidSalary:
            return rtl::FormatResString(rtl::kSInvalidFloat, {salary_text});
        case TaxFailure::kSalaryOverflow:
            return std::string(rtl::LoadResString(rtl::kSOverflow));
        case TaxFailure::kInvalidBase:
            return rtl::FormatResString(rtl::kSInvalidInteger, {base_text});
        case TaxFailure::kNetUnreachable:
            return "'" + std::string(salary_text) + "' is beyond the after-tax pay of any salary";
        case TaxFailure::kNone:
            break;
    }
    return {};
}

void RaiseTaxFailure(TaxFailure failure, std::string_view salary_text, std::string_view base_text) {
    std::string message = TaxFailureMessage(failure, salary_text, base_text);
    if (failure == TaxFailure::kSalaryOverflow) throw rtl::EOverflow(std::move(message));
    if (failure == TaxFailure::kNetUnreachable) throw rtl::ERangeError(std::move(message));
    throw rtl::EConvertError(std::move(message));
}

TaxWorking WorkOutTax(std::string_view salary_text, std::string_view base_text, TaxScheduleView schedule) {
    const TaxOutcome outcome = TryWorkOutTax(salary_text, base_text, schedule);
    if (outcome.failure != TaxFailure::kNone) RaiseTaxFailure(outcome.failure, salary_text, base_text);
    return outcome.working;
}

std::string CalculateTax(std::string_view salary_text, std::string_view base_text) {
    return WriteGeneralNumber(WorkOutTax(salary_text, base_text).tax);
}

double AfterTaxPay(const TaxWorking& w) noexcept {
    return static_cast<double>(Extended(w.salary) - Extended(w.tax));
}

double RatePercent(Extended rate) noexcept { return static_cast<double>(rate * kHundred); }

double MarginalRatePercent(const TaxWorking& w, TaxScheduleView schedule) noexcept {
    return RatePercent(schedule[w.bracket].rate);
}

std::optional<double> EffectiveRatePercent(const TaxWorking& w) noexcept {
    if (w.salary == 0.0) return std::nullopt;
    const Extended share = Extended(w.tax) / Extended(w.salary);
    const double percent = static_cast<double>(share * kHundred);
    if (std::isinf(percent)) return std::nullopt;
    return percent;
}

}  // namespace calc
