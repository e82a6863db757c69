#pragma once
// The fault table: the processor's floating-point faults, by status code,
// and the exception each becomes.
//
// The calculation runs with every trap masked and tests for overflow itself,
// so no fault arises on its path; the table gives any code that does detect a
// fault the same classes and messages, and restores a clean floating-point
// state first.

#include <cstdint>

namespace rtl {

enum FaultStatus : std::uint32_t {
    kStatusFloatDivideByZero = 0xC000008E,
    kStatusFloatInvalidOperation = 0xC0000090,
    kStatusFloatOverflow = 0xC0000091,
    kStatusFloatStackCheck = 0xC0000092,
};

// Resets the floating-point state and throws the fault's exception:
// EInvalidOp, EZeroDivide or EOverflow with the table's message, or EExternal
// for a status the table does not hold.
[[noreturn]] void RaiseFault(std::uint32_t status);

}  // namespace rtl
