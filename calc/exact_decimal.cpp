#include "calc/exact_decimal.h"

#include <algorithm>
#include <array>

#include "calc/number_text_detail.h"

namespace calc {
namespace {

using detail::IsDigit;
using detail::kUint64PowersOfTen;
using detail::ReadExponentAndEnd;
using detail::SkipBlanksAndSign;

// A term whose leading digit lies this many places below the other's cannot
// change the other's 18-digit rounding, let alone its 15 shown digits.
constexpr int kNegligibleGap = 21;
// Room for both terms aligned: 15 digits plus the largest gap, plus a carry.
constexpr int kMaxAlignedDigits = kShownDigits + kNegligibleGap + 2;

// Decimal digits, least significant first.
using Digits = std::array<std::uint8_t, kMaxAlignedDigits>;

void PlaceDigits(std::uint64_t digits, int shift, Digits& out) noexcept {
    for (int i = shift; digits != 0; ++i) {
        out[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(digits % 10);
        digits /= 10;
    }
}

// Compares two digit arrays of the same length as numbers.
int CompareDigits(const Digits& a, const Digits& b) noexcept {
    for (std::size_t i = a.size(); i-- > 0;) {
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    }
    return 0;
}

void AddDigits(const Digits& a, const Digits& b, Digits& out) noexcept {
    int carry = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const int sum = a[i] + b[i] + carry;
        out[i] = static_cast<std::uint8_t>(sum % 10);
        carry = sum / 10;
    }
}

// a - b for a >= b.
void SubtractDigits(const Digits& a, const Digits& b, Digits& out) noexcept {
    int borrow = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        int difference = a[i] - b[i] - borrow;
        borrow = difference < 0 ? 1 : 0;
        if (difference < 0) difference += 10;
        out[i] = static_cast<std::uint8_t>(difference);
    }
}

// The exact value sign * digits * 10^unit_exponent, rounded as the writer
// rounds: to 18 significant digits with ties to even, then to 15.
DecimalFigure RoundLikeTheWriter(bool negative, const Digits& digits, int unit_exponent) noexcept {
    int top = static_cast<int>(digits.size()) - 1;
    while (top >= 0 && digits[static_cast<std::size_t>(top)] == 0) --top;
    if (top < 0) return {};
    const int length = top + 1;
    int exponent = unit_exponent + length;  // value = 0.d1d2... * 10^exponent

    std::uint64_t figure = 0;
    for (int i = 0; i < kFigureDigits; ++i) {
        const int position = top - i;
        figure = figure * 10 + (position >= 0 ? digits[static_cast<std::size_t>(position)] : 0);
    }
    if (length > kFigureDigits) {
        const int first_dropped = top - kFigureDigits;
        const int dropped = digits[static_cast<std::size_t>(first_dropped)];
        bool rest = false;
        for (int i = first_dropped - 1; i >= 0 && !rest; --i) rest = digits[static_cast<std::size_t>(i)] != 0;
        const bool up = dropped > 5 || (dropped == 5 && (rest || figure % 2 == 1));
        if (up && ++figure == kUint64PowersOfTen[kFigureDigits]) {
            figure /= 10;
            ++exponent;
        }
    }
    return FigureOfEighteenDigits(negative, figure, exponent);
}

int DigitCount(std::uint64_t value) noexcept {
    int count = 0;
    for (; value != 0; value /= 10) ++count;
    return count;
}

}  // namespace

DecimalFigure ShownDifference(const DecimalFigure& a, const DecimalFigure& b) noexcept {
    DecimalFigure negated_b = b;
    negated_b.negative = !b.negative;
    if (b.count == 0) return a;
    if (a.count == 0) return negated_b;
    // The leading digit of each sits just below 10^exponent.
    if (a.exponent - b.exponent > kNegligibleGap) return a;
    if (b.exponent - a.exponent > kNegligibleGap) return negated_b;

    // Both as whole numbers of the smaller unit, side by side.
    const int unit_a = a.exponent - a.count;
    const int unit_b = b.exponent - b.count;
    const int unit = std::min(unit_a, unit_b);

    // Most pays: both fit in 18 digits of that unit, so the difference is
    // exact in 64 bits and needs no first rounding.
    if (std::max(a.exponent, b.exponent) - unit <= kFigureDigits) {
        const std::uint64_t x = a.digits * kUint64PowersOfTen[static_cast<std::size_t>(unit_a - unit)];
        const std::uint64_t y = b.digits * kUint64PowersOfTen[static_cast<std::size_t>(unit_b - unit)];
        bool negative = a.negative;
        std::uint64_t magnitude = 0;
        if (a.negative != b.negative) {
            magnitude = x + y;  // below 2 * 10^18: no overflow
        } else if (x >= y) {
            magnitude = x - y;
        } else {
            magnitude = y - x;
            negative = !negative;
        }
        if (magnitude == 0) return {};
        const int length = DigitCount(magnitude);
        if (length <= kFigureDigits) {
            return FigureOfEighteenDigits(
                negative, magnitude * kUint64PowersOfTen[static_cast<std::size_t>(kFigureDigits - length)],
                unit + length);
        }
    }

    Digits x{};
    Digits y{};
    PlaceDigits(a.digits, unit_a - unit, x);
    PlaceDigits(b.digits, unit_b - unit, y);

    Digits result{};
    bool negative = a.negative;
    if (a.negative != b.negative) {
        AddDigits(x, y, result);  // a - b with opposite signs adds the magnitudes
    } else if (CompareDigits(x, y) >= 0) {
        SubtractDigits(x, y, result);
    } else {
        SubtractDigits(y, x, result);
        negative = !negative;
    }
    return RoundLikeTheWriter(negative, result, unit);
}

std::optional<ExactDecimal> ReadExactDecimal(std::string_view text, NumberFormat format) {
    // The same form as the real reader; see read_real.cpp.
    const char* p = text.data();
    const char* const end = p + text.size();
    ExactDecimal value;
    value.negative = SkipBlanksAndSign(p, end);

    bool has_mantissa = false;
    std::int64_t point = 0;  // digits before the separator, leading zeros dropped
    for (; p != end && IsDigit(*p); ++p) {
        has_mantissa = true;
        if (value.digits.empty() && *p == '0') continue;
        value.digits += *p;
        ++point;
    }
    if (p != end && *p == format.decimal_separator) {
        has_mantissa = true;
        for (++p; p != end && IsDigit(*p); ++p) {
            if (value.digits.empty() && *p == '0') {
                --point;  // a zero right after the point moves the first digit down
                continue;
            }
            value.digits += *p;
        }
    }
    if (!has_mantissa) return std::nullopt;

    const std::optional<int> exponent = ReadExponentAndEnd(p, end, kExponentDigitLimit);
    if (!exponent) return std::nullopt;

    while (!value.digits.empty() && value.digits.back() == '0') value.digits.pop_back();
    if (value.digits.empty()) return ExactDecimal{};
    value.exponent = point + *exponent;
    return value;
}

int CompareWithExact(const DecimalFigure& figure, const ExactDecimal& exact) noexcept {
    const auto sign = [](bool negative, bool zero) { return zero ? 0 : (negative ? -1 : 1); };
    const int figure_sign = sign(figure.negative, figure.count == 0);
    const int exact_sign = sign(exact.negative, exact.digits.empty());
    if (figure_sign != exact_sign || figure_sign == 0) return figure_sign - exact_sign;

    // Same sign: compare the magnitudes, then let the sign turn the answer.
    int magnitude = 0;
    if (figure.exponent != exact.exponent) {
        magnitude = figure.exponent < exact.exponent ? -1 : 1;
    } else {
        char shown[kShownDigits];
        std::uint64_t digits = figure.digits;
        for (int i = figure.count - 1; i >= 0; --i) {
            shown[i] = static_cast<char>('0' + digits % 10);
            digits /= 10;
        }
        const std::string_view a(shown, static_cast<std::size_t>(figure.count));
        const std::string_view b = exact.digits;
        // Both without trailing zeros, so the longer one with the same
        // leading digits is the larger.
        const int c = a.compare(b);
        magnitude = c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    return figure_sign * magnitude;
}

}  // namespace calc
