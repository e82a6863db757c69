#pragma once
// Calendar dates of the law: when a table or rule is in force, and the month
// a line of wages belongs to.
//
//   ReadDate("2006-05")    -> 2006-05-01 (every change of the law so far took
//                             effect on the first of a month)
//   ReadDate("2008-02-29") -> 2008-02-29      ReadDate("2007-02-29") -> none
//   ReadMonth("2024-13")   -> none

#include <compare>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace law {

struct Date {
    int year = 0;
    int month = 0;  // 1 to 12
    int day = 0;    // 1 to the month's length

    // NOLINTNEXTLINE(modernize-use-nullptr): the defaulted comparison's 0 is no pointer.
    friend constexpr auto operator<=>(const Date&, const Date&) = default;
};

// Beyond every date a text can name: the end of a rule still in force.
inline constexpr Date kNoEnd{9999, 12, 31};

// YYYY-MM-DD, a real day of the Gregorian calendar, or YYYY-MM for its first
// day.
std::optional<Date> ReadDate(std::string_view text) noexcept;
// YYYY-MM only (its first day).
std::optional<Date> ReadMonth(std::string_view text) noexcept;

// The rule of rules (each with from and to, inclusive, not overlapping)
// in force on date, or none.
template <typename Rule>
const Rule* RuleInForce(std::span<const Rule> rules, Date date) noexcept {
    for (const Rule& rule : rules) {
        if (rule.from <= date && date <= rule.to) return &rule;
    }
    return nullptr;
}

// Today on this machine's clock, in its time zone: the day a payment is
// made when none is given.
Date Today() noexcept;

void AppendDate(Date date, std::string& out);   // YYYY-MM-DD
void AppendMonth(Date date, std::string& out);  // YYYY-MM
// YYYY-MM into a buffer of at least 7 characters; returns the end.
char* PutMonth(Date date, char* to) noexcept;
std::string DateText(Date date);

}  // namespace law
