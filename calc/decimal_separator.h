#pragma once
// The one decimal separator that reading and writing numbers share.
//
// It follows the numeric category of the user's locale: its decimal point
// when that is a single byte, otherwise ".". The value is process-wide and changes only
// between calculations (at start-up, when the desktop's locale changes, or
// when a tool overrides it).

namespace calc {

inline constexpr char kFallbackDecimalSeparator = '.';

char DecimalSeparator() noexcept;
void SetDecimalSeparator(char separator) noexcept;

// Reads the numeric category of the user's locale from the environment
// (LC_ALL, LC_NUMERIC, LANG) and sets the separator from it: the locale's
// decimal point when that is a single byte, "." otherwise and when the
// setting cannot be read. The process's global locale is not changed.
// Returns the separator now in force.
char ReadDecimalSeparatorFromLocale() noexcept;

// Whether a character can serve as the separator without making number texts
// ambiguous: printable ASCII, not a digit, sign, blank or exponent letter.
bool IsUsableDecimalSeparator(char separator) noexcept;

}  // namespace calc
