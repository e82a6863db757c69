#pragma once
// How numbers are spelled: the decimal separator that reading and writing
// share.
//
// The format travels with every call that reads or writes a number, as a
// small value, so that a conversion is a pure function of its arguments: the
// window passes the separator of the user's locale, taxcalc the one asked for
// on its command line, and machine-readable output the point.

namespace calc {

inline constexpr char kFallbackDecimalSeparator = '.';

struct NumberFormat {
    char decimal_separator = kFallbackDecimalSeparator;
};

// The format of texts meant for programs (JSON): always the point.
inline constexpr NumberFormat kMachineFormat{};

// Whether a character can serve as the separator without making number texts
// ambiguous: printable ASCII, not a digit, sign, blank or exponent letter.
bool IsUsableDecimalSeparator(char separator) noexcept;

}  // namespace calc
