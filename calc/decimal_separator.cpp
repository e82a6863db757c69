#include "calc/decimal_separator.h"

#include <clocale>
#include <cstring>

namespace calc {
namespace {

char g_separator = kFallbackDecimalSeparator;

}  // namespace

char DecimalSeparator() noexcept { return g_separator; }

void SetDecimalSeparator(char separator) noexcept { g_separator = separator; }

char ReadDecimalSeparatorFromLocale() noexcept {
    std::setlocale(LC_ALL, "");
    const std::lconv* conventions = std::localeconv();
    const char* point = conventions != nullptr ? conventions->decimal_point : nullptr;
    // A multi-byte separator (or none) cannot take part in a byte-wise number
    // text, so the neutral point stands in for it.
    const bool single_byte = point != nullptr && std::strlen(point) == 1;
    g_separator = single_byte ? point[0] : kFallbackDecimalSeparator;
    return g_separator;
}

bool IsUsableDecimalSeparator(char separator) noexcept {
    const auto byte = static_cast<unsigned char>(separator);
    if (byte <= 0x20 || byte >= 0x7F) return false;
    if (byte >= '0' && byte <= '9') return false;
    return std::strchr("+-eE", separator) == nullptr;
}

}  // namespace calc
