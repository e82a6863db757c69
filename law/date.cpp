#include "law/date.h"

#include <ctime>

namespace law {
namespace {

bool IsLeapYear(int year) noexcept { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) noexcept {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// The number in text[at, at + width), all digits, or -1.
int Digits(std::string_view text, std::size_t at, std::size_t width) noexcept {
    int value = 0;
    for (std::size_t i = at; i < at + width; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// value in width digits with leading zeros, into to.
void PutPadded(int value, int width, char* to) noexcept {
    for (int i = width - 1; i >= 0; --i) {
        to[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

}  // namespace

std::optional<Date> ReadMonth(std::string_view text) noexcept {
    if (text.size() != 7 || text[4] != '-') return std::nullopt;
    const int year = Digits(text, 0, 4);
    const int month = Digits(text, 5, 2);
    if (year < 1 || month < 1 || month > 12) return std::nullopt;
    return Date{year, month, 1};
}

std::optional<Date> ReadDate(std::string_view text) noexcept {
    if (text.size() == 7) return ReadMonth(text);
    if (text.size() != 10 || text[7] != '-') return std::nullopt;
    auto date = ReadMonth(text.substr(0, 7));
    const int day = Digits(text, 8, 2);
    if (!date || day < 1 || day > DaysInMonth(date->year, date->month)) return std::nullopt;
    date->day = day;
    return date;
}

char* PutMonth(Date date, char* to) noexcept {
    PutPadded(date.year, 4, to);
    to[4] = '-';
    PutPadded(date.month, 2, to + 5);
    return to + 7;
}

void AppendMonth(Date date, std::string& out) {
    char text[7];
    out.append(text, PutMonth(date, text));
}

void AppendDate(Date date, std::string& out) {
    char text[10];
    PutPadded(date.year, 4, text);
    text[4] = '-';
    PutPadded(date.month, 2, text + 5);
    text[7] = '-';
    PutPadded(date.day, 2, text + 8);
    out.append(text, sizeof text);
}

std::string DateText(Date date) {
    std::string out;
    AppendDate(date, out);
    return out;
}

Date Today() noexcept {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace law
