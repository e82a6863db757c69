#include "messages/failure_messages.h"

#include "messages/exceptions.h"
#include "messages/string_table.h"

namespace messages {

using calc::TaxFailure;

std::string_view FailureClassName(TaxFailure failure) noexcept {
    switch (failure) {
        case TaxFailure::kInvalidSalary:
        case TaxFailure::kInvalidBase:
            return EConvertError::kName;
        case TaxFailure::kSalaryOverflow:
            return EOverflow::kName;
        case TaxFailure::kNetUnreachable:
            return ERangeError::kName;
        case TaxFailure::kNone:
            break;
    }
    return {};
}

std::string FailureMessage(const calc::FailureReport& report) {
    switch (report.failure) {
        case TaxFailure::kInvalidSalary:
            return FormatResString(kSInvalidFloat, {report.text});
        case TaxFailure::kSalaryOverflow:
            return std::string(LoadResString(kSOverflow));
        case TaxFailure::kInvalidBase:
            return FormatResString(kSInvalidInteger, {report.text});
        case TaxFailure::kNetUnreachable:
            return "'" + std::string(report.text) + "' is beyond the after-tax pay of any salary";
        case TaxFailure::kNone:
            break;
    }
    return {};
}

}  // namespace messages
