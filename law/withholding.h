#pragma once
// A resident's wages withheld cumulatively over a tax year, by the annual
// table in force (schedules/).
//
// Month by month, from the first month of wages in the year:
//   T = the wages so far less the special (social insurance and housing
//       fund), special additional and other deductions so far, less the
//       basic deduction for each month counted (from the first month, or
//       from January for someone whose first wages of the year come later);
//       never below zero;
//   C = T x rate - quick deduction of the annual table's bracket holding T,
//       rounded half up to the fen;
//   W = C less what the earlier months withheld; never below zero, since
//       nothing is refunded before the annual settlement.
// The bracket is the cumulative T's, not the month's: that is what makes
// the withholding rise in the later months of a well-paid year.
//
// Worked example (wages 30000 a month, special 4500, additional 2000, from
// January; the example the State Taxation Administration gave with its
// announcement 2018 No. 61): W = 555.00, 625.00, 1850.00 in months 1 to 3.

#include <optional>

#include "law/contributions.h"
#include "law/date.h"
#include "law/money.h"
#include "law/tables.h"

namespace law {

struct MonthWages {
    Fen salary = 0;
    Fen special = 0;     // social insurance and housing fund
    Fen additional = 0;  // special additional deductions
    Fen other = 0;
};

struct WithholdingMonth {
    Date month;
    Fen salary = 0;
    Fen withheld = 0;   // W
    Fen take_home = 0;  // salary - special - W
    Fen cumulative_income = 0;
    Fen cumulative_deductions = 0;  // basic, special, additional and other, so far
    Fen cumulative_taxable = 0;     // T
    int rate_percent = 0;
    Fen quick_deduction = 0;
    Fen cumulative_tax = 0;    // C
    Fen withheld_to_date = 0;  // the sum of W so far
};

struct YearTotals {
    int year = 0;
    Fen withheld = 0;
    Fen take_home = 0;
    Fen income = 0;
    Fen own_deductions = 0;  // special, special additional and other
    Fen special = 0;         // each of those alone
    Fen additional = 0;
    Fen other = 0;
    Fen deductions = 0;    // those and the basic deduction
    Fen taxable = 0;       // the last month's T
    int rate_percent = 0;  // the last month's bracket
    Fen quick_deduction = 0;
    Fen tax = 0;  // the last month's C
};

// A year's figures to the end of the month before the first month answered,
// as a payroll run month by month carries them from the last run (the
// withholding return's cumulative columns): the year goes on from them.
struct CarriedYear {
    Fen income = 0;
    Fen basic = 0;  // the basic deduction counted so far
    Fen special = 0;
    Fen additional = 0;
    Fen other = 0;
    Fen withheld = 0;
};

enum class DeductionCount {
    kFromFirstMonth,  // from the month of hire: an employee hired in May counts from May
    kFromJanuary,     // first wages of the year, where the law allows it
    // An employee who earned little with the same employer the whole year
    // before, where the law allows it: the year's whole basic deduction
    // (twelve months') from January, so nothing is withheld until the
    // year's income passes it.
    kLowEarner,
};

class TaxYear {
public:
    // table: the cumulative table in force in the year; first: the month of
    // the first wages.
    TaxYear(const LawTable& table, Date first, DeductionCount count) noexcept;

    // The year so far, carried in before the first month: its income,
    // deductions and withholding; the basic deduction goes on a month at a
    // time from the carried amount (the low earners' whole year stays).
    // The take-home pay totals only the months answered here.
    void Carry(const CarriedYear& carried) noexcept;

    // The next month's figures; months come one after another in one year.
    WithholdingMonth Next(Date month, const MonthWages& wages) noexcept {
        WithholdingMonth m;
        Next(month, wages, m);
        return m;
    }
    // The same into m, every figure written (a payroll answers a month a
    // line into the same figures).
    void Next(Date month, const MonthWages& wages, WithholdingMonth& m) noexcept;

    // The smallest salary of the next month, in fen, whose take-home pay
    // (salary - special - the month's withholding) is at least wanted, with
    // the month's deductions as given (wages.salary is not read); none when
    // no salary up to kMaxAmount leaves it. A fen more salary adds at most
    // a fen of withholding (the rates are below 100 %), so the take-home
    // never falls as the salary rises and the search halves its range.
    // With a plan, the month's contributions follow the salary tried (added
    // to wages.special): rounding each item can then cost a few fen more
    // than a fen of salary brings, so below the salary the halving finds,
    // the salaries within the reach of that rounding are tried as well.
    std::optional<Fen> SalaryForTakeHome(Date month, const MonthWages& wages, Fen wanted,
                                         const ContributionPlan* plan = nullptr) const noexcept;

    const YearTotals& Totals() const noexcept { return totals_; }

private:
    static constexpr int kMonthsInYear = 12;
    const LawTable* table_;
    DeductionCount count_;
    int first_counted_month_;
    Fen carried_basic_ = 0;
    YearTotals totals_;
};

}  // namespace law
