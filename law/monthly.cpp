#include "law/monthly.h"

#include <algorithm>

namespace law {

MonthlyTax TaxMonth(const LawTable& table, Fen salary, Fen deduction) noexcept {
    MonthlyTax m;
    m.salary = salary;
    m.deduction = deduction;
    m.taxable = salary > deduction ? salary - deduction : 0;
    TaxInBracket(table, m.taxable, m);
    m.after_tax = salary - m.tax;
    return m;
}

std::optional<Fen> GrossForNet(const LawTable& table, Fen net, Fen deduction) noexcept {
    const auto reaches = [&](Fen salary) { return TaxMonth(table, salary, deduction).after_tax >= net; };
    if (!reaches(kMaxAmount)) return std::nullopt;
    // The pay after tax is at most the salary, so none below net reaches it.
    return SmallestReaching(std::clamp<Fen>(net, 0, kMaxAmount), kMaxAmount, reaches);
}

}  // namespace law
