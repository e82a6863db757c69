#include <algorithm>
#include <cstdint>

#include "calc/number_text.h"
#include "calc/number_text_detail.h"
#include "calc/powers_of_ten.h"

namespace calc {

using detail::DigitValue;
using detail::IsDigit;
using detail::ReadExponentAndEnd;
using detail::SkipBlanksAndSign;

namespace {

// The digits so far, as the extended accumulator has them. While the value
// is an integer below 2^64, times ten plus a digit is exact in extended
// precision, so those steps are done in integer arithmetic, which gives the
// same value at a fraction of the cost; rounding starts only about the 20th
// digit.
class DigitAccumulator {
public:
    void Take(int digit) noexcept {
        if (!rounding_ && exact_ <= kExactLimit) {
            exact_ = exact_ * 10 + static_cast<std::uint64_t>(digit);
            return;
        }
        if (!rounding_) {
            rounded_ = Extended(exact_);
            rounding_ = true;
        }
        rounded_ = rounded_ * kTen + Extended(digit);
    }

    Extended Value() const noexcept { return rounding_ ? rounded_ : Extended(exact_); }

private:
    // Times ten plus 9 stays below 2^64 up to here.
    static constexpr std::uint64_t kExactLimit = (UINT64_MAX - 9) / 10;

    std::uint64_t exact_ = 0;
    Extended rounded_{};
    bool rounding_ = false;
};

}  // namespace

std::optional<Extended> ReadRealText(std::string_view text, NumberFormat format) noexcept {
    const char* p = text.data();
    const char* const end = p + text.size();
    const char separator = format.decimal_separator;

    const bool negative = SkipBlanksAndSign(p, end);

    // Every digit, integer part and fraction alike, goes through one extended
    // accumulator: times ten, then plus the digit, each step rounded. The
    // position of the separator only shifts the decimal exponent.
    DigitAccumulator accumulator;
    bool has_mantissa = false;
    std::int64_t fraction_digits = 0;
    for (; p != end && IsDigit(*p); ++p) {
        accumulator.Take(DigitValue(*p));
        has_mantissa = true;
    }
    if (p != end && *p == separator) {
        has_mantissa = true;
        for (++p; p != end && IsDigit(*p); ++p) {
            accumulator.Take(DigitValue(*p));
            ++fraction_digits;
        }
    }
    if (!has_mantissa) return std::nullopt;

    // Bounded on purpose: exponent digits after the limit is reached make
    // the text invalid.
    const std::optional<int> exponent = ReadExponentAndEnd(p, end, kExponentDigitLimit);
    if (!exponent) return std::nullopt;

    // So many digits overflow the accumulator long before any scaling.
    const Extended digits = accumulator.Value();
    if (IsInfinite(digits)) return std::nullopt;

    // A fraction of millions of digits only ever scales towards zero; clamping
    // keeps the count inside int without changing the result.
    const std::int64_t n = std::max<std::int64_t>(*exponent - fraction_digits, kScaleUnderflowExponent);
    Extended value = ScaleByPowerOfTen(digits, static_cast<int>(n));
    if (negative) value = -value;
    if (IsInfinite(value)) return std::nullopt;
    return value;
}

}  // namespace calc
