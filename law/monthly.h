#pragma once
// A month's wages under a dated monthly table, as the law withholds them:
//   taxable = salary - deduction, not below zero;
//   tax = taxable x rate - quick deduction of the bracket holding it, half
//         up to the fen; never negative.
//   table of 2006-01 (deduction 1600): 3600.00 -> taxable 2000.00, 10 %,
//   quick deduction 25, tax 175.00; 1000.00 -> 0.00.
// And back from a pay after tax: the smallest salary in fen whose pay after
// tax (salary - tax) reaches it. The pay never falls as the salary rises (a
// fen more adds at most a fen of tax), so the search halves its range.

#include <cstddef>
#include <optional>

#include "law/money.h"
#include "law/tables.h"

namespace law {

struct MonthlyTax {
    Fen salary = 0;
    Fen deduction = 0;
    Fen taxable = 0;
    std::size_t bracket = 0;
    int rate_percent = 0;
    Fen quick_deduction = 0;
    Fen tax = 0;
    Fen after_tax = 0;  // salary - tax
};

MonthlyTax TaxMonth(const LawTable& table, Fen salary, Fen deduction) noexcept;

// None when no salary up to kMaxAmount leaves net.
std::optional<Fen> GrossForNet(const LawTable& table, Fen net, Fen deduction) noexcept;

}  // namespace law
