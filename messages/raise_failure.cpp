#include "messages/exceptions.h"
#include "messages/failure_messages.h"

namespace messages {

// Apart from the texts, so that a program that only shows messages (and
// constructs no exception) links none of this.
void RaiseFailure(const calc::FailureReport& report) {
    std::string message = FailureMessage(report);
    switch (report.failure) {
        case calc::TaxFailure::kSalaryOverflow:
            throw EOverflow(std::move(message));
        case calc::TaxFailure::kNetUnreachable:
            throw ERangeError(std::move(message));
        default:
            throw EConvertError(std::move(message));
    }
}

}  // namespace messages
