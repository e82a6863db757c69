// Any bytes either read as a finite extended value or raise EConvertError
// with the whole text in the message.
#include <cstdlib>
#include <string>
#include <string_view>

#include "calc/decimal_separator.h"
#include "calc/number_text.h"
#include "rtl/exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    calc::SetDecimalSeparator(size % 2 == 0 ? '.' : ',');
    try {
        const calc::Extended value = calc::ReadRealText(text);
        if (calc::IsInfinite(value) || !(value == value)) std::abort();  // infinite or NaN
    } catch (const rtl::EConvertError& e) {
        if (e.Message() != "'" + std::string(text) + "' is not a valid floating point value") std::abort();
    }
    return 0;
}
