#include <gtest/gtest.h>

#include <string>

#include "rtl/exceptions.h"
#include "rtl/fpu.h"
#include "rtl/string_table.h"

namespace {

using namespace std::string_literals;

TEST(StringTable, HoldsTheEntriesByNumber) {
    EXPECT_EQ(rtl::LoadResString(rtl::StringId(65504)), "Floating point overflow");
    EXPECT_EQ(rtl::LoadResString(rtl::StringId(65514)), "Application Error");
    EXPECT_EQ(rtl::LoadResString(rtl::StringId(1)), "");
}

TEST(StringTable, FormatsArgumentsLiterally) {
    // An argument holding "%s" must not be expanded again.
    EXPECT_EQ(rtl::FormatResString(rtl::kSInvalidFloat, {"%s%p%"}),
              "'%s%p%' is not a valid floating point value");
    EXPECT_EQ(rtl::FormatResString(rtl::kSInvalidInteger, {std::string_view("a\0b", 3)}),
              "'a\0b' is not a valid integer value"s);
    EXPECT_EQ(rtl::FormatResString(rtl::kSExceptionInModule,
                                   {"EConvertError", "Tax_Project", "0001A2B3", "bad", "."}),
              "Exception EConvertError in module Tax_Project at 0001A2B3.\r\nbad.\r\n");
}

TEST(Exceptions, ClassNamesAndFamilies) {
    const rtl::EOverflow overflow("Floating point overflow");
    const rtl::Exception& base = overflow;
    EXPECT_STREQ(base.ClassName(), "EOverflow");
    EXPECT_STREQ(base.what(), "Floating point overflow");
    EXPECT_NE(dynamic_cast<const rtl::EMathError*>(&base), nullptr);
    EXPECT_NE(dynamic_cast<const rtl::EExternal*>(&base), nullptr);
    EXPECT_EQ(dynamic_cast<const rtl::EConvertError*>(&base), nullptr);
    EXPECT_STREQ(rtl::EAbort("").ClassName(), "EAbort");
}

#if !defined(TAX_SOFT_EXTENDED)
TEST(Fpu, ResetInstallsExtendedPrecisionRoundToNearest) {
    const std::uint16_t saved = rtl::ReadFpuControlWord();
    rtl::WriteFpuControlWord(0x027F);  // double precision, as some runtimes leave it
    rtl::ResetFloatingPointState();
    EXPECT_EQ(rtl::ReadFpuControlWord(), rtl::kCalculationControlWord);
    // 1 + 2^-63 survives only in a 64-bit significand.
    volatile long double tiny = 0x1p-63L;
    EXPECT_NE(1.0L + tiny, 1.0L);
    rtl::WriteFpuControlWord(saved);
}
#endif

}  // namespace
