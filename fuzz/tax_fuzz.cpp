// The whole calculation: the input up to its first tab is the salary, the
// rest the base ("1000" without a tab). Every input gives a text in the general number format
// or one of the calculation's two exceptions; anything else aborts.
#include <cstdlib>
#include <string_view>

#include "calc/decimal_separator.h"
#include "calc/tax.h"
#include "fuzz/fuzz_case.h"
#include "fuzz/general_format.h"
#include "rtl/exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const auto [input, salary, base, separator] = fuzz::CaseOf(data, size);
    calc::SetDecimalSeparator(separator);
    try {
        const std::string tax = calc::CalculateTax(salary, base);
        if (!fuzz::IsGeneralNumberText(tax, separator)) std::abort();
    } catch (const rtl::EConvertError&) {
    } catch (const rtl::EOverflow& e) {
        if (e.Message() != "Floating point overflow") std::abort();
    }
    return 0;
}
