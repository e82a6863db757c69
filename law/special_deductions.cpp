#include "law/special_deductions.h"

namespace law {

std::optional<Fen> MonthlyDeduction(DeductionItem item, Date date) noexcept {
    for (const SpecialDeduction& deduction : SpecialDeductions()) {
        if (deduction.item != item) continue;
        for (const DeductionAmount& amount : deduction.amounts) {
            if (amount.from <= date && date <= amount.to) return amount.monthly;
        }
    }
    return std::nullopt;
}

namespace {

Fen Amount(DeductionItem item, Date date, int count, bool half) noexcept {
    const Fen monthly = MonthlyDeduction(item, date).value_or(0);
    // Every amount is whole yuan, so its half is exact in fen.
    return monthly * count / (half ? 2 : 1);
}

DeductionItem HousingItem(Housing housing) noexcept {
    switch (housing) {
        case Housing::kLoanInterest:
            return DeductionItem::kHousingLoanInterest;
        case Housing::kRentLargeCity:
            return DeductionItem::kHousingRentLargeCity;
        case Housing::kRentMediumCity:
            return DeductionItem::kHousingRentMediumCity;
        case Housing::kRentSmallCity:
        case Housing::kNone:
            break;
    }
    return DeductionItem::kHousingRentSmallCity;
}

}  // namespace

Fen MonthlySpecialDeductions(const DeductionChoice& choice, Date date) noexcept {
    Fen total = Amount(DeductionItem::kChildrenEducation, date, choice.children, choice.children_half) +
                Amount(DeductionItem::kInfantCare, date, choice.infants, choice.infants_half);
    if (choice.continuing_education) total += Amount(DeductionItem::kContinuingEducation, date, 1, false);
    if (choice.housing != Housing::kNone) {
        total += Amount(HousingItem(choice.housing), date, 1,
                        choice.housing == Housing::kLoanInterest && choice.loan_half);
    }
    if (choice.elderly != ElderlySupport::kNone) {
        total += Amount(choice.elderly == ElderlySupport::kOnlyChild ? DeductionItem::kElderlySupportOnlyChild
                                                                     : DeductionItem::kElderlySupportShared,
                        date, 1, false);
    }
    return total;
}

}  // namespace law
