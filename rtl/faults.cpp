#include "rtl/faults.h"

#include <cstdio>
#include <string>

#include "rtl/exceptions.h"
#include "rtl/fpu.h"
#include "rtl/string_table.h"

namespace rtl {

void RaiseFault(std::uint32_t status) {
    ResetFloatingPointState();
    switch (status) {
        case kStatusFloatInvalidOperation:
        case kStatusFloatStackCheck:
            throw EInvalidOp(std::string(LoadResString(kSInvalidOp)));
        case kStatusFloatDivideByZero:
            throw EZeroDivide(std::string(LoadResString(kSZeroDivide)));
        case kStatusFloatOverflow:
            throw EOverflow(std::string(LoadResString(kSOverflow)));
        default: {
            char text[48];
            std::snprintf(text, sizeof text, "External exception %08X", static_cast<unsigned>(status));
            throw EExternal(text);
        }
    }
}

}  // namespace rtl
