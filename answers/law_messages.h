#pragma once
// The words for the problems of today's law, in English and in Chinese: a
// year's line that cannot be used, an amount that cannot be read, a choice
// of special additional deductions the law does not allow. One catalogue
// (law_messages.cpp) holds each problem's words in both languages, with
// marks for the figures filled in. taxcalc prints the English after
// "line N: "; the page and the year window show them next to the field, in
// their reader's language.
//
//   {kBadAmount, kSalary, kTooManyDecimals, "1.234"}
//       -> "SALARY '1.234' has more than two decimals"
//       -> "月薪：“1.234”的小数超过两位"
//   {kMissingMonth, 2024-05 after 2024-03} -> "2024-05 follows 2024-03: 2024-04 is missing"

#include <string>
#include <string_view>

#include "answers/words.h"
#include "law/bonus.h"
#include "law/business.h"
#include "law/contributions.h"
#include "law/incomes.h"
#include "law/lump_sums.h"
#include "law/payments.h"
#include "law/settlement.h"
#include "law/special_deductions.h"
#include "law/year_lines.h"

namespace answers {

std::string LineProblemMessage(const law::LineReport& report, bool with_key,
                               Language language = Language::kEnglish);
std::string AmountProblemMessage(law::AmountProblem problem, std::string_view text,
                                 Language language = Language::kEnglish);
// Why a choice of special additional deductions was refused, naming the
// item by its label.
std::string ChoiceProblemMessage(const law::DeductionSum& sum, Language language = Language::kEnglish);
// Why contributions cannot be worked out: a rate outside its item's range
// (naming the item and the range), or limits crossed.
std::string ContributionProblemMessage(const law::Contributions& contributions,
                                       Language language = Language::kEnglish);
// Why the law cannot settle a year (a problem of law::Settle).
std::string SettlementProblemMessage(const law::Settlement& settlement, int year,
                                     Language language = Language::kEnglish);
// A date that cannot be read; a date without a monthly table (the first
// table's day named); a pay after tax that no salary leaves.
std::string DateProblemMessage(std::string_view text, Language language = Language::kEnglish);
std::string NoMonthlyTableMessage(law::Date date, Language language = Language::kEnglish);
std::string BeyondPayMessage(std::string_view text, Language language = Language::kEnglish);
// A bonus paid on a day it cannot be taxed on its own; a lump sum (shown as
// its command names it, its rule's kind in the data) on a day without its
// rule; a non-resident's wages on a day the law taxed them by the same
// table as a resident's, its additional deduction for people without
// domicile not built in (what to give instead said in resident_alone).
std::string BonusRuleMessage(law::Date paid, Language language = Language::kEnglish);
std::string LumpSumRuleMessage(std::string_view shown, std::string_view kind, law::Date paid,
                               Language language = Language::kEnglish);
std::string WagesAlikeMessage(law::Date date, std::string_view resident_alone,
                              Language language = Language::kEnglish);
// Why a payment has no tax by the law: no rule on its day (the first day of
// the rules named), or a kind the rules do not know.
std::string PaymentProblemMessage(const law::PaymentTax& payment, law::Date paid, std::string_view kind,
                                  Language language = Language::kEnglish);
// Why a classified income has no tax by the law: no rule on its day, a
// kind the rules do not know, a home's rate or listed shares' rule not in
// force on the day.
std::string IncomeProblemMessage(const law::IncomeTax& income, law::Date paid, std::string_view kind,
                                 Language language = Language::kEnglish);
// An input given for a KIND that does not take it (named as the door names
// it: "--cost" or "cost").
std::string NotForKindMessage(std::string_view input, std::string_view kind,
                              Language language = Language::kEnglish);
// Why a year's business income has no tax here: no table that year, or a
// year in which the table changed.
std::string BusinessProblemMessage(const law::BusinessTax& business, Language language = Language::kEnglish);

}  // namespace answers
