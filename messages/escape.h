#pragma once
// Texts echoed from the input, made safe for where they are shown.
//
// On a terminal (and in one line of taxcalc's answers), the bytes that a
// terminal or a line-based reader would act on are written as escapes:
// "\t", "\r", "\n", "\\" for a backslash, and "\xHH" (lower-case hex) for
// each byte of
//   - the other C0 controls and DEL,
//   - the C1 controls U+0080 to U+009F in UTF-8 (U+009B starts an escape
//     sequence on some terminals),
//   - the bidirectional embeddings and overrides U+202A to U+202E and the
//     isolates U+2066 to U+2069, which reorder what follows them on screen.
// Every other byte, UTF-8 or not, is kept, so the escaping can be undone:
//   "a\tb"            -> "a\\tb"
//   "\xC2\x9B" "2J"   -> "\\xc2\\x9b2J"
//   "张三"            -> "张三"
//
// In JSON, a text is a string with '"', '\\' and the C0 controls escaped;
// bytes that are not UTF-8 become U+FFFD, since JSON holds only Unicode.

#include <string>
#include <string_view>

namespace messages {

// The encoding of a text echoed: UTF-8, or a Chinese file's GB 18030 (GBK
// and GB 2312 within it), whose two-byte characters may end in any byte
// from 0x40 (a backslash, 0x5C, among them) and four-byte ones in a digit:
// such a character is kept whole, never escaped byte by byte.
//   "Íõ­\" (王璡 in GBK) -> kept as it is
enum class Encoding { kUtf8, kGb18030 };

void AppendEscaped(std::string_view text, std::string& out, Encoding encoding = Encoding::kUtf8);

// Whether text is well-formed UTF-8 (no overlong forms, surrogates or
// code points beyond U+10FFFF).
bool IsUtf8(std::string_view text) noexcept;
// The length of the well-formed UTF-8 sequence at the start of text, or 0
// when it is none; its code point in code.
std::size_t Utf8Sequence(std::string_view text, char32_t& code) noexcept;
// A code point (at most U+10FFFF, no surrogate) written in UTF-8.
void AppendUtf8(char32_t code, std::string& out);

void AppendJsonString(std::string_view text, std::string& out);

}  // namespace messages
