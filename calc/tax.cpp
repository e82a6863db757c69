#include "calc/tax.h"

#include <cmath>

#include "calc/exact_decimal.h"
#include "calc/number_text.h"
#include "calc/powers_of_ten.h"

namespace calc {

std::size_t TaxScheduleView::BracketFor(double taxable) const noexcept {
    // A limit belongs to the lower bracket, so only "above" moves on.
    std::size_t i = 0;
    const std::size_t last = brackets_.size() - 1;
    while (i != last && taxable > brackets_[i].upper_limit) ++i;
    return i;
}

double TaxScheduleView::TaxFor(double taxable, std::size_t bracket) const noexcept {
    const TaxBracket& b = brackets_[bracket];
    const Extended t(taxable);
    const std::optional<double> lower = LowerLimit(bracket);
    if (!lower) return static_cast<double>(b.rate * t);
    // Three extended operations, each rounded: T - lower, times rate, plus base.
    const Extended above_lower = t - Extended(*lower);
    const Extended at_rate = above_lower * b.rate;
    return static_cast<double>(at_rate + b.base_amount);
}

TaxInputs ReadTaxInputs(std::string_view salary_text, std::string_view base_text,
                        NumberFormat format) noexcept {
    TaxInputs inputs;
    const auto salary_read = ReadRealText(salary_text, format);
    if (!salary_read) {
        inputs.failure = {TaxFailure::kInvalidSalary, salary_text};
        return inputs;
    }
    // The reader works in the extended range; storing the salary as a double
    // is where a value such as 1e500 overflows. Values too small for a double
    // quietly become denormals or zero.
    inputs.salary = static_cast<double>(*salary_read);
    if (std::isinf(inputs.salary)) {
        inputs.failure = {TaxFailure::kSalaryOverflow, {}};
        return inputs;
    }
    const auto base = ReadIntegerText(base_text);
    if (!base) {
        inputs.failure = {TaxFailure::kInvalidBase, base_text};
        return inputs;
    }
    inputs.base = *base;
    return inputs;
}

TaxOutcome WorkOutTax(std::string_view salary_text, std::string_view base_text, NumberFormat format,
                      TaxScheduleView schedule) noexcept {
    const TaxInputs inputs = ReadTaxInputs(salary_text, base_text, format);
    if (inputs.failure) return {inputs.failure, {}};
    return {{}, WorkOutTaxForSalary(inputs.salary, inputs.base, schedule)};
}

TaxWorking WorkOutTaxForSalary(double salary, std::int32_t base, TaxScheduleView schedule) noexcept {
    TaxWorking w;
    w.salary = salary;
    w.base = base;
    // |base| <= 2^31, so T cannot overflow.
    w.taxable = static_cast<double>(Extended(salary) - Extended(base));
    w.schedule = schedule;
    w.bracket = schedule.BracketFor(w.taxable);
    w.tax = schedule.TaxFor(w.taxable, w.bracket);
    return w;
}

DecimalFigure AfterTaxPay(const TaxWorking& w) noexcept {
    return AfterTaxPay(ShownFigure(w.salary), ShownFigure(w.tax));
}

DecimalFigure AfterTaxPay(const DecimalFigure& salary, const DecimalFigure& tax) noexcept {
    return ShownDifference(salary, tax);
}

double RatePercent(Extended rate) noexcept { return static_cast<double>(rate * kHundred); }

std::optional<double> EffectiveRatePercent(const TaxWorking& w) noexcept {
    if (w.salary == 0.0) return std::nullopt;
    const Extended share = Extended(w.tax) / Extended(w.salary);
    const double percent = static_cast<double>(share * kHundred);
    if (std::isinf(percent)) return std::nullopt;
    return percent;
}

}  // namespace calc
