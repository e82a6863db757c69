#include "year_window/year_sheet.h"

#include "answers/law_messages.h"
#include "answers/settlement_answer.h"
#include "input/values.h"
#include "law/tables.h"

namespace year_window {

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
    answers::YearForm form = answers::ReadYearForm(input);
    if (!form.Read()) {
        answer.problems = std::move(form.problems);
        return answer;
    }
    std::vector<SheetProblem>& problems = answer.problems;
    const std::optional<law::Fen>& bonus = form.bonus;
    const law::YearPayments& payments = form.payments;
    law::YearReader reader(input.count);
    for (const law::YearLine& line : form.lines) {
        law::WithholdingMonth month;
        if (const law::LineReport report = reader.Accept(line, month)) {
            // What the law refuses of a year as a whole (a year before
            // cumulative withholding, a way of counting not yet law) belongs
            // to the year.
            problems.push_back({Field::kYear, 0, answers::FormProblemKind::kYearRefused,
                                answers::LineProblemMessage(report, false, input.language)});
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
        answer.take_home_with_bonus = law::TakeHomeWithBonus(answer.totals.take_home, answer.bonus_choice);
    }
    answer.settlement_input = law::SettlementOfYear(answer.totals, payments, bonus);
    const law::WithheldOfYear withheld = law::WithheldParts(answer.totals, payments, bonus);
    answer.withheld_on_payments = withheld.payments;
    answer.withheld_on_bonus = withheld.bonus;
    answer.settlement = law::Settle(answer.settlement_input);
    if (answer.settlement.problem != law::SettlementProblem::kNone) {
        answer.settlement_problem =
            answers::SettlementProblemMessage(answer.settlement, input.year, input.language);
    }
    return answer;
}

}  // namespace year_window
