#include "messages/string_table.h"

#include <array>
#include <utility>

namespace messages {
namespace {

constexpr std::array<std::pair<StringId, std::string_view>, 5> kEntries{{
    {kSOverflow, "Floating point overflow"},
    {kSExceptionInModule, "Exception %s in module %s at %p.\r\n%s%s\r\n"},
    {kSApplicationError, "Application Error"},
    {kSInvalidInteger, "'%s' is not a valid integer value"},
    {kSInvalidFloat, "'%s' is not a valid floating point value"},
}};

}  // namespace

std::string_view LoadResString(StringId id) noexcept {
    for (const auto& [key, text] : kEntries) {
        if (key == id) return text;
    }
    return {};
}

std::string FormatResString(StringId id, std::initializer_list<std::string_view> args) {
    const std::string_view format = LoadResString(id);
    std::string out;
    std::size_t reserve = format.size();
    for (std::string_view arg : args) reserve += arg.size();
    out.reserve(reserve);

    const std::string_view* next = args.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        const bool placeholder =
            format[i] == '%' && i + 1 < format.size() && (format[i + 1] == 's' || format[i + 1] == 'p');
        if (placeholder && next != args.end()) {
            out += *next++;
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

}  // namespace messages
