#include "calc/custom_schedule.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "calc/big_unsigned.h"
#include "calc/exact_decimal.h"
#include "calc/number_text.h"

namespace calc {
namespace {

using detail::BigSigned;
using detail::BigUnsigned;

constexpr int kSignificandBits = 64;
constexpr int kExtendedBias = 16383;
// The biased exponents of normal finite extended values.
constexpr int kMinNormalExponent = 1;
constexpr int kMaxFiniteExponent = 0x7FFE;

// An exact value numerator / (2^twos * 10^tens): every limit (a double) and
// every decimal rate is one, and so are their products and sums, with
// denominators that stay as small as the largest of them.
struct Rational {
    BigSigned numerator;
    int twos = 0;
    int tens = 0;

    BigUnsigned Denominator() const {
        BigUnsigned d(1);
        d.MultiplyByPowerOfTen(tens);
        d.ShiftLeft(twos);
        return d;
    }
};

// The extended value nearest a rational, ties to even, found by long
// division to 64 bits and one comparison of the remainder with half the
// divisor; nothing for a value outside the normal extended range (a rate
// of 1E-4940 percent, a base amount of 1E5000), which the schedule
// refuses: its bits would not pack into the format.
std::optional<Extended> NearestExtended(const Rational& value) {
    const BigUnsigned& n = value.numerator.magnitude;
    const BigUnsigned d = value.Denominator();
    if (n.IsZero()) return ExtendedFromBits(false, 0, 0);
    // n * 2^shift / d lies in [2^63, 2^64).
    int shift = d.BitLength() - n.BitLength() + kSignificandBits - 1;
    BigUnsigned num;
    BigUnsigned den;
    const auto scale = [&](int s) {
        num = n;
        den = d;
        if (s >= 0) {
            num.ShiftLeft(s);
        } else {
            den.ShiftLeft(-s);
        }
    };
    scale(shift);
    BigUnsigned bottom = den;
    bottom.ShiftLeft(kSignificandBits - 1);
    if (Compare(num, bottom) < 0) scale(++shift);

    std::uint64_t quotient = 0;
    for (int bit = kSignificandBits - 1; bit >= 0; --bit) {
        BigUnsigned step = den;
        step.ShiftLeft(bit);
        if (Compare(num, step) >= 0) {
            num.Subtract(step);
            quotient |= std::uint64_t{1} << bit;
        }
    }
    // The remainder against half the divisor: above, or a tie with an odd
    // quotient, rounds up.
    num.ShiftLeft(1);
    const int half = Compare(num, den);
    int exponent = kExtendedBias + kSignificandBits - 1 - shift;
    if (half > 0 || (half == 0 && (quotient & 1) != 0)) {
        if (++quotient == 0) {
            quotient = std::uint64_t{1} << 63;
            ++exponent;
        }
    }
    if (exponent < kMinNormalExponent || exponent > kMaxFiniteExponent) return std::nullopt;
    return ExtendedFromBits(value.numerator.negative, static_cast<std::uint16_t>(exponent), quotient);
}

// An exact decimal value 0.d1d2... * 10^exponent as a rational.
Rational RationalOf(const ExactDecimal& decimal) {
    Rational r;
    r.numerator.negative = decimal.negative;
    r.numerator.magnitude = BigUnsigned::FromDecimalDigits(decimal.digits);
    const std::int64_t power = decimal.exponent - static_cast<std::int64_t>(decimal.digits.size());
    if (power >= 0) {
        r.numerator.magnitude.MultiplyByPowerOfTen(static_cast<int>(power));
    } else {
        r.tens = static_cast<int>(-power);
    }
    return r;
}

// A double's exact value: its significand over a power of two.
Rational RationalOf(double value) {
    constexpr int kDoubleBits = 53;
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(value), &exponent);
    Rational r;
    r.numerator.negative = value < 0;
    r.numerator.magnitude = BigUnsigned(static_cast<std::uint64_t>(std::ldexp(fraction, kDoubleBits)));
    exponent -= kDoubleBits;
    if (exponent >= 0) {
        r.numerator.magnitude.ShiftLeft(exponent);
    } else {
        r.twos = -exponent;
    }
    if (r.numerator.magnitude.IsZero()) r.numerator.negative = false;
    return r;
}

Rational Times(const Rational& a, const Rational& b) {
    Rational r;
    r.numerator.magnitude = Multiply(a.numerator.magnitude, b.numerator.magnitude);
    r.numerator.negative = !r.numerator.magnitude.IsZero() && a.numerator.negative != b.numerator.negative;
    r.twos = a.twos + b.twos;
    r.tens = a.tens + b.tens;
    return r;
}

// The numerator over the larger denominator 2^twos * 10^tens.
BigSigned Widened(const Rational& a, int twos, int tens) {
    BigSigned n = a.numerator;
    n.magnitude.MultiplyByPowerOfTen(tens - a.tens);
    n.magnitude.ShiftLeft(twos - a.twos);
    return n;
}

Rational Plus(const Rational& a, const Rational& b) {
    Rational r;
    r.twos = std::max(a.twos, b.twos);
    r.tens = std::max(a.tens, b.tens);
    r.numerator = Widened(a, r.twos, r.tens);
    r.numerator.Add(Widened(b, r.twos, r.tens));
    return r;
}

Rational Negated(Rational r) {
    if (!r.numerator.magnitude.IsZero()) r.numerator.negative = !r.numerator.negative;
    return r;
}

std::optional<ExactDecimal> ReadScheduleNumber(std::string_view text) {
    if (text.size() > kMaxScheduleNumberLength) return std::nullopt;
    return ReadExactDecimal(text, kMachineFormat);
}

bool SameShownFigure(double a, double b) { return ShownFigure(a) == ShownFigure(b); }

// Whether an extended value narrows to a finite double, so that the writer
// and the tax's narrowing can hold it.
bool FitsDouble(Extended value) { return !std::isinf(static_cast<double>(value)); }

}  // namespace

std::optional<Extended> NearestExtendedOf(std::string_view text) {
    const auto decimal = ReadScheduleNumber(text);
    if (!decimal) return std::nullopt;
    return NearestExtended(RationalOf(*decimal));
}

ScheduleOutcome MakeSchedule(std::span<const ScheduleRow> rows) {
    ScheduleOutcome outcome;
    const auto fail = [&outcome](ScheduleProblem problem, std::size_t bracket) {
        outcome.problem = problem;
        outcome.bracket = bracket;
        outcome.brackets.clear();
        return outcome;
    };
    if (rows.empty()) return fail(ScheduleProblem::kNoBrackets, 0);
    if (rows.size() > kMaxBrackets) return fail(ScheduleProblem::kTooManyBrackets, kMaxBrackets);

    Rational tax_at_lower;  // exact; zero below the first bracket, which has no base amount
    std::optional<double> lower;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ScheduleRow& row = rows[i];
        const bool last = i + 1 == rows.size();
        TaxBracket bracket{kNoUpperLimit, {}, {}};

        if (row.upper_limit) {
            if (last) return fail(ScheduleProblem::kLastBracketNotOpen, i);
            const auto limit = ReadRealText(*row.upper_limit, kMachineFormat);
            if (!limit || row.upper_limit->size() > kMaxScheduleNumberLength) {
                return fail(ScheduleProblem::kBadLimit, i);
            }
            bracket.upper_limit = static_cast<double>(*limit);
            if (std::isinf(bracket.upper_limit)) return fail(ScheduleProblem::kBadLimit, i);
            if (lower && !(bracket.upper_limit > *lower))
                return fail(ScheduleProblem::kLimitsNotIncreasing, i);
        } else if (!last) {
            return fail(ScheduleProblem::kOpenBracketNotLast, i);
        }

        const auto percent = ReadScheduleNumber(row.rate_percent);
        if (!percent) return fail(ScheduleProblem::kBadRate, i);
        Rational rate = RationalOf(*percent);
        rate.tens += 2;  // percent
        if (rate.numerator.negative || Compare(rate.numerator.magnitude, rate.Denominator()) > 0) {
            return fail(ScheduleProblem::kRateOutOfRange, i);
        }
        const auto nearest_rate = NearestExtended(rate);
        if (!nearest_rate) return fail(ScheduleProblem::kRateTooSmall, i);
        bracket.rate = *nearest_rate;

        // The first bracket taxes T from zero; every later one starts from
        // the tax at its lower limit, which must be a figure the writer can
        // show (a double).
        const auto derived = lower ? NearestExtended(tax_at_lower) : ExtendedFromBits(false, 0, 0);
        if (!derived || !FitsDouble(*derived)) return fail(ScheduleProblem::kBaseAmountOutOfRange, i);
        bracket.base_amount = *derived;
        if (row.base_amount) {
            const auto given = ReadScheduleNumber(*row.base_amount);
            if (!given) return fail(ScheduleProblem::kBadBaseAmount, i);
            const auto value = NearestExtended(RationalOf(*given));
            if (!value || !FitsDouble(*value)) return fail(ScheduleProblem::kBadBaseAmount, i);
            if (!SameShownFigure(static_cast<double>(*value), static_cast<double>(*derived))) {
                outcome.expected_base_amount = static_cast<double>(*derived);
                return fail(ScheduleProblem::kBaseAmountBreaksContinuity, i);
            }
            bracket.base_amount = *value;
        }

        // The tax at this bracket's upper limit: its width times its rate on
        // top. The open bracket's tax grows with T up to the largest double,
        // and there it must still be a double.
        constexpr double kLargestTaxable = std::numeric_limits<double>::max();
        Rational width = RationalOf(last ? kLargestTaxable : bracket.upper_limit);
        if (lower) width = Plus(width, Negated(RationalOf(*lower)));
        const Rational tax_at_upper = Plus(tax_at_lower, Times(width, rate));
        if (!last) {
            tax_at_lower = tax_at_upper;
            lower = bracket.upper_limit;
        } else {
            const Rational excess = Plus(tax_at_upper, Negated(RationalOf(kLargestTaxable)));
            if (!excess.numerator.negative && !excess.numerator.magnitude.IsZero()) {
                return fail(ScheduleProblem::kTaxOutOfRange, i);
            }
        }
        outcome.brackets.push_back(bracket);
    }
    return outcome;
}

}  // namespace calc
