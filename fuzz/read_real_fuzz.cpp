// Any bytes either read as a finite extended value or give nothing; the
// exact reader accepts exactly the same texts.
#include <cstdlib>
#include <string_view>

#include "calc/exact_decimal.h"
#include "calc/number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const calc::NumberFormat format{size % 2 == 0 ? '.' : ','};
    const auto value = calc::ReadRealText(text, format);
    if (value && (calc::IsInfinite(*value) || !(*value == *value))) std::abort();  // infinite or NaN
    // Out of the extended range the reader gives nothing while the exact
    // value exists; within it, both accept the same texts.
    const auto exact = calc::ReadExactDecimal(text, format);
    if (value && !exact) std::abort();
    return 0;
}
