#include <cstdint>

#include "calc/number_text.h"
#include "calc/number_text_detail.h"

namespace calc {
namespace {

using detail::DigitValue;
using detail::HexDigitValue;
using detail::IsDigit;
using detail::SkipBlanksAndSign;

// A hexadecimal value may take another digit only while it fits in 28 bits,
// so at most eight significant digits are read; leading zeros are free.
constexpr std::uint32_t kMaxHexBeforeDigit = (1u << 28) - 1;

// The magnitude of INT32_MIN: the largest magnitude a decimal text can have.
constexpr std::uint32_t kMaxDecimalMagnitude = 2147483648u;

std::optional<std::uint32_t> ReadHexDigits(const char* p, const char* end) noexcept {
    if (p == end) return std::nullopt;
    std::uint32_t value = 0;
    for (; p != end; ++p) {
        const int digit = HexDigitValue(*p);
        if (digit < 0 || value > kMaxHexBeforeDigit) return std::nullopt;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return value;
}

// The magnitude of a decimal text, at most kMaxDecimalMagnitude.
std::optional<std::uint32_t> ReadDecimalDigits(const char* p, const char* end) noexcept {
    if (p == end) return std::nullopt;
    std::uint64_t value = 0;
    for (; p != end; ++p) {
        if (!IsDigit(*p)) return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(DigitValue(*p));
        if (value > kMaxDecimalMagnitude) return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

bool StartsWith(const char* p, const char* end, std::string_view prefix) noexcept {
    return static_cast<std::size_t>(end - p) >= prefix.size() && std::string_view(p, prefix.size()) == prefix;
}

}  // namespace

std::optional<std::int32_t> ReadIntegerText(std::string_view text) noexcept {
    const char* p = text.data();
    const char* const end = p + text.size();

    const bool negative = SkipBlanksAndSign(p, end);

    if (p != end && (*p == '$' || *p == 'x' || *p == 'X')) {
        ++p;
    } else if (StartsWith(p, end, "0x") || StartsWith(p, end, "0X")) {
        p += 2;
    } else {
        const auto magnitude = ReadDecimalDigits(p, end);
        if (!magnitude) return std::nullopt;
        if (!negative && *magnitude > kMaxDecimalMagnitude - 1) return std::nullopt;
        const std::uint32_t bits = negative ? 0u - *magnitude : *magnitude;
        return static_cast<std::int32_t>(bits);
    }

    // Hexadecimal: the digits are a 32-bit two's-complement pattern, and a
    // minus sign negates that pattern modulo 2^32 ("-$FFFFFFFF" is 1).
    const auto bits = ReadHexDigits(p, end);
    if (!bits) return std::nullopt;
    return static_cast<std::int32_t>(negative ? 0u - *bits : *bits);
}

}  // namespace calc
