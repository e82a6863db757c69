#pragma once
// libtaxlaw: China's individual income tax on wages and payments by the law
// in force on a date, exact to the fen. The law's tables, rules and dates
// are compiled in; nothing is read at run time.
//
// Two ways in:
//   - Answer: a request as JSON, the answer as JSON, every command of the
//     law (see taxlaw(3) and the JSON Schemas installed beside it):
//       taxlaw::Answer(R"({"command":"pay","kind":"labour","amount":"30000.00","on":"2026-03-01"})")
//         -> {"date":"2026-03-01","kind":"labour",...,"tax":"5200.00","after_tax":"24800.00"}
//   - typed functions for the common questions, every amount an integer
//     number of fen (1 yuan = 100 fen), never a binary fraction:
//       taxlaw::Month(800000, {2024, 3, 1}).tax == 9000     // 8000.00 yuan -> 90.00
//
// Errors are answers, never exceptions or exits: Answer writes
// {"error":{"class":...,"message":...,"field":...}}, a typed result says
// ok == false with the same class, message and field. Every function keeps
// no state between calls and may be called from any number of threads at
// once. C programs and other languages' foreign function interfaces use
// taxlaw_answer and taxlaw_free below.

#ifdef __cplusplus
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>
#endif

#if defined(_WIN32)
#define TAXLAW_API
#else
#define TAXLAW_API __attribute__((visibility("default")))
#endif

#define TAXLAW_VERSION_MAJOR 2

#ifdef __cplusplus
namespace taxlaw {

// The library's version, "2.2.0".
TAXLAW_API std::string_view Version() noexcept;

// The answer to a request (one JSON object), or the error object.
TAXLAW_API std::string Answer(std::string_view request_json);

using Fen = std::int64_t;

struct Date {
    int year = 0;
    int month = 1;
    int day = 1;
};

// Why a typed question has no answer: the class and words Answer gives
// ("EAmount", "ENoRule", ...) and the input concerned.
struct Error {
    std::string error_class;
    std::string message;
    std::string field;
};

// A month's wages by the monthly table in force on a day.
struct MonthTax {
    bool ok = false;
    Error error;
    Date table_from;
    Fen salary = 0;
    Fen deduction = 0;
    Fen taxable = 0;
    int bracket = 0;  // from 1
    int rate_percent = 0;
    Fen quick_deduction = 0;
    Fen tax = 0;
    Fen after_tax_pay = 0;
};
// By the table's own deduction, or by the deduction given.
TAXLAW_API MonthTax Month(Fen salary, Date on) noexcept;
TAXLAW_API MonthTax Month(Fen salary, Fen deduction, Date on) noexcept;

// The tax withheld on a payment for services ("labour"), an article
// ("author") or a royalty ("royalty").
struct PaymentTax {
    bool ok = false;
    Error error;
    bool resident = true;
    Fen payment = 0;
    Fen expenses = 0;
    Fen taxable = 0;
    int bracket = 0;
    int rate_percent = 0;
    Fen quick_deduction = 0;
    Fen tax = 0;
    Fen after_tax = 0;
};
TAXLAW_API PaymentTax Pay(std::string_view kind, Fen amount, Date on, bool non_resident = false) noexcept;

// A resident's year of cumulative withholding, month by month.
struct MonthWages {
    Date month;  // its day is not read
    Fen salary = 0;
    Fen special = 0;     // social insurance and housing fund
    Fen additional = 0;  // special additional deductions
    Fen other = 0;
};
struct WithheldMonth {
    Date month;
    Fen withheld = 0;
    Fen take_home = 0;
    Fen cumulative_income = 0;
    Fen cumulative_deductions = 0;
    Fen cumulative_taxable = 0;
    int rate_percent = 0;
    Fen quick_deduction = 0;
    Fen cumulative_tax = 0;
    Fen withheld_to_date = 0;
};
struct YearTax {
    bool ok = false;
    Error error;  // field "months"; the month's number from 1 in line
    std::size_t line = 0;
    std::vector<WithheldMonth> months;
    Fen withheld = 0;  // the year's
    Fen take_home = 0;
};
TAXLAW_API YearTax Year(std::span<const MonthWages> months) noexcept;

// The annual settlement of a resident's comprehensive income.
struct SettlementInput {
    int year = 0;
    Fen wages = 0, labour = 0, author = 0, royalty = 0;
    Fen special = 0, additional = 0, pension = 0, health_insurance = 0, other = 0;
    Fen donation = 0, donation_full = 0, reduction = 0, withheld = 0;
};
struct Settlement {
    bool ok = false;
    Error error;
    Fen income = 0;
    Fen deductions = 0;
    Fen taxable = 0;
    int rate_percent = 0;
    Fen quick_deduction = 0;
    Fen tax = 0;
    Fen withheld = 0;
    Fen balance = 0;  // tax - withheld: below zero a refund
    // "refund", "pay", "exempt" (a small balance or income the law lets
    // go) or "none", and its amount.
    std::string result;
    Fen amount = 0;
};
TAXLAW_API Settlement Settle(const SettlementInput& input) noexcept;

}  // namespace taxlaw
#endif

#ifdef __cplusplus
extern "C" {
#endif

// The answer to a request, both NUL-terminated UTF-8 JSON; the answer is
// the library's, to be given back to taxlaw_free (NULL only when memory ran
// out).
TAXLAW_API char* taxlaw_answer(const char* request_json);
TAXLAW_API void taxlaw_free(char* answer);
// "2.2.0"
TAXLAW_API const char* taxlaw_version(void);

#ifdef __cplusplus
}
#endif
