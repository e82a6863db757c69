#include "messages/failure_messages.h"
#include "rtl/exceptions.h"

namespace messages {

// Apart from the texts, so that a program that only shows messages (and
// constructs no exception) links none of this.
void RaiseFailure(const calc::FailureReport& report) {
    std::string message = FailureMessage(report);
    switch (report.failure) {
        case calc::TaxFailure::kSalaryOverflow:
            throw rtl::EOverflow(std::move(message));
        case calc::TaxFailure::kNetUnreachable:
            throw rtl::ERangeError(std::move(message));
        default:
            throw rtl::EConvertError(std::move(message));
    }
}

}  // namespace messages
