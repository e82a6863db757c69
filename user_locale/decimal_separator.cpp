#include "user_locale/decimal_separator.h"

#include <langinfo.h>
#include <locale.h>

#include <cstring>

#include "calc/number_format.h"

namespace user_locale {

char DecimalSeparator() noexcept {
    // Only the numeric category is asked for, so a locale whose other
    // categories are missing (LANG=de_DE.UTF-8 with LC_MESSAGES=xx) still
    // gives its separator; the process's own locale is left as it is.
    char separator = calc::kFallbackDecimalSeparator;
    if (const locale_t numeric = newlocale(LC_NUMERIC_MASK, "", locale_t{}); numeric != locale_t{}) {
        const char* point = nl_langinfo_l(RADIXCHAR, numeric);
        // A multi-byte separator (or none) cannot take part in a byte-wise
        // number text, so the neutral point stands in for it.
        if (point != nullptr && std::strlen(point) == 1) separator = point[0];
        freelocale(numeric);
    }
    return separator;
}

}  // namespace user_locale
