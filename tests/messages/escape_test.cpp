// Texts echoed to a terminal or into JSON: what acts on a display is
// escaped, everything else kept, and the escaping can be undone.

#include <gtest/gtest.h>

#include <string>

#include "messages/escape.h"

namespace {

std::string Escaped(std::string_view text) {
    std::string out;
    messages::AppendEscaped(text, out);
    return out;
}

std::string Json(std::string_view text) {
    std::string out;
    messages::AppendJsonString(text, out);
    return out;
}

TEST(Escape, WhatActsOnATerminalIsEscapedByteForByte) {
    struct Case {
        const char* text;
        const char* escaped;
    };
    for (const Case& c : {
             Case{"a\tb\r\n\\", "a\\tb\\r\\n\\\\"},
             Case{"\x1b[2J\x7f", "\\x1b[2J\\x7f"},
             // U+009B, the one-byte CSI of some terminals, and U+0080.
             Case{"\xC2\x9B"
                  "2J\xC2\x80",
                  "\\xc2\\x9b2J\\xc2\\x80"},
             // The embeddings and overrides, and the isolates.
             Case{"\xE2\x80\xAA\xE2\x80\xAE", "\\xe2\\x80\\xaa\\xe2\\x80\\xae"},
             Case{"\xE2\x81\xA6x\xE2\x81\xA9", "\\xe2\\x81\\xa6x\\xe2\\x81\\xa9"},
             // Their neighbours are text: U+00A0, U+2029 (a paragraph
             // separator), U+206A.
             Case{"\xC2\xA0\xE2\x80\xA9\xE2\x81\xAA", "\xC2\xA0\xE2\x80\xA9\xE2\x81\xAA"},
             // UTF-8 text and bytes of other encodings (GBK) are kept.
             Case{"张三", "张三"},
             Case{"\xD5\xC5\xC8\xFD", "\xD5\xC5\xC8\xFD"},
             // A lone C1 byte is not UTF-8 for U+009B: kept, as GBK needs.
             Case{"\x9B", "\x9B"},
         }) {
        EXPECT_EQ(Escaped(c.text), c.escaped) << c.text;
    }
}

// GBK's two-byte characters may end in the byte of a backslash (王璡 is
// CD F5 AD 5C): escaped by characters, such a key comes out as it went in,
// while a backslash of its own is still escaped.
TEST(Escape, GbkTextIsEscapedByItsCharacters) {
    const auto gbk = [](std::string_view text) {
        std::string out;
        messages::AppendEscaped(text, out, messages::Encoding::kGb18030);
        return out;
    };
    EXPECT_EQ(gbk("\xCD\xF5\xAD\x5C"), "\xCD\xF5\xAD\x5C");
    EXPECT_EQ(Escaped("\xCD\xF5\xAD\x5C"), "\xCD\xF5\xAD\\\\");  // read as UTF-8: the byte escaped
    EXPECT_EQ(gbk("a\\b\t"), "a\\\\b\\t");
    // A four-byte character (GB 18030's digits in second and fourth place).
    EXPECT_EQ(gbk("\x81\x30\x81\x30x"), "\x81\x30\x81\x30x");
}

TEST(Escape, JsonHoldsUnicodeOnly) {
    EXPECT_EQ(Json("a\"b\\c\n\x01"), "\"a\\\"b\\\\c\\u000a\\u0001\"");
    EXPECT_EQ(Json("张三"), "\"张三\"");
    // Text between the escapes is kept whole, before, between and after.
    EXPECT_EQ(Json("张\"三 x\xD5y\t"), "\"张\\\"三 x\xEF\xBF\xBDy\\u0009\"");
    // Bytes that are not UTF-8 (GBK, an overlong form, a surrogate) become
    // U+FFFD each.
    EXPECT_EQ(Json("\xD5\xC5"), "\"\xEF\xBF\xBD\xEF\xBF\xBD\"");
    EXPECT_EQ(Json("\xC0\xAF"), "\"\xEF\xBF\xBD\xEF\xBF\xBD\"");
    EXPECT_EQ(Json("\xED\xA0\x80"), "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"");
    EXPECT_TRUE(messages::IsUtf8("张三 a"));
    EXPECT_FALSE(messages::IsUtf8("\xD5\xC5\xC8\xFD"));
    EXPECT_FALSE(messages::IsUtf8("\xF4\x90\x80\x80"));  // beyond U+10FFFF
    EXPECT_FALSE(messages::IsUtf8("\xE5\xBC"));          // cut short
}

}  // namespace
