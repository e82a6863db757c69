// Any bytes either read as an integer or give nothing; an accepted decimal
// text means what it says.
#include <cstdlib>
#include <string>
#include <string_view>

#include "calc/number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto value = calc::ReadIntegerText(text)) {
        // Written back in decimal, the value must read as itself.
        if (calc::ReadIntegerText(std::to_string(*value)) != value) std::abort();
    }
    return 0;
}
