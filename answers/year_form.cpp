#include "answers/year_form.h"

#include "answers/words.h"
#include "input/values.h"

namespace answers {

namespace {

std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n";
    const std::size_t begin = text.find_first_not_of(kBlanks);
    if (begin == std::string_view::npos) return {};
    return text.substr(begin, text.find_last_not_of(kBlanks) - begin + 1);
}

// A field left empty (blanks, an ideographic space) holds nothing.
bool Empty(const std::string& typed) { return Trimmed(input::FoldFullWidth(typed)).empty(); }

// Reads an amount that may be left empty (none), saying why one cannot be
// read.
std::optional<law::Fen> ReadOptional(const std::string& typed, FormField field, int month, Language language,
                                     std::vector<FormProblem>& problems) {
    if (Empty(typed)) return std::nullopt;
    const law::AmountRead read = input::ReadTypedAmount(typed);
    if (read.problem != law::AmountProblem::kNone) {
        problems.push_back({field, month, FormProblemKind::kUnreadable,
                            AmountProblemMessage(read.problem, Trimmed(typed), language)});
        return std::nullopt;
    }
    return read.fen;
}

std::string FormWords(FormProblemKind kind, bool take_home, Language language) {
    switch (kind) {
        case FormProblemKind::kSalaryMissing:
            return Fill(take_home ? words::kFormTakeHomeMissing : words::kFormSalaryMissing, language);
        case FormProblemKind::kSalaryTooLarge:
            return Fill(words::kFormSalaryTooLarge, language);
        case FormProblemKind::kAboveSalary:
            return Fill(words::kFormAboveSalary, language);
        case FormProblemKind::kUnreadable:
        case FormProblemKind::kYearRefused:
            break;
    }
    return {};
}

}  // namespace

std::string_view FormFieldName(FormField field) noexcept {
    switch (field) {
        case FormField::kYear:
            return "year";
        case FormField::kSalary:
            return "salary";
        case FormField::kSpecial:
            return "special";
        case FormField::kAdditional:
            return "additional";
        case FormField::kOther:
            return "other";
        case FormField::kBonus:
            return "bonus";
        case FormField::kLabour:
            return "labour";
        case FormField::kAuthor:
            return "author";
        case FormField::kRoyalty:
            return "royalty";
    }
    return "year";
}

std::string_view FormProblemKindName(FormProblemKind kind) noexcept {
    switch (kind) {
        case FormProblemKind::kUnreadable:
            return "unreadable";
        case FormProblemKind::kSalaryMissing:
            return "salary_missing";
        case FormProblemKind::kSalaryTooLarge:
            return "salary_too_large";
        case FormProblemKind::kAboveSalary:
            return "above_salary";
        case FormProblemKind::kYearRefused:
            return "year_refused";
    }
    return "unreadable";
}

YearForm ReadYearForm(const YearFormInput& input) {
    YearForm form;
    std::vector<FormProblem>& problems = form.problems;
    const Language language = input.language;

    for (int i = 0; i < kFormMonthFields; ++i)
        form.common[i] = ReadOptional(input.common[i], kFormMonthColumns[i], 0, language, problems);
    const bool common_salary = !Empty(input.common[0]);

    bool salary_missing = false;
    for (int m = input.first_month; m <= kFormMonths; ++m) {
        law::YearLine line;
        line.month = law::Date{input.year, m, 1};
        law::Fen* figures[kFormMonthFields] = {&line.wages.salary, &line.wages.special,
                                               &line.wages.additional, &line.wages.other};
        for (int i = 0; i < kFormMonthFields; ++i) {
            const std::string& own = input.months[m - 1][i];
            if (i == 0 && !common_salary && Empty(own)) {
                salary_missing = true;
                continue;
            }
            *figures[i] = ReadOptional(own, kFormMonthColumns[i], m, language, problems)
                              .value_or(form.common[i].value_or(0));
        }
        form.lines.push_back(line);
    }
    // The salary missing is said once, at the common field, before the rest.
    if (salary_missing) {
        problems.insert(problems.begin(),
                        {FormField::kSalary, 0, FormProblemKind::kSalaryMissing,
                         FormWords(FormProblemKind::kSalaryMissing, input.take_home, language)});
    }
    form.bonus = ReadOptional(input.bonus, FormField::kBonus, 0, language, problems);
    form.payments.labour = {
        ReadOptional(input.labour, FormField::kLabour, 0, language, problems).value_or(0)};
    form.payments.author = {
        ReadOptional(input.author, FormField::kAuthor, 0, language, problems).value_or(0)};
    form.payments.royalty = {
        ReadOptional(input.royalty, FormField::kRoyalty, 0, language, problems).value_or(0)};

    // Likely slips among the common figures, once every figure is read.
    if (problems.empty()) {
        for (int i = 0; i < kFormMonthFields; ++i) {
            if (!form.common[i] || input.confirmed[i]) continue;
            std::optional<FormProblemKind> slip;
            if (i == 0 && *form.common[0] > kLargestLikelySalary) slip = FormProblemKind::kSalaryTooLarge;
            if (i != 0 && form.common[0] && *form.common[i] > *form.common[0])
                slip = FormProblemKind::kAboveSalary;
            if (slip)
                problems.push_back(
                    {kFormMonthColumns[i], 0, *slip, FormWords(*slip, input.take_home, language)});
        }
    }
    if (!problems.empty()) form.lines.clear();
    return form;
}

}  // namespace answers
