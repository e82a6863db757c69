#pragma once
// The year form as a person filled it in, read once for every door that
// shows one (the year window directly, the page through the engine's
// year_form request): the year, the first month, the four common monthly
// figures, each month's own cells, the bonus and the year's payments, all
// as typed. It is read into the year's lines, or into the problems, each
// naming its field and month. The form's rules:
//   - a month's figure is its own cell where one was typed, else the common
//     field's; an empty common field counts zero, except the salary, which
//     must be given, above or in every month of the year;
//   - amounts are read as people type them (grouped "30,000", full width
//     "１５０００", "¥30000", "30000元", "1.5万");
//   - once every figure can be read, one most likely a slip (a salary above
//     ten million yuan a month, a deduction above the salary) is asked about
//     before anything is computed, unless it was confirmed as it stands.
// Nothing here computes a tax: the lines go to law/ as a year.
//
//   common {"12000", "15000", "", ""}  -> a question at 社保公积金 (above the salary)
//   common {"", "", "", ""}, month 3's salary "8000" -> "请填写月薪（元/月，税前）。" at 月薪

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "answers/law_messages.h"
#include "law/money.h"
#include "law/settlement.h"
#include "law/year_lines.h"

namespace answers {

// The fields of the form, in the order the doors show them; the names are
// the year_form request's.
enum class FormField { kYear, kSalary, kSpecial, kAdditional, kOther, kBonus, kLabour, kAuthor, kRoyalty };
std::string_view FormFieldName(FormField field) noexcept;  // "salary", ...

inline constexpr int kFormMonths = 12;
inline constexpr int kFormMonthFields = 4;  // salary, special, additional, other, in each month
inline constexpr std::array<FormField, kFormMonthFields> kFormMonthColumns = {
    FormField::kSalary, FormField::kSpecial, FormField::kAdditional, FormField::kOther};

// A figure most likely mistyped is taken above this: ten million yuan a
// month is a digit typed twice far more often than a salary.
inline constexpr law::Fen kLargestLikelySalary = 1'000'000'000;

struct YearFormInput {
    int year = 0;
    int first_month = 1;  // the month of hire, or January
    // The common monthly figures and each month's own cells, as typed.
    std::array<std::string, kFormMonthFields> common;
    std::array<std::array<std::string, kFormMonthFields>, kFormMonths> months;
    std::string bonus;  // empty: no bonus
    std::string labour;
    std::string author;
    std::string royalty;
    // The common figures the person confirmed as they stand after being
    // asked about them.
    std::array<bool, kFormMonthFields> confirmed{};
    // The salary fields hold the take-home pay wanted (the salary is found
    // from it): the words for a missing one say so.
    bool take_home = false;
    Language language = Language::kChinese;
};

enum class FormProblemKind {
    kUnreadable,      // an amount that cannot be read, said why
    kSalaryMissing,   // no salary above and not in every month
    kSalaryTooLarge,  // a likely slip, to confirm
    kAboveSalary,     // a likely slip, to confirm
    kYearRefused,     // what the law refuses of the year as a whole, said by the year's answer
};
std::string_view FormProblemKindName(FormProblemKind kind) noexcept;  // "unreadable", ...

struct FormProblem {
    FormField field = FormField::kYear;
    int month = 0;  // 1 to 12 for a month's own cell; 0 for the field above
    FormProblemKind kind = FormProblemKind::kUnreadable;
    std::string message;  // in the input's language
    bool Question() const noexcept {
        return kind == FormProblemKind::kSalaryTooLarge || kind == FormProblemKind::kAboveSalary;
    }
};

struct YearForm {
    std::vector<FormProblem> problems;  // none when the form was read
    std::vector<law::YearLine> lines;   // the first month to December
    // Each common figure as read; none where the field is empty.
    std::array<std::optional<law::Fen>, kFormMonthFields> common;
    std::optional<law::Fen> bonus;
    law::YearPayments payments;  // each kind's year as one payment

    bool Read() const noexcept { return problems.empty(); }
};

YearForm ReadYearForm(const YearFormInput& input);

}  // namespace answers
