#include "calc/number_format.h"

#include <cstring>

namespace calc {

bool IsUsableDecimalSeparator(char separator) noexcept {
    const auto byte = static_cast<unsigned char>(separator);
    if (byte <= 0x20 || byte >= 0x7F) return false;
    if (byte >= '0' && byte <= '9') return false;
    return std::strchr("+-eE", separator) == nullptr;
}

}  // namespace calc
