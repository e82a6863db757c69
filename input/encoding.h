#pragma once
// The two encodings payroll files come in: UTF-8, and GB 18030 (GBK and GB
// 2312 within it), which spreadsheets on a Chinese Windows write as "CSV".
// A cell that is not UTF-8 is taken to be GB 18030, and read through the C
// library's iconv where its words matter (a header's names, a month
// written 2025年1月, 是 and 否); an employee's key is kept as the file wrote
// it, byte for byte.

#include <optional>
#include <string>
#include <string_view>

#include "messages/escape.h"

namespace input {

// Whether text is well-formed UTF-8 (messages/escape.h).
using messages::IsUtf8;

// GB 18030 text as UTF-8; none where it is not GB 18030 (or the C library
// has no converter for it).
std::optional<std::string> Gb18030ToUtf8(std::string_view text);

}  // namespace input
