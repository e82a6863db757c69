#pragma once
// The error box's caption and text, for the window and the page alike.

#include <string>
#include <string_view>

namespace messages {

// The box's text rule: a full stop is appended exactly when the first byte
// of the message's last character is above "." (0x2E). Letters, digits and
// every non-ASCII character get one; ".", ")", "!", ",", "-" and blanks do
// not; an empty message stays empty. UTF-8 in and out.
std::string WithTerminatingPeriod(std::string message);

// The application's title, which captions every error box: the program
// file's name, without its folders and without anything from its first full
// stop on, its ASCII letters lower-cased from the second character on, at
// most kMaxTitleLength characters. "/opt/TAX_PROJECT.EXE" gives
// "Tax_project", "tax.calc.exe" gives "tax", "RATES" gives "Rates"; so
// renaming the program renames its boxes. UTF-8 in and out.
inline constexpr std::size_t kMaxTitleLength = 255;
std::string TitleFromProgramPath(std::string_view path);

}  // namespace messages
