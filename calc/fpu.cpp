#include "calc/fpu.h"

#if defined(TAX_SOFT_EXTENDED)

namespace calc {

void ResetFloatingPointState() noexcept {}

}  // namespace calc

#else

#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64,
              "the x87 build needs long double to be the 80-bit x87 extended format "
              "(GCC or Clang on x86 or x86-64); elsewhere build with TAX_SOFT_EXTENDED");

namespace calc {

std::uint16_t ReadFpuControlWord() noexcept {
    std::uint16_t word = 0;
    asm volatile("fnstcw %0" : "=m"(word));
    return word;
}

void WriteFpuControlWord(std::uint16_t word) noexcept { asm volatile("fldcw %0" : : "m"(word)); }

void ResetFloatingPointState() noexcept {
    asm volatile("fnclex");
    WriteFpuControlWord(kCalculationControlWord);
}

}  // namespace calc

#endif
