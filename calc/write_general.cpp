#include <bit>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "calc/number_text.h"
#include "calc/number_text_detail.h"
#include "calc/powers_of_ten.h"
#include "ext80/bit_cast.h"

namespace calc {
namespace {

// The writer first takes 18 significant digits and only then reduces them to
// the 15 it shows. Because the 18-digit figure is itself rounded, the second
// step can round up a value that lies just below a 15-digit half-way point:
// the double nearest -3.617999999999995 becomes "-3.618". That double rounding
// is the calculator's documented output, not an accident to be fixed. The
// 18 is kFigureDigits (number_text.h), shared with the exact differences.
// 10^18 and 10^17, both exact in extended precision.
constexpr Extended kFigureLimit = kPowersOfTenUnits[kFigureDigits];
constexpr Extended kFigureFloor = kPowersOfTenUnits[kFigureDigits - 1];
constexpr std::uint64_t kShownLimit = 1'000'000'000'000'000;  // 10^15
constexpr std::uint64_t kDroppedDigitsScale = 1000;           // d16 d17 d18

// Fixed form is used for decimal exponents (digit counts) from -3 to 15.
constexpr int kMinFixedExponent = -3;
constexpr int kMaxFixedExponent = kShownDigits;

// log10(2) from below, as a fraction of 2^16: 19728 / 65536 = 0.3010253...
constexpr int kLog10Of2Times65536 = 19728;
constexpr int kLog10Of2Shift = 16;

// e2 with 2^e2 <= |value| < 2^(e2 + 1), read off the double's bits (also
// for denormals, whose exponent is in the leading zeros of the fraction).
int BinaryExponent(double value) noexcept {
    constexpr int kFractionBits = 52;
    constexpr int kExponentBias = 1023;
    const auto bits = ext80::BitCast<std::uint64_t>(value) & ~(std::uint64_t{1} << 63);
    const auto biased = static_cast<int>(bits >> kFractionBits);
    if (biased != 0) return biased - kExponentBias;
    return std::bit_width(bits) - 1 - (kExponentBias - 1) - kFractionBits;
}

// Estimate of the digit count floor(log10 x) + 1 from the binary exponent.
// The slightly small factor makes it exact or one short for x >= 1; for tiny
// values it may be one over, which the caller corrects.
int EstimateDecimalExponent(double value) noexcept {
    // An arithmetic shift is a floor division, also for negative exponents.
    return ((BinaryExponent(value) * kLog10Of2Times65536) >> kLog10Of2Shift) + 1;
}

Extended FigureFor(Extended magnitude, int exponent) noexcept {
    return NearestInteger(ScaleByPowerOfTen(magnitude, kFigureDigits - exponent));
}

std::size_t CopyText(std::string_view text, char* out) noexcept {
    text.copy(out, text.size());
    return text.size();
}

// Drops groups of `places` zeros from the end of a figure of count digits,
// keeping at least one digit.
template <std::uint64_t kScale, int kPlaces>
void DropTrailingZeros(std::uint64_t& digits, int& count) noexcept {
    while (count > kPlaces && digits % kScale == 0) {
        digits /= kScale;
        count -= kPlaces;
    }
}

// "00" "01" ... "99": two digits per division.
constexpr char kDigitPairs[] =
    "0001020304050607080910111213141516171819202122232425262728293031323334353637383940414243444546474849"
    "5051525354555657585960616263646566676869707172737475767778798081828384858687888990919293949596979899";

char* WriteDigits(std::uint64_t digits, int count, char* out) noexcept {
    int i = count;
    for (; i >= 2; i -= 2) {
        const auto pair = static_cast<std::size_t>(digits % 100) * 2;
        digits /= 100;
        out[i - 2] = kDigitPairs[pair];
        out[i - 1] = kDigitPairs[pair + 1];
    }
    if (i == 1) out[0] = static_cast<char>('0' + digits % 10);
    return out + count;
}

char* WriteUnsigned(unsigned value, char* out) noexcept {
    char reversed[10];
    int count = 0;
    do {
        reversed[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count != 0) *out++ = reversed[--count];
    return out;
}

}  // namespace

DecimalFigure ShownFigure(double value) noexcept {
    if (value == 0.0) return {};
    const Extended magnitude = Magnitude(Extended(value));
    int exponent = EstimateDecimalExponent(value);

    // The 18-digit figure d1 ... d18 with |value| ~ 0.d1...d18 * 10^exponent.
    Extended figure = FigureFor(magnitude, exponent);
    if (figure < kFigureFloor) {
        --exponent;  // the estimate was one digit over
        figure = FigureFor(magnitude, exponent);
    }
    if (figure >= kFigureLimit) {
        figure = NearestInteger(figure / kTen);
        ++exponent;
    }
    return FigureOfEighteenDigits(value < 0, WholeToUint64(figure), exponent);
}

DecimalFigure FigureOfEighteenDigits(bool negative, std::uint64_t digits18, int exponent) noexcept {
    // Reduce to 15 digits by the 16th digit alone.
    std::uint64_t digits = digits18 / kDroppedDigitsScale;
    if (digits18 % kDroppedDigitsScale >= kDroppedDigitsScale / 2) ++digits;
    if (digits == kShownLimit) {
        digits = kShownLimit / 10;
        ++exponent;
    }
    // Trailing zeros are not shown; dropped eight, four, two, then one at a
    // time, each step a division by a constant.
    int count = kShownDigits;
    DropTrailingZeros<100'000'000, 8>(digits, count);
    DropTrailingZeros<10'000, 4>(digits, count);
    DropTrailingZeros<100, 2>(digits, count);
    DropTrailingZeros<10, 1>(digits, count);
    return {negative, digits, count, exponent};
}

std::size_t WriteFigure(const DecimalFigure& figure, NumberFormat format, char* out) noexcept {
    char* const start = out;
    if (figure.count == 0) {
        *out = '0';
        return 1;
    }
    const std::uint64_t digits = figure.digits;
    const int count = figure.count;
    const int exponent = figure.exponent;
    const char separator = format.decimal_separator;
    if (figure.negative) *out++ = '-';

    if (exponent > kMaxFixedExponent || exponent < kMinFixedExponent) {
        // Scientific: d[.ddd]E[-]x
        const std::uint64_t rest_scale = detail::kUint64PowersOfTen[static_cast<std::size_t>(count - 1)];
        *out++ = static_cast<char>('0' + digits / rest_scale);
        if (count > 1) {
            *out++ = separator;
            out = WriteDigits(digits % rest_scale, count - 1, out);
        }
        *out++ = 'E';
        const int shown_exponent = exponent - 1;
        if (shown_exponent < 0) *out++ = '-';
        out =
            WriteUnsigned(static_cast<unsigned>(shown_exponent < 0 ? -shown_exponent : shown_exponent), out);
    } else if (exponent > 0) {
        // Fixed with an integer part: the first `exponent` digits, padded with
        // zeros, then the remaining digits after the separator.
        char all[kShownDigits];
        WriteDigits(digits, count, all);
        for (int i = 0; i < exponent; ++i) *out++ = i < count ? all[i] : '0';
        if (count > exponent) {
            *out++ = separator;
            for (int i = exponent; i < count; ++i) *out++ = all[i];
        }
    } else {
        // A pure fraction: "0", the separator, -exponent zeros, the digits.
        *out++ = '0';
        *out++ = separator;
        for (int i = 0; i < -exponent; ++i) *out++ = '0';
        out = WriteDigits(digits, count, out);
    }
    return static_cast<std::size_t>(out - start);
}

std::size_t WriteGeneralNumber(double value, NumberFormat format, char* out) noexcept {
    // No calculation result is ever infinite or NaN, but the writer is total:
    // such a value has no digits to find, so it gets a word of its own.
    if (std::isnan(value)) return CopyText(kNotANumberText, out);
    if (std::isinf(value)) return CopyText(value < 0 ? kNegativeInfinityText : kInfinityText, out);
    return WriteFigure(ShownFigure(value), format, out);
}

std::string WriteGeneralNumber(double value, NumberFormat format) {
    char buffer[kMaxGeneralNumberLength];
    return std::string(buffer, WriteGeneralNumber(value, format, buffer));
}

std::string WriteFigure(const DecimalFigure& figure, NumberFormat format) {
    char buffer[kMaxGeneralNumberLength];
    return std::string(buffer, WriteFigure(figure, format, buffer));
}

}  // namespace calc
