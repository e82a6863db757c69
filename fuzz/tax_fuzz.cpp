// The whole calculation: the input up to its first tab is the salary, the
// rest the base ("1000" without a tab). Every input gives a text in the
// general number format or a failure that names one of its texts; anything
// else aborts.
#include <cstdlib>
#include <string_view>

#include "calc/number_text.h"
#include "calc/tax.h"
#include "fuzz/fuzz_case.h"
#include "fuzz/general_format.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const auto [input, salary, base, separator] = fuzz::CaseOf(data, size);
    const calc::NumberFormat format{separator};
    const calc::TaxOutcome outcome = calc::WorkOutTax(salary, base, format);
    switch (outcome.failure.failure) {
        case calc::TaxFailure::kNone:
            if (!fuzz::IsGeneralNumberText(calc::WriteGeneralNumber(outcome.working.tax, format), separator))
                std::abort();
            break;
        case calc::TaxFailure::kInvalidSalary:
            if (outcome.failure.text != salary) std::abort();
            break;
        case calc::TaxFailure::kInvalidBase:
            if (outcome.failure.text != base) std::abort();
            break;
        case calc::TaxFailure::kSalaryOverflow:
            break;
        case calc::TaxFailure::kNetUnreachable:
            std::abort();  // only gross from net says so
    }
    return 0;
}
