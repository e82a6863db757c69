#include "law/withholding.h"

#include <algorithm>

namespace law {

TaxYear::TaxYear(const LawTable& table, Date first, DeductionCount count) noexcept
    : table_(&table),
      count_(count),
      first_counted_month_(count == DeductionCount::kFromFirstMonth ? first.month : 1) {}

void TaxYear::Carry(const CarriedYear& carried) noexcept {
    totals_.income = carried.income;
    totals_.special = carried.special;
    totals_.additional = carried.additional;
    totals_.other = carried.other;
    totals_.own_deductions = carried.special + carried.additional + carried.other;
    totals_.withheld = carried.withheld;
    carried_basic_ = carried.basic;
}

void TaxYear::Next(Date month, const MonthWages& wages, WithholdingMonth& m) noexcept {
    m.month = month;
    m.salary = wages.salary;
    const Fen own_deductions = wages.special + wages.additional + wages.other;
    totals_.year = month.year;
    totals_.income += wages.salary;
    totals_.own_deductions += own_deductions;
    totals_.special += wages.special;
    totals_.additional += wages.additional;
    totals_.other += wages.other;
    const Fen basic = count_ == DeductionCount::kLowEarner
                          ? table_->deduction * kMonthsInYear
                          : carried_basic_ + table_->deduction * (month.month - first_counted_month_ + 1);

    const Fen taxable = totals_.income - totals_.own_deductions - basic;
    m.cumulative_taxable = taxable > 0 ? taxable : 0;
    m.cumulative_income = totals_.income;
    m.cumulative_deductions = totals_.own_deductions + basic;
    const std::size_t bracket = BracketOf(*table_, m.cumulative_taxable);
    m.rate_percent = table_->brackets[bracket].rate_percent;
    m.quick_deduction = QuickDeduction(*table_, bracket);
    m.cumulative_tax = TaxByBracket(*table_, bracket, m.cumulative_taxable);

    const Fen due = m.cumulative_tax - totals_.withheld;
    m.withheld = due > 0 ? due : 0;
    totals_.withheld += m.withheld;
    m.withheld_to_date = totals_.withheld;
    m.take_home = wages.salary - wages.special - m.withheld;
    totals_.take_home += m.take_home;
    totals_.deductions = m.cumulative_deductions;
    totals_.taxable = m.cumulative_taxable;
    totals_.rate_percent = m.rate_percent;
    totals_.quick_deduction = m.quick_deduction;
    totals_.tax = m.cumulative_tax;
}

std::optional<Fen> TaxYear::SalaryForTakeHome(Date month, const MonthWages& wages, Fen wanted,
                                              const ContributionPlan* plan) const noexcept {
    const auto reaches = [&](Fen salary) {
        TaxYear trial = *this;
        MonthWages paid = wages;
        paid.salary = salary;
        if (plan != nullptr) paid.special += plan->Of(salary);
        return trial.Next(month, paid).take_home >= wanted;
    };
    if (!reaches(kMaxAmount)) return std::nullopt;
    // The take-home is at most salary - special, so no salary below
    // wanted + special leaves it.
    const Fen least = std::clamp<Fen>(wanted + wages.special, 0, kMaxAmount);
    Fen found = SmallestReaching(least, kMaxAmount, reaches);
    if (plan != nullptr) {
        // The exact take-home grows by at least (1 - rates) x (1 - the
        // highest rate of tax, under a half) a fen; the items' and the
        // tax's rounding move it by at most 4 fen either way. So a salary
        // further below than 16 fen of that growth cannot reach.
        constexpr int kWholeBase = 100 * 100;
        const Fen reach = Fen{16} * kWholeBase / (kWholeBase - plan->Sum()) + 2;
        for (Fen salary = std::max(least, found - reach); salary < found; ++salary) {
            if (reaches(salary)) return salary;
        }
    }
    return found;
}

}  // namespace law
