// Any bytes either read as an integer or raise EConvertError with the whole
// text in the message; an accepted decimal text means what it says.
#include <cstdlib>
#include <string>
#include <string_view>

#include "calc/number_text.h"
#include "rtl/exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const std::int32_t value = calc::ReadIntegerText(text);
        // Written back in decimal, the value must read as itself.
        if (calc::ReadIntegerText(std::to_string(value)) != value) std::abort();
    } catch (const rtl::EConvertError& e) {
        if (e.Message() != "'" + std::string(text) + "' is not a valid integer value") std::abort();
    }
    return 0;
}
