#include <algorithm>
#include <cstdint>

#include "calc/decimal_separator.h"
#include "calc/number_text.h"
#include "calc/number_text_detail.h"
#include "calc/powers_of_ten.h"
#include "rtl/exceptions.h"
#include "rtl/string_table.h"

namespace calc {

using detail::DigitValue;
using detail::IsBlank;
using detail::IsDigit;
using detail::SkipBlanksAndSign;

std::optional<Extended> TryReadRealText(std::string_view text) noexcept {
    const char* p = text.data();
    const char* const end = p + text.size();
    const char separator = DecimalSeparator();

    const bool negative = SkipBlanksAndSign(p, end);

    // Every digit, integer part and fraction alike, goes through one extended
    // accumulator: times ten, then plus the digit, each step rounded. The
    // position of the separator only shifts the decimal exponent.
    Extended accumulator{};
    bool has_mantissa = false;
    std::int64_t fraction_digits = 0;
    for (; p != end && IsDigit(*p); ++p) {
        accumulator = accumulator * kTen + Extended(DigitValue(*p));
        has_mantissa = true;
    }
    if (p != end && *p == separator) {
        has_mantissa = true;
        for (++p; p != end && IsDigit(*p); ++p) {
            accumulator = accumulator * kTen + Extended(DigitValue(*p));
            ++fraction_digits;
        }
    }
    if (!has_mantissa) return std::nullopt;

    int exponent = 0;
    if (p != end && (*p == 'E' || *p == 'e')) {
        ++p;
        bool negative_exponent = false;
        if (p != end && (*p == '+' || *p == '-')) {
            negative_exponent = *p == '-';
            ++p;
        }
        // Bounded on purpose: a digit that arrives after the limit is reached
        // is left over and makes the text invalid below.
        for (; p != end && IsDigit(*p) && exponent < kExponentDigitLimit; ++p) {
            exponent = exponent * 10 + DigitValue(*p);
        }
        if (negative_exponent) exponent = -exponent;
    }

    while (p != end && IsBlank(*p)) ++p;
    if (p != end) return std::nullopt;

    // So many digits overflow the accumulator long before any scaling.
    if (IsInfinite(accumulator)) return std::nullopt;

    // A fraction of millions of digits only ever scales towards zero; clamping
    // keeps the count inside int without changing the result.
    const std::int64_t n = std::max<std::int64_t>(exponent - fraction_digits, kScaleUnderflowExponent);
    Extended value = ScaleByPowerOfTen(accumulator, static_cast<int>(n));
    if (negative) value = -value;
    if (IsInfinite(value)) return std::nullopt;
    return value;
}

Extended ReadRealText(std::string_view text) {
    if (const auto value = TryReadRealText(text)) return *value;
    throw rtl::EConvertError(rtl::FormatResString(rtl::kSInvalidFloat, {text}));
}

}  // namespace calc
