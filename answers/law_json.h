#pragma once
// One answer of the law as one JSON object on one line, every figure a
// string in yuan with a point, for taxcalc --json and the page alike:
//   a payment (taxcalc pay):      date kind resident payment expenses
//     counted_percent taxable bracket rate_percent quick_deduction tax
//     after_tax
//   a month's wages on a date (taxcalc --on; a non-resident's too): date
//     table_from salary deduction taxable bracket lower_limit upper_limit
//     rate_percent quick_deduction tax after_tax_pay
//   the annual bonus taxed on its own (taxcalc bonus): date bonus shortfall
//     taxed_amount table_from bracket lower_limit upper_limit rate_percent
//     quick_deduction tax after_tax_bonus
//   a lump sum (taxcalc severance, early-retirement, equity): date kind
//     amount [exempt] [years] taxable bracket rate_percent quick_deduction
//     tax after_tax
//   a classified income (taxcalc income): date kind amount [rent: taxes
//     repairs left expenses home] [transfer: cost] [dividend: listed
//     [held_days] counted_percent] taxable rate_percent tax after_tax
//   a year's business income (taxcalc business): year table_from taxable
//     bracket lower_limit upper_limit rate_percent quick_deduction tax
//     other_reduction individual_business halving reduction payable
// (bracket counts from 1; an open limit is null.)

#include <string>

#include "answers/law_messages.h"
#include "law/bonus.h"
#include "law/business.h"
#include "law/contributions.h"
#include "law/date.h"
#include "law/incomes.h"
#include "law/lump_sums.h"
#include "law/monthly.h"
#include "law/payments.h"
#include "law/tables.h"

namespace answers {

std::string PaymentJson(law::Date paid, const law::PaymentTax& payment);
void AppendPaymentJson(law::Date paid, const law::PaymentTax& payment, std::string& out);
std::string MonthJson(law::Date on, const law::LawTable& table, const law::MonthlyTax& month);
void AppendMonthJson(law::Date on, const law::LawTable& table, const law::MonthlyTax& month,
                     std::string& out);
std::string BonusJson(law::Date paid, const law::BonusTax& bonus);
std::string LumpSumJson(law::Date paid, const law::LumpSumTax& tax);
std::string IncomeJson(law::Date paid, const law::IncomeTax& income);
// The halving, where there is one: {"limit","within_limit","tax_within_limit","percent"}.
std::string BusinessJson(const law::BusinessTax& business);

// The employee's contributions' items, their labels in the language, the
// law's rate ("percent", null where the city sets it) and its range:
//   {"items":[{"id":"pension","label":"养老保险","percent":"8","least":"0","most":"100"},...]}
std::string ContributionItemsJson(Language language);
// A month's contributions: {"base":...,"items":[{"id":...,"amount":...},...],"total":...}.
std::string ContributionsJson(const law::Contributions& contributions);

// Every table of the law with its sources, and the annual bonus's rules
// (taxcalc schedules --json):
//   {"tables":[{"file","in_force_from","in_force_to","method","deduction",
//     ["from_january_since",]"brackets":[{"upper_limit","rate_percent",
//     "quick_deduction"},...],"sources":[{"title","url"},...]},...],
//    "annual_bonus":[{"in_force_from","in_force_to","shortfall_first","sources"},...]}
std::string SchedulesJson();

}  // namespace answers
