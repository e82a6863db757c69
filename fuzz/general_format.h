#pragma once
// Whether a text is in the general number format the writer produces: an
// optional "-", then either the fixed form (digits with an optional fraction,
// or "0" and a fraction) or the scientific form "d[.ddd]E[-]n", with at most
// 15 significant digits, no trailing zeros after the separator, and no "-0".

#include <cctype>
#include <string_view>

namespace fuzz {

inline bool IsGeneralNumberText(std::string_view s, char separator) {
    if (s == "0") return true;
    if (!s.empty() && s.front() == '-') s.remove_prefix(1);
    if (s.empty()) return false;

    const auto e = s.find('E');
    const std::string_view mantissa = s.substr(0, e);
    int significant = 0;
    bool seen_nonzero = false, after_separator = false;
    for (const char c : mantissa) {
        if (c == separator && !after_separator) {
            after_separator = true;
            continue;
        }
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        seen_nonzero = seen_nonzero || c != '0';
        if (seen_nonzero) ++significant;
    }
    if (!seen_nonzero || significant > 15) return false;
    if (after_separator && (mantissa.back() == '0' || mantissa.back() == separator)) return false;
    if (mantissa.front() == '0' && mantissa.size() > 1 && mantissa[1] != separator) return false;
    if (e == std::string_view::npos) return true;

    // Scientific: one leading digit 1-9, exponent without leading zeros or "+".
    if (mantissa.front() == '0' || (mantissa.size() > 1 && mantissa[1] != separator)) return false;
    std::string_view exponent = s.substr(e + 1);
    if (!exponent.empty() && exponent.front() == '-') exponent.remove_prefix(1);
    if (exponent.empty() || exponent.front() == '0') return false;
    for (const char c : exponent) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

}  // namespace fuzz
