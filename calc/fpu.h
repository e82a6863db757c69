#pragma once
// The floating-point environment the calculation runs under.
//
// Amounts are computed in the 80-bit extended format: 64-bit significand,
// round to nearest, ties to even, after every operation. Where the x87 unit
// computes them, it honours that only while its precision-control field says
// "extended", so the program sets the control word itself at start-up instead
// of trusting whatever the process inherited. All exception traps stay
// masked: overflow of the salary is found by an explicit test, so no signal
// handler is ever needed.
//
// Where the software type computes them (TAX_SOFT_EXTENDED), the result
// depends on no processor state and there is nothing to set.

#include <cstdint>

namespace calc {

#if !defined(TAX_SOFT_EXTENDED)
// Precision control 64-bit significand (bits 8-9), round to nearest (bits
// 10-11 clear), every exception masked (bits 0-5), the legacy infinity bit
// (12) set. Bit 6 is reserved and always reads back as one.
inline constexpr std::uint16_t kCalculationControlWord = 0x137F;

std::uint16_t ReadFpuControlWord() noexcept;
void WriteFpuControlWord(std::uint16_t word) noexcept;
#endif

// Clears pending x87 exception flags and installs kCalculationControlWord;
// does nothing for the software type. Called at start-up and after an error
// box reports a floating-point error.
void ResetFloatingPointState() noexcept;

}  // namespace calc
