#include "input/sniff.h"

#include "messages/escape.h"

namespace input {

FileKind Sniff(std::string_view start) noexcept {
    if (start.starts_with("\xFF\xFE")) return FileKind::kUtf16LittleEndian;
    if (start.starts_with("\xFE\xFF")) return FileKind::kUtf16BigEndian;
    if (start.starts_with(std::string_view("PK\x03\x04", 4))) return FileKind::kZip;
    // Text has no NUL and few other controls; a binary file has both.
    for (const char c : start) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0) return FileKind::kBinary;
    }
    return FileKind::kText;
}

bool EndsLinesWithCr(std::string_view start) noexcept {
    return start.find('\r') != std::string_view::npos && start.find('\n') == std::string_view::npos;
}

using messages::AppendUtf8;

std::string Utf16ToUtf8(std::string_view bytes, bool big_endian) {
    constexpr char32_t kReplacement = 0xFFFD;
    std::string out;
    out.reserve(bytes.size());
    const auto unit = [&](std::size_t at) -> char32_t {
        const auto a = static_cast<unsigned char>(bytes[at]);
        const auto b = static_cast<unsigned char>(bytes[at + 1]);
        return big_endian ? static_cast<char32_t>((a << 8) | b) : static_cast<char32_t>((b << 8) | a);
    };
    std::size_t at = 0;
    if (bytes.size() >= 2 && unit(0) == 0xFEFF) at = 2;  // the mark
    for (; at + 1 < bytes.size(); at += 2) {
        const char32_t first = unit(at);
        if (first >= 0xD800 && first <= 0xDBFF && at + 3 < bytes.size()) {
            const char32_t second = unit(at + 2);
            if (second >= 0xDC00 && second <= 0xDFFF) {
                AppendUtf8(0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00), out);
                at += 2;
                continue;
            }
        }
        AppendUtf8(first >= 0xD800 && first <= 0xDFFF ? kReplacement : first, out);
    }
    if (at < bytes.size()) AppendUtf8(kReplacement, out);
    return out;
}

}  // namespace input
