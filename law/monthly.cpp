#include "law/monthly.h"

namespace law {

MonthlyTax TaxMonth(const LawTable& table, Fen salary, Fen deduction) noexcept {
    MonthlyTax m;
    m.salary = salary;
    m.deduction = deduction;
    m.taxable = salary > deduction ? salary - deduction : 0;
    m.bracket = BracketOf(table, m.taxable);
    m.rate_percent = table.brackets[m.bracket].rate_percent;
    m.quick_deduction = QuickDeduction(table, m.bracket);
    m.tax = TaxByBracket(table, m.bracket, m.taxable);
    m.after_tax = salary - m.tax;
    return m;
}

std::optional<Fen> GrossForNet(const LawTable& table, Fen net, Fen deduction) noexcept {
    if (TaxMonth(table, kMaxAmount, deduction).after_tax < net) return std::nullopt;
    // The pay of `low` falls short of net, that of `high` reaches it.
    Fen low = net - 1;
    Fen high = kMaxAmount;
    while (high - low > 1) {
        const Fen mid = low + (high - low) / 2;
        if (TaxMonth(table, mid, deduction).after_tax >= net) {
            high = mid;
        } else {
            low = mid;
        }
    }
    return high;
}

}  // namespace law
