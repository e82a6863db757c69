#pragma once
// Small character helpers the readers share.

#include <array>
#include <cstdint>
#include <optional>

namespace calc::detail {

constexpr bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }
constexpr int DigitValue(char c) noexcept { return c - '0'; }

// The value of a hexadecimal digit, or -1.
constexpr int HexDigitValue(char c) noexcept {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// 10^0 ... 10^19, every power of ten a uint64_t holds.
inline constexpr std::array<std::uint64_t, 20> kUint64PowersOfTen = [] {
    std::array<std::uint64_t, 20> powers{};
    std::uint64_t p = 1;
    for (auto& power : powers) {
        power = p;
        p *= 10;
    }
    return powers;
}();

// Only the space counts as a blank: tabs and other white space are not skipped.
constexpr bool IsBlank(char c) noexcept { return c == ' '; }

// Both readers start alike: leading blanks, then at most one sign directly
// before the number. Advances p past them and says whether the sign was "-".
constexpr bool SkipBlanksAndSign(const char*& p, const char* end) noexcept {
    while (p != end && IsBlank(*p)) ++p;
    if (p != end && (*p == '+' || *p == '-')) return *p++ == '-';
    return false;
}

// The end of a real number text: an optional exponent ("E" or "e", a sign,
// digits) and blanks. Exponent digits are taken while the exponent is below
// `limit`; a digit that arrives after that is left over, and anything left
// over makes the text invalid (nothing). Advances p.
constexpr std::optional<int> ReadExponentAndEnd(const char*& p, const char* end, int limit) noexcept {
    int exponent = 0;
    if (p != end && (*p == 'E' || *p == 'e')) {
        ++p;
        bool negative_exponent = false;
        if (p != end && (*p == '+' || *p == '-')) {
            negative_exponent = *p == '-';
            ++p;
        }
        for (; p != end && IsDigit(*p) && exponent < limit; ++p) exponent = exponent * 10 + DigitValue(*p);
        if (negative_exponent) exponent = -exponent;
    }
    while (p != end && IsBlank(*p)) ++p;
    if (p != end) return std::nullopt;
    return exponent;
}

}  // namespace calc::detail
