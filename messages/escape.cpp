#include "messages/escape.h"

#include <cstddef>
#include <cstdint>

namespace messages {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

void AppendHexEscape(unsigned char byte, std::string& out) {
    out += "\\x";
    out += kHexDigits[byte >> 4];
    out += kHexDigits[byte & 0xF];
}

// Code points that act on a terminal's display rather than show.
constexpr bool ActsOnDisplay(char32_t code) noexcept {
    return (code >= 0x80 && code <= 0x9F) || (code >= 0x202A && code <= 0x202E) ||
           (code >= 0x2066 && code <= 0x2069);
}

}  // namespace

std::size_t Utf8Sequence(std::string_view text, char32_t& code) noexcept {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t min = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
        min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i) & 0x3F);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (code < min || surrogate || code > 0x10FFFF) return 0;
    return length;
}

void AppendUtf8(char32_t code, std::string& out) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

namespace {

// The length of the GB 18030 character at the start of text: 2 or 4 for a
// multi-byte one, 0 for none.
std::size_t Gb18030Sequence(std::string_view text) noexcept {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    if (text.size() < 2 || at(0) < 0x81 || at(0) > 0xFE) return 0;
    if (at(1) >= 0x40 && at(1) <= 0xFE && at(1) != 0x7F) return 2;
    if (text.size() >= 4 && at(1) >= 0x30 && at(1) <= 0x39 && at(2) >= 0x81 && at(2) <= 0xFE &&
        at(3) >= 0x30 && at(3) <= 0x39)
        return 4;
    return 0;
}

}  // namespace

void AppendEscaped(std::string_view text, std::string& out, Encoding encoding) {
    for (std::size_t at = 0; at < text.size();) {
        const char c = text[at];
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 && encoding == Encoding::kGb18030) {
            const std::size_t length = Gb18030Sequence(text.substr(at));
            if (length == 0) {
                out += c;  // kept, as in UTF-8 text
                ++at;
            } else {
                out.append(text.substr(at, length));
                at += length;
            }
            continue;
        }
        if (byte >= 0x80) {
            char32_t code = 0;
            const std::size_t length = Utf8Sequence(text.substr(at), code);
            if (length != 0 && ActsOnDisplay(code)) {
                for (std::size_t i = 0; i < length; ++i)
                    AppendHexEscape(static_cast<unsigned char>(text[at + i]), out);
            } else {
                out.append(text.substr(at, length == 0 ? 1 : length));
            }
            at += length == 0 ? 1 : length;
            continue;
        }
        ++at;
        if (byte >= 0x20 && byte != 0x7F && c != '\\') {
            out += c;
            continue;
        }
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                AppendHexEscape(byte, out);
        }
    }
}

bool IsUtf8(std::string_view text) noexcept {
    // ASCII, as most cells and keys are, at once.
    std::size_t at = 0;
    while (at < text.size() && static_cast<unsigned char>(text[at]) < 0x80) ++at;
    while (at < text.size()) {
        char32_t code = 0;
        const std::size_t length = Utf8Sequence(text.substr(at), code);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

void AppendJsonString(std::string_view text, std::string& out) {
    out += '"';
    // Runs of characters that need no escape are appended whole.
    std::size_t run = 0;
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte >= 0x20 && byte < 0x80 && byte != '"' && byte != '\\') {
            ++at;
            continue;
        }
        char32_t code = byte;
        const std::size_t length = byte < 0x80 ? 1 : Utf8Sequence(text.substr(at), code);
        if (byte >= 0x80 && length != 0) {
            at += length;
            continue;
        }
        out.append(text.substr(run, at - run));
        if (length == 0) {
            out += "\xEF\xBF\xBD";  // U+FFFD, the replacement character
        } else if (code == '"' || code == '\\') {
            out += '\\';
            out += static_cast<char>(code);
        } else {
            out += "\\u00";
            out += kHexDigits[code >> 4];
            out += kHexDigits[code & 0xF];
        }
        ++at;
        run = at;
    }
    out.append(text.substr(run));
    out += '"';
}

}  // namespace messages
