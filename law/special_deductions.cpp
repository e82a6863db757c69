#include "law/special_deductions.h"

namespace law {

std::optional<Fen> MonthlyDeduction(const SpecialDeduction& item, Date date) noexcept {
    const DeductionAmount* amount = RuleInForce(item.amounts, date);
    if (amount == nullptr) return std::nullopt;
    return amount->monthly;
}

DeductionSum MonthlySpecialDeductions(std::span<const ItemChoice> choices, Date date) noexcept {
    const auto items = SpecialDeductions();
    DeductionSum sum;
    const auto refuse = [&sum](ChoiceProblem problem, std::size_t item) {
        sum.problem = problem;
        sum.item = item;
        sum.monthly = 0;
        return sum;
    };
    if (choices.size() != items.size()) return refuse(ChoiceProblem::kWrongCount, 0);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const SpecialDeduction& item = items[i];
        const ItemChoice& choice = choices[i];
        const int most = item.per_child ? kMaxChildren : 1;
        if (choice.count < 0 || choice.count > most) return refuse(ChoiceProblem::kWrongCount, i);
        if (choice.halves > 0 && !item.half_share) return refuse(ChoiceProblem::kHalfNotAllowed, i);
        if (choice.halves < 0 || choice.halves > choice.count)
            return refuse(ChoiceProblem::kHalvesAboveCount, i);
        if (choice.count == 0) continue;
        if (choice.share && !item.agreed_share) return refuse(ChoiceProblem::kShareNotAllowed, i);
        if (!item.group.empty()) {
            for (std::size_t j = 0; j < i; ++j) {
                if (items[j].group == item.group && choices[j].count != 0) {
                    return refuse(ChoiceProblem::kGroupTwice, i);
                }
            }
        }
        const Fen monthly = MonthlyDeduction(item, date).value_or(0);
        if (choice.share) {
            if (*choice.share > monthly) {
                refuse(ChoiceProblem::kShareAboveCap, i);
                sum.cap = monthly;
                return sum;
            }
            sum.monthly += *choice.share;
            continue;
        }
        // Every amount is whole yuan, so its half is exact in fen.
        sum.monthly += monthly * (choice.count - choice.halves) + monthly * choice.halves / 2;
    }
    return sum;
}

}  // namespace law
