#pragma once
// The annual one-time bonus taxed on its own, while its rules in
// schedules/annual-bonus.json allow.
//
// The bonus is taxed by the monthly table in force on the day it is paid,
// at the rate and quick deduction of the bracket that holds a twelfth of it,
// compared exactly (a twelfth exactly on a limit belongs to the lower
// bracket); until 2018, when the month's salary is below the month's
// deduction, the shortfall is first taken off the bonus:
//   tax = taxed amount x rate - quick deduction, half up to the fen, >= 0
//   2024-12, 36000.00 -> 3000.00 a month, 3 %:  1080.00
//   2024-12, 36000.01 -> above 3000, 10 %, 210:  3390.00
// The famous cliff: one fen more costs 2310 yuan of tax.

#include <cstddef>
#include <optional>

#include "law/date.h"
#include "law/money.h"
#include "law/tables.h"

namespace law {

enum class BonusProblem {
    kNone,
    kNotSeparate,  // no separate taxation of the bonus on that date
    kNoTable,      // no monthly table in force on that date
};

struct BonusTax {
    BonusProblem problem = BonusProblem::kNone;
    const LawTable* table = nullptr;
    const BonusRule* rule = nullptr;
    Fen bonus = 0;
    Fen shortfall = 0;  // taken off the bonus (salary below the deduction)
    Fen taxed = 0;      // bonus - shortfall, not below zero
    std::size_t bracket = 0;
    int rate_percent = 0;
    Fen quick_deduction = 0;
    Fen tax = 0;
};

// salary: the month's salary where it is known; without it no shortfall is
// taken off.
BonusTax TaxBonus(Date paid, Fen bonus, std::optional<Fen> salary) noexcept;

// The bonus of a tax year at the annual settlement: taxed on its own, or
// added to the year's wages, each on the settlement's terms (the annual
// table, the year's basic deduction of 12 x 5000, each tax half up to the
// fen):
//   on its own: annual tax on (wages - basic - deductions) + the bonus's tax
//   added:      annual tax on (wages - basic - deductions + bonus)
//   (basic: the annual table's monthly deduction for twelve months)
// and whether the bonus sits just above a bracket's edge, so that the edge
// itself would leave more after tax (36000.01 leaves 32610.01, 36000 leaves
// 34920).
// Which way of taxing the bonus costs less, on its own or added to the
// wages; added where it cannot be taxed on its own (separately is none).
// Where both cost the same, either way is the answer: the bonus is then
// counted added to the wages, as a settlement files it without a choice.
enum class Cheaper { kSeparately, kCombined, kEqual };
Cheaper CheaperWay(std::optional<Fen> separately, Fen combined) noexcept;

struct BonusChoice {
    BonusProblem problem = BonusProblem::kNone;  // kNotSeparate: only added to the wages
    Fen taxable_wages = 0;                       // wages - basic - deductions, >= 0
    Fen tax_on_wages = 0;
    BonusTax bonus;      // taxed on its own (paid on the year's last day)
    Fen separately = 0;  // tax_on_wages + bonus.tax
    Fen combined = 0;    // the annual tax with the bonus added
    bool edge_leaves_more = false;
    Fen edge = 0;            // 12 x the lower limit of the bonus's bracket
    Fen edge_after_tax = 0;  // edge - its tax
    // The cheaper way's figures: the bonus less the tax it adds to the
    // wages' own (bonus_tax on its own, combined - tax_on_wages added),
    // and what that way saves over the other (0 where there is no choice).
    Fen after_tax = 0;
    Fen saving = 0;
    Cheaper cheaper = Cheaper::kCombined;
};

BonusChoice ChooseBonusTaxation(int year, Fen wages, Fen deductions, Fen bonus) noexcept;

// The year's take-home pay with the bonus, the bonus taxed the cheaper way.
constexpr Fen TakeHomeWithBonus(Fen year_take_home, const BonusChoice& choice) noexcept {
    return year_take_home + choice.after_tax;
}

}  // namespace law
