#pragma once
// The year window's inputs and what today's law makes of them, without the
// toolkit: the form read by the rules every door shares (answers/year_form.h),
// its lines answered as a year by the same functions taxcalc year uses.
// Nothing here computes a tax: the figures are law/'s.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "answers/law_messages.h"
#include "answers/year_form.h"
#include "law/bonus.h"
#include "law/date.h"
#include "law/money.h"
#include "law/settlement.h"
#include "law/withholding.h"

namespace year_window {

// The fields a problem can belong to.
using Field = answers::FormField;

inline constexpr int kMonthsInYear = answers::kFormMonths;
inline constexpr int kMonthFields = answers::kFormMonthFields;  // salary, special, additional, other

// The form as typed, and how the year counts its basic deduction.
struct SheetInput : answers::YearFormInput {
    law::DeductionCount count = law::DeductionCount::kFromFirstMonth;
};

// A problem names its field (and month) in the core's words, in the
// window's language, so that the window marks that field and keeps the
// others; a likely slip is a question to confirm.
using SheetProblem = answers::FormProblem;

struct SheetAnswer {
    std::vector<SheetProblem> problems;  // none when the year was answered
    std::vector<law::WithholdingMonth> months;
    law::YearTotals totals;
    std::optional<law::Fen> bonus;
    law::BonusChoice bonus_choice;
    law::Fen take_home_with_bonus = 0;  // the year's take-home pay and the bonus after tax
    // The year carried into its settlement, as taxcalc year --settle does.
    law::SettlementInput settlement_input;
    // Of its tax withheld: on the payments when paid, and on the bonus
    // taxed on its own when paid (the rest on the wages).
    law::Fen withheld_on_payments = 0;
    law::Fen withheld_on_bonus = 0;
    law::Settlement settlement;
    std::string settlement_problem;  // why the year cannot be settled, if so

    bool Answered() const { return problems.empty(); }
};

SheetAnswer AnswerSheet(const SheetInput& input);

// What the law offers for a tax year: whether it withholds cumulatively,
// and since when each way of counting the basic deduction applies.
struct YearRules {
    bool cumulative = false;
    law::Date from_january_since;  // on a later first month
    law::Date low_earner_since;
};
YearRules RulesOfYear(int year);

// The tax years a person may choose: from the first of cumulative
// withholding to the year after this one (for planning).
int FirstTaxYear();

// An amount as typed in a field: blanks around it dropped, digits grouped by
// commas accepted ("30,000.50"). The words for a problem are the core's.
law::AmountRead ReadFieldAmount(const std::string& text);

}  // namespace year_window
