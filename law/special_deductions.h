#pragma once
// The special additional deductions (专项附加扣除) a resident's wages are
// withheld after since 2019, as schedules/special-additional-deductions.json
// gives them: each item's fixed monthly amount over a span of dates, per
// child or per person, and whether two people may each take half.
//
//   children's education  per child    1000 from 2019, 2000 from 2023
//   infant care (under 3) per child    1000 from 2022, 2000 from 2023
//   continuing education  per person    400 (a degree course, by the month)
//   housing loan interest per person   1000 (or half each, as spouses may)
//   housing rent          per person   1500, 1100 or 800 by the city's size
//   elderly support       only child   2000, 3000 from 2023
//                         shared       at most half: 1000, 1500 from 2023
// Loan interest and rent exclude each other, so a choice names one housing
// item. The serious illness deduction is the year's actual costs, taken at
// the annual settlement, and has no monthly amount.

#include <optional>
#include <span>

#include "law/date.h"
#include "law/money.h"
#include "law/tables.h"

namespace law {

enum class DeductionItem {
    kChildrenEducation,
    kInfantCare,
    kContinuingEducation,
    kHousingLoanInterest,
    kHousingRentLargeCity,
    kHousingRentMediumCity,
    kHousingRentSmallCity,
    kElderlySupportOnlyChild,
    kElderlySupportShared,
};

struct DeductionAmount {
    Date from;
    Date to;  // inclusive; kNoEnd while in force
    Fen monthly;
};

struct SpecialDeduction {
    DeductionItem item;
    bool per_child;
    bool half_share;  // two people may each take half instead of one the whole
    std::span<const DeductionAmount> amounts;
    std::span<const Source> sources;
};

std::span<const SpecialDeduction> SpecialDeductions() noexcept;

// The item's monthly amount in force on the date; none before the item
// existed (infant care before 2022, everything before 2019).
std::optional<Fen> MonthlyDeduction(DeductionItem item, Date date) noexcept;

enum class Housing { kNone, kLoanInterest, kRentLargeCity, kRentMediumCity, kRentSmallCity };
enum class ElderlySupport { kNone, kOnlyChild, kShared };

inline constexpr int kMaxChildren = 20;

// What a person takes. Halves apply to the items that allow them.
struct DeductionChoice {
    int children = 0;  // in education, 0 to kMaxChildren
    bool children_half = false;
    int infants = 0;  // under 3, 0 to kMaxChildren
    bool infants_half = false;
    bool continuing_education = false;
    Housing housing = Housing::kNone;
    bool loan_half = false;
    ElderlySupport elderly = ElderlySupport::kNone;
};

// The month's special additional deductions on the date for the choice:
// each chosen item's amount in force (times the children, halved where
// chosen); an item not in force on the date counts nothing. Counts outside
// 0 to kMaxChildren are the caller's to refuse.
Fen MonthlySpecialDeductions(const DeductionChoice& choice, Date date) noexcept;

}  // namespace law
