#include "calc/gross.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "calc/exact_decimal.h"
#include "calc/number_text.h"
#include "calc/powers_of_ten.h"
#include "ext80/bit_cast.h"

namespace calc {
namespace {

// Candidates are counted in cents up to this many either way; the steps of
// the search stay far from the ends of int64_t.
constexpr std::int64_t kMaxCents = std::int64_t{1} << 62;
constexpr double kMaxCentsValue = 0x1p62;

// The salary the reader gives for the text of `cents` cents: the digits make
// an exact integer (below 2^64), one division by 100 rounds it to extended,
// and storing it rounds to double.
double SalaryOfCents(std::int64_t cents) noexcept {
    // Rounding to nearest is symmetric, so the sign may come last, as it
    // does in the reader.
    const Extended magnitude(static_cast<std::uint64_t>(cents < 0 ? -cents : cents));
    const Extended salary = magnitude / kHundred;
    return static_cast<double>(cents < 0 ? -salary : salary);
}

// Beyond the cents, a candidate is a double, indexed by its bit pattern so
// that the index grows with the value: the pattern itself for positive
// salaries, its negation for negative ones.
double SalaryOfIndex(std::int64_t index) noexcept {
    const auto bits = static_cast<std::uint64_t>(index < 0 ? -index : index);
    const double magnitude = ext80::BitCast<double>(bits);
    return index < 0 ? -magnitude : magnitude;
}

std::int64_t IndexOfSalary(double salary) noexcept {
    const auto bits = static_cast<std::int64_t>(ext80::BitCast<std::uint64_t>(std::fabs(salary)));
    return salary < 0 ? -bits : bits;
}

// hi - lo for lo <= hi, which may exceed the int64_t range: the cents run
// from -2^62 to 2^62.
std::uint64_t Distance(std::int64_t lo, std::int64_t hi) noexcept {
    return static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo);
}

// The smallest i in [lo, hi] with reaches(i), given that reaches(hi) holds
// and that reaches is monotone (false, then true). Starts at a hint and
// gallops away from it, so a good hint costs only a few evaluations. A flat
// stretch (a bracket taxed at 100 %) may send the gallop across the whole
// range, so steps and distances are unsigned and never overflow.
template <typename Reaches>
std::int64_t SmallestReaching(std::int64_t lo, std::int64_t hi, std::int64_t hint, Reaches reaches) {
    hint = std::clamp(hint, lo, hi);
    if (reaches(hint)) {
        hi = hint;
        for (std::uint64_t step = 1; hi > lo; step = step < (std::uint64_t{1} << 62) ? step * 2 : step) {
            const std::int64_t probe =
                static_cast<std::int64_t>(static_cast<std::uint64_t>(hi) - std::min(step, Distance(lo, hi)));
            if (!reaches(probe)) {
                lo = probe + 1;
                break;
            }
            hi = probe;
        }
    } else {
        lo = hint + 1;
        for (std::uint64_t step = 1; lo < hi; step = step < (std::uint64_t{1} << 62) ? step * 2 : step) {
            const std::int64_t probe = static_cast<std::int64_t>(static_cast<std::uint64_t>(lo) +
                                                                 std::min(step, Distance(lo, hi)) - 1);
            if (reaches(probe)) {
                hi = probe;
                break;
            }
            lo = probe + 1;
        }
    }
    while (lo < hi) {
        const std::int64_t mid =
            static_cast<std::int64_t>(static_cast<std::uint64_t>(lo) + Distance(lo, hi) / 2);
        if (reaches(mid)) {
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    return hi;
}

// Where the salary for a net pay lies by the schedule's formula, inverted in
// the bracket whose after-tax pay range holds it: a hint, not the answer, so
// plain doubles do; its precision only decides how many probes the search
// takes.
double EstimatedSalary(double net, std::int32_t base, TaxScheduleView schedule) {
    const double b = base;
    for (std::size_t i = 0; i < schedule.size(); ++i) {
        const TaxBracket& bracket = schedule[i];
        const double lower = schedule.LowerLimit(i).value_or(0.0);
        const auto rate = static_cast<double>(bracket.rate);
        const auto base_amount = static_cast<double>(bracket.base_amount);
        // At a rate of 100 % the pay stands still: no salary to aim at.
        if (rate >= 1.0) continue;
        // After-tax pay: S - ((S - base - lower) * rate + base_amount).
        const double salary = (net - (b + lower) * rate + base_amount) / (1.0 - rate);
        if (!std::isfinite(salary)) return net;
        if (i + 1 == schedule.size() || salary - b <= bracket.upper_limit) return salary;
    }
    return net;
}

// The decimal text of `cents` cents: "5000", "5000.5", "-0.05".
std::string CentsText(std::int64_t cents, char separator) {
    const bool negative = cents < 0;
    const auto magnitude = static_cast<std::uint64_t>(negative ? -cents : cents);
    std::string text = negative ? "-" : "";
    text += std::to_string(magnitude / 100);
    const auto fraction = static_cast<unsigned>(magnitude % 100);
    if (fraction != 0) {
        text += separator;
        text += static_cast<char>('0' + fraction / 10);
        if (fraction % 10 != 0) text += static_cast<char>('0' + fraction % 10);
    }
    return text;
}

// All the digits of a double that is a whole number (any double of 2^53 or
// more is): its significand doubled as often as its exponent says, in
// base 10^9 limbs, least significant first.
std::string WholeNumberText(double value) {
    constexpr std::uint32_t kLimbBase = 1'000'000'000;
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(value), &exponent);
    constexpr int kSignificandBits = std::numeric_limits<double>::digits;
    auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, kSignificandBits));
    exponent -= kSignificandBits;  // value = significand * 2^exponent, exponent >= 0 here
    std::vector<std::uint32_t> limbs;
    while (significand != 0) {
        limbs.push_back(static_cast<std::uint32_t>(significand % kLimbBase));
        significand /= kLimbBase;
    }
    for (; exponent > 0; --exponent) {
        std::uint32_t carry = 0;
        for (auto& limb : limbs) {
            const std::uint64_t doubled = std::uint64_t{limb} * 2 + carry;
            limb = static_cast<std::uint32_t>(doubled % kLimbBase);
            carry = static_cast<std::uint32_t>(doubled / kLimbBase);
        }
        if (carry != 0) limbs.push_back(carry);
    }
    std::string text = value < 0 ? "-" : "";
    text += std::to_string(limbs.back());
    for (auto it = limbs.rbegin() + 1; it != limbs.rend(); ++it) {
        const std::string digits = std::to_string(*it);
        text.append(9 - digits.size(), '0');
        text += digits;
    }
    return text;
}

}  // namespace

GrossOutcome GrossForNet(std::string_view net_text, std::string_view base_text, NumberFormat format,
                         TaxScheduleView schedule) {
    GrossOutcome outcome;
    // The net pay is read as a salary is, with the same failures; the double
    // is only a hint where to start, the comparison takes every digit.
    const TaxInputs inputs = ReadTaxInputs(net_text, base_text, format);
    const std::optional<ExactDecimal> net_exact = ReadExactDecimal(net_text, format);
    if (inputs.failure) {
        outcome.failure = inputs.failure;
        return outcome;
    }
    if (!net_exact) {
        // Both readers take the same form of text; should they ever disagree,
        // the net pay is refused rather than answered from nothing.
        outcome.failure = {TaxFailure::kInvalidSalary, net_text};
        return outcome;
    }
    const ExactDecimal& net = *net_exact;
    const std::int32_t base = inputs.base;

    const auto pay_reaches = [&](double salary) {
        return CompareWithExact(AfterTaxPay(WorkOutTaxForSalary(salary, base, schedule)), net) >= 0;
    };
    constexpr double kLargest = std::numeric_limits<double>::max();
    const double hint = EstimatedSalary(inputs.salary, base, schedule);
    // The smallest double in [lowest, highest] that reaches, given that
    // highest does.
    const auto smallest_double = [&](double lowest, double highest) {
        return SalaryOfIndex(SmallestReaching(IndexOfSalary(lowest), IndexOfSalary(highest),
                                              IndexOfSalary(hint),
                                              [&](std::int64_t i) { return pay_reaches(SalaryOfIndex(i)); }));
    };
    // The ends of the range are probed only where the answer may lie beyond
    // them, so that an ordinary net costs one probe besides the search.
    static const double top_of_cents = SalaryOfCents(kMaxCents);
    static const double below_cents = std::nextafter(SalaryOfCents(-kMaxCents), -kLargest);
    double salary = 0;
    if (pay_reaches(top_of_cents)) {
        const double cents = std::clamp(hint * 100, -kMaxCentsValue, kMaxCentsValue);
        const std::int64_t found =
            SmallestReaching(-kMaxCents, kMaxCents, static_cast<std::int64_t>(std::ceil(cents)),
                             [&](std::int64_t c) { return pay_reaches(SalaryOfCents(c)); });
        if (found == -kMaxCents && pay_reaches(below_cents)) {
            // Below the cents: the smallest double, down to the most negative.
            salary = smallest_double(-kLargest, below_cents);
        } else {
            salary = SalaryOfCents(found);
            outcome.cents = found;
        }
    } else {
        if (!pay_reaches(kLargest)) {
            outcome.failure = {TaxFailure::kNetUnreachable, net_text};
            return outcome;
        }
        // Beyond the cents: the smallest double above them that reaches.
        salary = smallest_double(std::nextafter(top_of_cents, kLargest), kLargest);
    }
    outcome.working = WorkOutTaxForSalary(salary, base, schedule);
    return outcome;
}

std::string FoundSalaryText(const GrossOutcome& outcome, NumberFormat format) {
    if (outcome.cents) return CentsText(*outcome.cents, format.decimal_separator);
    return WholeNumberText(outcome.working.salary);
}

}  // namespace calc
