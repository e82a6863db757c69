// A payroll's questions asked of libtaxlaw: a labour payment by request and
// answer, and a year's withholding by the typed functions in fen.
#include <taxlaw/taxlaw.h>

#include <cstdio>
#include <iostream>
#include <vector>

namespace {

// Fen as yuan with two decimals.
std::string Yuan(taxlaw::Fen fen) {
    char text[32];
    std::snprintf(text, sizeof text, "%s%lld.%02lld", fen < 0 ? "-" : "",
                  static_cast<long long>(std::llabs(fen) / 100),
                  static_cast<long long>(std::llabs(fen) % 100));
    return text;
}

}  // namespace

int main() {
    std::cout << "libtaxlaw " << taxlaw::Version() << "\n";
    std::cout << taxlaw::Answer(R"({"command":"pay","kind":"labour","amount":"30000.00","on":"2026-03-01"})")
              << "\n";

    std::vector<taxlaw::MonthWages> months;
    for (int month = 1; month <= 12; ++month) {
        months.push_back({{2026, month, 1}, 3000000, 450000, 200000, 0});  // 30000.00, 4500.00, 2000.00
    }
    const taxlaw::YearTax year = taxlaw::Year(months);
    if (!year.ok) {
        std::cerr << year.error.error_class << ": " << year.error.message << "\n";
        return 1;
    }
    for (const taxlaw::WithheldMonth& m : year.months) {
        std::printf("%04d-%02d withheld %s\n", m.month.year, m.month.month, Yuan(m.withheld).c_str());
    }
    std::printf("the year: withheld %s, take-home %s\n", Yuan(year.withheld).c_str(),
                Yuan(year.take_home).c_str());

    const taxlaw::MonthTax refused = taxlaw::Month(800000, {1970, 1, 1});
    std::printf("1970: %s %s\n", refused.error.error_class.c_str(), refused.error.message.c_str());
    return 0;
}
