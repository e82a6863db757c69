#include <gtest/gtest.h>

#include <string>

#include "messages/exceptions.h"
#include "messages/string_table.h"

namespace {

using namespace std::string_literals;

TEST(StringTable, HoldsTheEntriesByNumber) {
    EXPECT_EQ(messages::LoadResString(messages::StringId(65504)), "Floating point overflow");
    EXPECT_EQ(messages::LoadResString(messages::StringId(65514)), "Application Error");
    EXPECT_EQ(messages::LoadResString(messages::StringId(1)), "");
}

TEST(StringTable, FormatsArgumentsLiterally) {
    // An argument holding "%s" must not be expanded again.
    EXPECT_EQ(messages::FormatResString(messages::kSInvalidFloat, {"%s%p%"}),
              "'%s%p%' is not a valid floating point value");
    EXPECT_EQ(messages::FormatResString(messages::kSInvalidInteger, {std::string_view("a\0b", 3)}),
              "'a\0b' is not a valid integer value"s);
    EXPECT_EQ(messages::FormatResString(messages::kSExceptionInModule,
                                        {"EConvertError", "Tax_Project", "0001A2B3", "bad", "."}),
              "Exception EConvertError in module Tax_Project at 0001A2B3.\r\nbad.\r\n");
}

TEST(Exceptions, ClassNamesAndFamilies) {
    const messages::EOverflow overflow("Floating point overflow");
    const messages::Exception& base = overflow;
    EXPECT_STREQ(base.ClassName(), "EOverflow");
    EXPECT_STREQ(base.what(), "Floating point overflow");
    EXPECT_NE(dynamic_cast<const messages::EMathError*>(&base), nullptr);
    EXPECT_NE(dynamic_cast<const messages::EExternal*>(&base), nullptr);
    EXPECT_EQ(dynamic_cast<const messages::EConvertError*>(&base), nullptr);
    EXPECT_STREQ(messages::EAbort("").ClassName(), "EAbort");
}

}  // namespace
