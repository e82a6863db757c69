#include "input/values.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <iterator>
#include <string>

namespace input {
namespace {

// "30,000.50" as "30000.50": groups of three digits after a first group of
// one to three; nothing else is a grouping.
bool Ungroup(std::string_view text, std::string& out) {
    const std::size_t point = std::min(text.find('.'), text.size());
    const std::string_view whole = text.substr(0, point);
    std::size_t group = 0;
    bool first = true;
    for (const char c : whole) {
        if (c == ',') {
            if (group == 0 || group > 3 || (!first && group != 3)) return false;
            first = false;
            group = 0;
            continue;
        }
        out += c;
        ++group;
    }
    if (!first && group != 3) return false;
    out += text.substr(point);
    return true;
}

// An amount whose commas group thousands, without them: text is moved onto
// plain, which holds the digits; the problem where a comma groups nothing.
// A grouped amount is short; one too long to be an amount is refused as it
// stands.
law::AmountProblem WithoutGrouping(std::string_view& text, std::string& plain) {
    if (text.find(',') == std::string_view::npos) return law::AmountProblem::kNone;
    constexpr std::size_t kLongestGrouped = 32;
    if (text.size() > kLongestGrouped) return law::AmountProblem::kTooLarge;
    if (!Ungroup(text, plain)) return law::AmountProblem::kComma;
    text = plain;
    return law::AmountProblem::kNone;
}

// A spreadsheet keeps a number in binary and shows at most 15 significant
// digits of it; that is what its user typed.
constexpr int kShownDigits = 15;
// A spreadsheet's number is short; a longer text is no such number.
constexpr std::size_t kLongestNumber = 40;

// The decimal text (no exponent) of a spreadsheet's number text, rounded
// half up to kShownDigits significant digits; empty when it is no number.
std::string ShownNumber(std::string_view text) {
    std::string out;
    if (text.size() > kLongestNumber) return out;
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::string digits;
    int point = -1;  // digits before the point
    std::size_t at = 0;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c >= '0' && c <= '9') {
            digits += c;
        } else if (c == '.' && point < 0) {
            point = static_cast<int>(digits.size());
        } else {
            break;
        }
    }
    if (digits.empty()) return out;
    if (point < 0) point = static_cast<int>(digits.size());
    if (at < text.size()) {
        if (text[at] != 'e' && text[at] != 'E') return out;
        int exponent = 0;
        std::string_view rest = text.substr(at + 1);
        if (!rest.empty() && rest.front() == '+') rest.remove_prefix(1);
        const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), exponent);
        if (error != std::errc() || end != rest.data() + rest.size() || exponent < -30 || exponent > 30)
            return out;
        point += exponent;
    }
    // Leading zeros off, keeping the point's place.
    std::size_t lead = 0;
    while (lead < digits.size() && digits[lead] == '0') ++lead;
    digits.erase(0, lead);
    point -= static_cast<int>(lead);
    if (digits.empty()) return "0";
    if (digits.size() > static_cast<std::size_t>(kShownDigits)) {
        const bool up = digits[kShownDigits] >= '5';
        digits.resize(kShownDigits);
        if (up) {
            int i = kShownDigits - 1;
            while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9')
                digits[static_cast<std::size_t>(i--)] = '0';
            if (i < 0) {
                digits.insert(digits.begin(), '1');
                ++point;
            } else {
                ++digits[static_cast<std::size_t>(i)];
            }
        }
    }
    while (!digits.empty() && static_cast<int>(digits.size()) > point && digits.back() == '0')
        digits.pop_back();
    if (negative) out += '-';
    if (point <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-point), '0');
        out += digits;
    } else if (static_cast<std::size_t>(point) >= digits.size()) {
        out += digits;
        out.append(static_cast<std::size_t>(point) - digits.size(), '0');
    } else {
        out.append(digits, 0, static_cast<std::size_t>(point));
        out += '.';
        out.append(digits, static_cast<std::size_t>(point));
    }
    return out;
}

bool Digits(std::string_view text) noexcept {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<int> Whole(std::string_view text) noexcept {
    if (!Digits(text) || text.size() > 4) return std::nullopt;
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

constexpr bool IsLeap(int year) noexcept { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

constexpr int DaysIn(int year, int month) noexcept {
    constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

// YEAR, MONTH and, if given, DAY as a month's first day, when all are real.
std::optional<law::Date> MonthOf(std::string_view year, std::string_view month,
                                 std::string_view day) noexcept {
    if (year.size() != 4) return std::nullopt;
    const auto y = Whole(year);
    const auto m = month.size() <= 2 ? Whole(month) : std::nullopt;
    if (!y || !m || *y < 1 || *m < 1 || *m > 12) return std::nullopt;
    if (!day.empty()) {
        const auto d = day.size() <= 2 ? Whole(day) : std::nullopt;
        if (!d || *d < 1 || *d > DaysIn(*y, *m)) return std::nullopt;
    }
    return law::Date{*y, *m, 1};
}

// A time of day after a date, as spreadsheets export a date cell: " HH:MM"
// with seconds if any.
bool IsTimeOfDay(std::string_view text) noexcept {
    if (text.empty() || text.front() != ' ') return false;
    text.remove_prefix(1);
    if (text.size() < 4 || text.size() > 12) return false;
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || c == ':' || c == '.'; }) &&
           text.find(':') != std::string_view::npos;
}

std::optional<law::Date> TextMonth(std::string_view text) noexcept {
    if (law::Date month; PlainMonth(text, month)) return month;
    // 2025年1月[1日]
    constexpr std::string_view kYear = "年";
    constexpr std::string_view kMonth = "月";
    constexpr std::string_view kDay = "日";
    if (const std::size_t y = text.find(kYear); y != std::string_view::npos) {
        std::string_view rest = text.substr(y + kYear.size());
        const std::size_t m = rest.find(kMonth);
        if (m == std::string_view::npos) return std::nullopt;
        std::string_view day = rest.substr(m + kMonth.size());
        if (!day.empty()) {
            if (day.size() <= kDay.size() || day.substr(day.size() - kDay.size()) != kDay)
                return std::nullopt;
            day.remove_suffix(kDay.size());
        }
        return MonthOf(text.substr(0, y), rest.substr(0, m), day);
    }
    // 202501
    if (text.size() == 6 && Digits(text)) return MonthOf(text.substr(0, 4), text.substr(4), {});
    // 45658: a date cell without a format, exported as its number of days
    // (five digits cover 1927 to 2173).
    if (text.size() == 5 && Digits(text)) {
        long serial = 0;
        std::from_chars(text.data(), text.data() + text.size(), serial);
        if (const auto day = SerialDay(serial)) return law::Date{day->year, day->month, 1};
        return std::nullopt;
    }
    // 2025-01[-01], 2025/1[/1], 2025.01[.01], a time of day after a day
    if (text.size() < 6) return std::nullopt;
    const char separator = text[4];
    if (separator != '-' && separator != '/' && separator != '.') return std::nullopt;
    const std::string_view year = text.substr(0, 4);
    std::string_view rest = text.substr(5);
    const std::size_t second = rest.find(separator);
    if (second == std::string_view::npos) return MonthOf(year, rest, {});
    std::string_view day = rest.substr(second + 1);
    const std::size_t blank = day.find(' ');
    if (blank != std::string_view::npos) {
        if (!IsTimeOfDay(day.substr(blank))) return std::nullopt;
        day = day.substr(0, blank);
    }
    if (day.empty()) return std::nullopt;
    return MonthOf(year, rest.substr(0, second), day);
}

}  // namespace

law::AmountRead ReadCellAmount(const Cell& cell) noexcept {
    std::string_view text = cell.text;
    if (cell.kind == CellKind::kNumber) {
        const std::string shown = ShownNumber(text);
        if (shown.empty()) return {law::AmountProblem::kNotAnAmount, 0};
        return law::ReadYuan(shown);
    }
    // Plain yuan, as most cells hold: read at once.
    if (const law::AmountRead read = law::ReadYuan(text); read.problem == law::AmountProblem::kNone)
        return read;
    if (!cell.grouping && text.find(',') != std::string_view::npos) return {law::AmountProblem::kComma, 0};
    std::string plain;
    if (const law::AmountProblem problem = WithoutGrouping(text, plain); problem != law::AmountProblem::kNone)
        return {problem, 0};
    return law::ReadYuan(text);
}

law::AmountRead ReadTypedAmount(std::string_view typed) {
    const std::string folded = FoldFullWidth(typed);
    std::string_view text = folded;
    const auto trim = [&text] {
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    };
    const auto drop_prefix = [&text](std::string_view mark) {
        if (!text.starts_with(mark)) return false;
        text.remove_prefix(mark.size());
        return true;
    };
    const auto drop_suffix = [&text](std::string_view mark) {
        if (!text.ends_with(mark)) return false;
        text.remove_suffix(mark.size());
        return true;
    };
    trim();
    if (drop_prefix("\u00A5") || drop_prefix("\uFFE5")) trim();  // ¥ ￥
    if (drop_suffix("\u5143")) trim();                           // 元
    const bool wan = drop_suffix("\u4E07");                      // 万
    if (wan) trim();
    std::string plain;
    if (const law::AmountProblem problem = WithoutGrouping(text, plain); problem != law::AmountProblem::kNone)
        return {problem, 0};
    if (!wan) return law::ReadYuan(text);
    // Ten thousand yuan: the point moves four places, so six decimals
    // before 万 are still whole fen.
    constexpr int kWanDecimals = 6;
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view decimals =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    const auto digits = [](std::string_view part) {
        return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (whole.empty() || !digits(whole) || !digits(decimals) ||
        (point != std::string_view::npos && decimals.empty())) {
        // Not digits: the problem as an amount without 万 would have it
        // ("-1万" is negative), else simply not an amount.
        const law::AmountRead read = law::ReadYuan(text);
        return read.problem != law::AmountProblem::kNone
                   ? read
                   : law::AmountRead{law::AmountProblem::kNotAnAmount, 0};
    }
    if (decimals.size() > kWanDecimals) return {law::AmountProblem::kTooManyDecimals, 0};
    // As yuan with two decimals: the whole part and four decimals make the
    // yuan, the two after them the fen.
    std::string yuan(whole);
    std::string rest(decimals);
    rest.append(kWanDecimals - rest.size(), '0');
    yuan += rest.substr(0, 4);
    yuan += '.';
    yuan += rest.substr(4);
    return law::ReadYuan(yuan);
}

std::string FoldFullWidth(std::string_view text) {
    std::string folded;
    folded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
        if (i + 2 < text.size() && byte(i) == 0xEF && byte(i + 1) == 0xBC) {
            const unsigned char last = byte(i + 2);
            if (last >= 0x90 && last <= 0x99) {  // U+FF10..U+FF19
                folded += static_cast<char>('0' + (last - 0x90));
                i += 2;
                continue;
            }
            if (last == 0x8C || last == 0x8E) {  // U+FF0C, U+FF0E
                folded += last == 0x8C ? ',' : '.';
                i += 2;
                continue;
            }
        }
        if (i + 2 < text.size() && byte(i) == 0xE3 && byte(i + 1) == 0x80 && byte(i + 2) == 0x80) {
            folded += ' ';  // U+3000
            i += 2;
            continue;
        }
        folded += text[i];
    }
    return folded;
}

std::optional<law::Date> SerialDay(long serial) noexcept {
    // Day 367 is 1901-01-01; 2958465 is 9999-12-31.
    constexpr long kFirst = 367;
    constexpr long kLast = 2958465;
    if (serial < kFirst || serial > kLast) return std::nullopt;
    // Days since 1970-01-01 (1899-12-30 is 25569 days before it), then the
    // civil date of a day count (the proleptic Gregorian calendar).
    long z = serial - 25569 + 719468;
    const long era = z / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const long day = doy - (153 * mp + 2) / 5 + 1;
    const long month = mp < 10 ? mp + 3 : mp - 9;
    const long year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    return law::Date{static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)};
}

std::optional<law::Date> ReadCellMonth(const Cell& cell) noexcept {
    if (cell.kind == CellKind::kNumber) {
        // A date cell's number: its whole days (a time of day is a fraction).
        const std::string shown = ShownNumber(cell.text);
        const std::string_view whole = std::string_view(shown).substr(0, shown.find('.'));
        long serial = 0;
        const auto [end, error] = std::from_chars(whole.data(), whole.data() + whole.size(), serial);
        if (whole.empty() || error != std::errc() || end != whole.data() + whole.size()) return std::nullopt;
        // A month typed as the number 202501 (YYYYMM, as tax forms write a
        // period) rather than a date.
        if (whole.size() == 6 && whole == shown) {
            if (const auto month = MonthOf(whole.substr(0, 4), whole.substr(4), {})) return month;
        }
        const auto day = SerialDay(serial);
        if (!day) return std::nullopt;
        return law::Date{day->year, day->month, 1};
    }
    return TextMonth(cell.text);
}

}  // namespace input
