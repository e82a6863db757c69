#include "input/encoding.h"

#include <iconv.h>

#include <cerrno>

namespace input {

std::optional<std::string> Gb18030ToUtf8(std::string_view text) {
    const iconv_t converter = iconv_open("UTF-8", "GB18030");
    // iconv_open's failure is (iconv_t)-1.
    if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;  // NOLINT(performance-no-int-to-ptr)
    std::string out(text.size() * 2 + 4, '\0');  // a character of 2 or 4 bytes is at most 4 in UTF-8
    char* in = const_cast<char*>(text.data());   // iconv's signature; it does not write the input
    std::size_t in_left = text.size();
    char* to = out.data();
    std::size_t to_left = out.size();
    const std::size_t done = iconv(converter, &in, &in_left, &to, &to_left);
    iconv_close(converter);
    if (done == static_cast<std::size_t>(-1) || in_left != 0) return std::nullopt;
    out.resize(out.size() - to_left);
    return out;
}

}  // namespace input
