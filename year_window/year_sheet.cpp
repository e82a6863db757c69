#include "year_window/year_sheet.h"

#include <string_view>

#include "answers/law_messages.h"
#include "answers/settlement_answer.h"
#include "input/values.h"
#include "law/tables.h"
#include "law/year_lines.h"

namespace year_window {

namespace {

constexpr std::array<Field, kMonthFields> kMonthFieldOrder = {Field::kSalary, Field::kSpecial,
                                                              Field::kAdditional, Field::kOther};

std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n";
    const std::size_t begin = text.find_first_not_of(kBlanks);
    if (begin == std::string_view::npos) return {};
    return text.substr(begin, text.find_last_not_of(kBlanks) - begin + 1);
}

// Reads an amount that may be left empty (zero, or none).
std::optional<law::Fen> ReadOptional(const std::string& text, Field field, int month, answers::Language words,
                                     std::vector<SheetProblem>& problems) {
    if (Trimmed(input::FoldFullWidth(text)).empty()) return std::nullopt;
    const law::AmountRead read = ReadFieldAmount(text);
    if (read.problem != law::AmountProblem::kNone) {
        problems.push_back({field, month, answers::AmountProblemMessage(read.problem, Trimmed(text), words)});
        return std::nullopt;
    }
    return read.fen;
}

}  // namespace

law::AmountRead ReadFieldAmount(const std::string& text) {
    // As the page reads a field: grouped, in full width, with ¥ or 元, in 万.
    return input::ReadTypedAmount(text);
}

int FirstTaxYear() {
    const law::LawTable* first = law::FirstTable(law::Method::kCumulative);
    return first == nullptr ? 0 : first->from.year;
}

YearRules RulesOfYear(int year) {
    YearRules rules;
    const law::LawTable* table = law::TableInForce(law::Date{year, 12, 31}, law::Method::kCumulative);
    if (table == nullptr) return rules;
    rules.cumulative = true;
    rules.from_january_since = table->from_january_since;
    rules.low_earner_since = table->low_earner_since;
    return rules;
}

SheetAnswer AnswerSheet(const SheetInput& input) {
    SheetAnswer answer;
    std::vector<SheetProblem>& problems = answer.problems;

    // The common figures; the salary must be given, above or in every month.
    std::array<law::Fen, kMonthFields> common{};
    for (int i = 0; i < kMonthFields; ++i) {
        common[i] =
            ReadOptional(input.common[i], kMonthFieldOrder[i], 0, input.language, problems).value_or(0);
    }
    const bool common_salary = !Trimmed(input.common[0]).empty();

    law::YearReader reader(input.count);
    bool months_readable = true;
    std::vector<law::YearLine> lines;
    for (int m = input.first_month; m <= kMonthsInYear; ++m) {
        law::YearLine line;
        line.month = law::Date{input.year, m, 1};
        law::Fen* figures[kMonthFields] = {&line.wages.salary, &line.wages.special, &line.wages.additional,
                                           &line.wages.other};
        for (int i = 0; i < kMonthFields; ++i) {
            const std::string& own = input.months[m - 1][i];
            if (i == 0 && !common_salary && Trimmed(own).empty()) {
                // The salary is missing: said once, at the common field.
                if (months_readable)
                    problems.push_back(
                        {Field::kSalary, 0,
                         answers::AmountProblemMessage(law::AmountProblem::kEmpty, {}, input.language)});
                months_readable = false;
                continue;
            }
            const std::size_t before = problems.size();
            *figures[i] =
                ReadOptional(own, kMonthFieldOrder[i], m, input.language, problems).value_or(common[i]);
            months_readable = months_readable && problems.size() == before;
        }
        lines.push_back(line);
    }
    const std::optional<law::Fen> bonus =
        ReadOptional(input.bonus, Field::kBonus, 0, input.language, problems);
    law::YearPayments payments;
    // The window takes each kind's year as one payment.
    payments.labour = {ReadOptional(input.labour, Field::kLabour, 0, input.language, problems).value_or(0)};
    payments.author = {ReadOptional(input.author, Field::kAuthor, 0, input.language, problems).value_or(0)};
    payments.royalty = {
        ReadOptional(input.royalty, Field::kRoyalty, 0, input.language, problems).value_or(0)};
    if (!months_readable || !problems.empty()) return answer;

    // Likely slips among the common figures, as the page asks about them,
    // unless confirmed as they stand.
    for (int i = 0; i < kMonthFields; ++i) {
        if (Trimmed(input.common[i]).empty() || input.confirmed[i] == input.common[i]) continue;
        SheetQuestion question = SheetQuestion::kNone;
        if (i == 0 && common[0] > kLargestLikelySalary) question = SheetQuestion::kSalaryTooLarge;
        if (i != 0 && common_salary && common[i] > common[0]) question = SheetQuestion::kAboveSalary;
        if (question != SheetQuestion::kNone) problems.push_back({kMonthFieldOrder[i], 0, {}, question});
    }
    if (!problems.empty()) return answer;

    for (const law::YearLine& line : lines) {
        law::WithholdingMonth month;
        if (const law::LineReport report = reader.Accept(line, month)) {
            // What the law refuses of a year as a whole (a year before
            // cumulative withholding, a way of counting not yet law) belongs
            // to the year.
            problems.push_back({Field::kYear, 0, answers::LineProblemMessage(report, false, input.language)});
            answer.months.clear();
            return answer;
        }
        answer.months.push_back(month);
    }
    answer.totals = reader.Totals();
    if (bonus) {
        answer.bonus = bonus;
        answer.bonus_choice = law::ChooseBonusTaxation(answer.totals.year, answer.totals.income,
                                                       answer.totals.own_deductions, *bonus);
        answer.take_home_with_bonus = answer.totals.take_home + answer.bonus_choice.after_tax;
    }
    answer.settlement_input = law::SettlementOfYear(answer.totals, payments, bonus);
    answer.withheld_on_payments =
        law::SettlementOfYear(answer.totals, payments).withheld - answer.totals.withheld;
    answer.withheld_on_bonus =
        answer.settlement_input.withheld - answer.totals.withheld - answer.withheld_on_payments;
    answer.settlement = law::Settle(answer.settlement_input);
    if (answer.settlement.problem != law::SettlementProblem::kNone) {
        answer.settlement_problem =
            answers::SettlementProblemMessage(answer.settlement, input.year, input.language);
    }
    return answer;
}

}  // namespace year_window
