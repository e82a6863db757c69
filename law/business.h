#pragma once
// Business income (经营所得): a tax year's taxable business income (after
// costs, losses and the deductions the person takes there) by the annual
// business table in force over the whole year, as schedules/business.json
// gives the tables and the halving for individual businesses (个体工商户):
//   tax       = taxable x rate - quick deduction, half up to the fen;
//   reduction = (the tax of the part within the halving's limit, by the same
//               table, less the other reductions' share of that part:
//               other x part / taxable) x its percent, half up to the fen,
//               for an individual business in a year the halving covers;
//   payable   = tax - other reductions - reduction, not below zero.
//   2024: 300000 -> 49500.00, halved 24750.00;
//         2500000 -> 809500.00 - (2000000's 634500.00 x 50 %) = 492250.00;
//   the notices' own examples: 80000 with 2000 of other reductions, halving
//   2250.00; 2400000 with 6000, halving 314750.00.
// A year in which the table changed (2011, 2018) was taxed month by month
// under each table and is not answered here.

#include <cstddef>
#include <span>

#include "law/date.h"
#include "law/money.h"
#include "law/tables.h"

namespace law {

struct HalvingRule {
    Date from;
    Date to;
    Fen limit;    // the part of the taxable income the halving covers
    int percent;  // of that part's tax, taken off
    std::span<const Source> sources;
};

std::span<const LawTable> BusinessTables() noexcept;
std::span<const HalvingRule> HalvingRules() noexcept;

enum class BusinessProblem {
    kNone,
    kNoTable,    // no table in force in that year
    kSplitYear,  // two tables in force in that year
};

struct BusinessTax {
    BusinessProblem problem = BusinessProblem::kNone;
    int year = 0;
    bool individual_business = false;
    const LawTable* table = nullptr;
    const HalvingRule* halving = nullptr;  // an individual business in a year it covers
    Fen taxable = 0;
    std::size_t bracket = 0;
    int rate_percent = 0;
    Fen quick_deduction = 0;
    Fen tax = 0;
    Fen other_reduction = 0;   // reductions of other rules, as given
    Fen within_limit = 0;      // with the halving: the part it covers
    Fen tax_within_limit = 0;  // ... and that part's tax
    Fen reduction = 0;
    Fen payable = 0;
};

BusinessTax TaxBusiness(int year, Fen taxable, bool individual_business, Fen other_reduction = 0) noexcept;

}  // namespace law
