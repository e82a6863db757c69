#include "messages/failure_messages.h"

#include "rtl/exceptions.h"
#include "rtl/string_table.h"

namespace messages {

using calc::TaxFailure;

std::string_view FailureClassName(TaxFailure failure) noexcept {
    switch (failure) {
        case TaxFailure::kInvalidSalary:
        case TaxFailure::kInvalidBase:
            return rtl::EConvertError::kName;
        case TaxFailure::kSalaryOverflow:
            return rtl::EOverflow::kName;
        case TaxFailure::kNetUnreachable:
            return rtl::ERangeError::kName;
        case TaxFailure::kNone:
            break;
    }
    return {};
}

std::string FailureMessage(const calc::FailureReport& report) {
    switch (report.failure) {
        case TaxFailure::kInvalidSalary:
            return rtl::FormatResString(rtl::kSInvalidFloat, {report.text});
        case TaxFailure::kSalaryOverflow:
            return std::string(rtl::LoadResString(rtl::kSOverflow));
        case TaxFailure::kInvalidBase:
            return rtl::FormatResString(rtl::kSInvalidInteger, {report.text});
        case TaxFailure::kNetUnreachable:
            return "'" + std::string(report.text) + "' is beyond the after-tax pay of any salary";
        case TaxFailure::kNone:
            break;
    }
    return {};
}

}  // namespace messages
