#pragma once
// The user's decimal separator, read from the environment by the programs
// that honour the locale (the window and taxcalc); the core itself is given
// its format and never reads the environment.

namespace user_locale {

// The decimal separator of the numeric category of the user's locale, read
// from the environment (LC_ALL, LC_NUMERIC, LANG): the locale's decimal point
// when that is a single byte, "." otherwise and when the setting cannot be
// read. The process's global locale is not changed.
char DecimalSeparator() noexcept;

}  // namespace user_locale
