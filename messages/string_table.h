#pragma once
// The program's string table: every text the program shows that is not part of
// the window description, keyed by its entry number.

#include <initializer_list>
#include <string>
#include <string_view>

namespace messages {

enum StringId : int {
    kSOverflow = 65504,           // "Floating point overflow"
    kSExceptionInModule = 65513,  // the failed-start box's text
    kSApplicationError = 65514,   // the failed-start box's caption
    kSInvalidInteger = 65520,     // "'%s' is not a valid integer value"
    kSInvalidFloat = 65521,       // "'%s' is not a valid floating point value"
};

// The entry's text; an unknown entry gives the empty text.
std::string_view LoadResString(StringId id) noexcept;

// The entry's text with each "%s" (and the address placeholder "%p") replaced,
// in order, by the next argument, taken literally: an argument may itself
// hold "%" or any byte.
std::string FormatResString(StringId id, std::initializer_list<std::string_view> args);

}  // namespace messages
