#include "law/contributions.h"

#include <algorithm>

namespace law {

std::string WritePercent(int hundredths) {
    constexpr int kHundred = 100;
    constexpr int kTen = 10;
    std::string text = std::to_string(hundredths / kHundred);
    if (const int rest = hundredths % kHundred; rest != 0) {
        text += '.';
        text += static_cast<char>('0' + rest / kTen);
        if (rest % kTen != 0) text += static_cast<char>('0' + rest % kTen);
    }
    return text;
}

int RateOfAmount(Fen amount) noexcept {
    constexpr Fen kWholeRate = 10000;  // 100 %, in hundredths of a percent
    return static_cast<int>(std::min(amount, kWholeRate + 1));
}

Contributions ContributionsOf(Fen base, std::optional<Fen> lower, std::optional<Fen> upper,
                              std::span<const int> rates) noexcept {
    Contributions c;
    const auto items = ContributionItems();
    if (rates.size() != items.size() || items.size() > c.amounts.size()) {
        c.problem = ContributionProblem::kWrongCount;
        return c;
    }
    if (lower && upper && *lower > *upper) {
        c.problem = ContributionProblem::kLimitsCrossed;
        return c;
    }
    if (lower && base < *lower) base = *lower;
    if (upper && base > *upper) base = *upper;
    c.base = base;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Zero is an item not paid (no housing fund, say); any other rate
        // lies within the law's range.
        if (rates[i] != 0 && (rates[i] < items[i].least || rates[i] > items[i].most)) {
            c = Contributions{};
            c.problem = ContributionProblem::kRateOutside;
            c.item = i;
            return c;
        }
        // The base times a rate in hundredths of a percent; a base below
        // 10^14 fen times 10^4 stays within 64 bits.
        c.amounts[i] = RoundHalfUpFromTenThousandths(base * rates[i]);
        c.total += c.amounts[i];
    }
    return c;
}

Fen ContributionPlan::Of(Fen salary) const noexcept {
    return ContributionsOf(salary, lower, upper, std::span<const int>(rates.data(), count)).total;
}

int ContributionPlan::Sum() const noexcept {
    int sum = 0;
    for (std::size_t i = 0; i < count; ++i) sum += rates[i];
    return sum;
}

Contributions MakeContributionPlan(std::optional<Fen> lower, std::optional<Fen> upper,
                                   std::span<const int> rates, ContributionPlan& plan) noexcept {
    Contributions checked = ContributionsOf(lower.value_or(0), lower, upper, rates);
    if (checked.problem != ContributionProblem::kNone) return checked;
    plan = ContributionPlan{lower, upper, {}, rates.size()};
    std::copy(rates.begin(), rates.end(), plan.rates.begin());
    constexpr int kWholeBase = 100 * 100;
    if (plan.Sum() >= kWholeBase) checked.problem = ContributionProblem::kRatesTooHigh;
    return checked;
}

}  // namespace law
