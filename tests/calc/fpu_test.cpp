#include <gtest/gtest.h>

#include <cstdint>

#include "calc/fpu.h"

namespace {

#if !defined(TAX_SOFT_EXTENDED)
TEST(Fpu, ResetInstallsExtendedPrecisionRoundToNearest) {
    const std::uint16_t saved = calc::ReadFpuControlWord();
    calc::WriteFpuControlWord(0x027F);  // double precision, as some runtimes leave it
    calc::ResetFloatingPointState();
    EXPECT_EQ(calc::ReadFpuControlWord(), calc::kCalculationControlWord);
    // 1 + 2^-63 survives only in a 64-bit significand.
    volatile long double tiny = 0x1p-63L;
    EXPECT_NE(1.0L + tiny, 1.0L);
    calc::WriteFpuControlWord(saved);
}
#endif

}  // namespace
