#pragma once
// The one decimal separator that reading and writing numbers share.
//
// It follows the user's locale: the C library's decimal point when that is a
// single byte, otherwise ".". The value is process-wide and changes only
// between calculations (at start-up, when the desktop's locale changes, or
// when a tool overrides it).

namespace calc {

inline constexpr char kFallbackDecimalSeparator = '.';

char DecimalSeparator() noexcept;
void SetDecimalSeparator(char separator) noexcept;

// Re-reads the locale from the environment (setlocale(LC_ALL, "")) and sets
// the separator from it. Returns the separator now in force.
char ReadDecimalSeparatorFromLocale() noexcept;

// Whether a character can serve as the separator without making number texts
// ambiguous: printable ASCII, not a digit, sign, blank or exponent letter.
bool IsUsableDecimalSeparator(char separator) noexcept;

}  // namespace calc
