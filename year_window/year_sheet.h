#pragma once
// The year window's inputs and what today's law makes of them, without the
// toolkit: the fields as typed, read as amounts, gathered into a year of
// months and answered by the same functions taxcalc year uses. Nothing here
// computes a tax: the figures are law/'s.
//
// A month's figure is its own cell where one was typed, else the common
// field's (月薪, 社保公积金, 专项附加扣除, 其他扣除); an empty common field is
// zero, except the salary, which must be given. Every problem names its
// field (and month) in the core's words (in the window's language), so that
// the window marks that field and keeps the others.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "answers/law_messages.h"
#include "law/bonus.h"
#include "law/date.h"
#include "law/money.h"
#include "law/settlement.h"
#include "law/withholding.h"

namespace year_window {

// The fields a problem can belong to.
enum class Field { kYear, kSalary, kSpecial, kAdditional, kOther, kBonus, kLabour, kAuthor, kRoyalty };

inline constexpr int kMonthsInYear = 12;
inline constexpr int kMonthFields = 4;  // salary, special, additional, other

struct SheetInput {
    int year = 0;
    int first_month = 1;  // the month of hire, or January
    law::DeductionCount count = law::DeductionCount::kFromFirstMonth;
    // The common monthly figures, as typed.
    std::array<std::string, kMonthFields> common;
    // Each month's own figures, as typed; empty takes the common one.
    std::array<std::array<std::string, kMonthFields>, kMonthsInYear> months;
    std::string bonus;  // empty: no bonus
    // The year's other comprehensive incomes, for the settlement; empty: none.
    std::string labour;
    std::string author;
    std::string royalty;
    answers::Language language = answers::Language::kChinese;  // of the problems' words
    // The common figures the person confirmed, as typed when confirmed: a
    // likely slip asked about is taken as it stands while it is unchanged.
    std::array<std::string, kMonthFields> confirmed;
};

// A figure that is most likely a slip, asked about before the year is
// computed: a salary above ten million yuan a month (a digit typed twice),
// a deduction above the salary.
enum class SheetQuestion { kNone, kSalaryTooLarge, kAboveSalary };
inline constexpr law::Fen kLargestLikelySalary = 1'000'000'000;  // ten million yuan, in fen

struct SheetProblem {
    Field field = Field::kYear;
    int month = 0;        // 1 to 12 for a month's own cell; 0 for the field above
    std::string message;  // empty for a question, which the window words
    SheetQuestion question = SheetQuestion::kNone;
};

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
