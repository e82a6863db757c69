#pragma once
// The employee's own social insurance and housing fund contributions of a
// month, from schedules/social-insurance.json: each item's rate (in
// hundredths of a percent, so 0.5 % is 50) times the contribution base,
// half up to the fen, item by item. The base is the salary unless the
// person gives their own, and is held within the lower and upper limits
// their city sets, where they give them:
//   base 10000.00, limits 5000..30000, 8 % + 2 % + 0.5 % + 12 %:
//   800.00 + 200.00 + 50.00 + 1200.00 = 2250.00
//   base 3333.33 at 0.5 %: 16.66665 -> 16.67

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "law/money.h"
#include "law/tables.h"

namespace law {

struct ContributionItem {
    std::string_view id;  // pension, medical, unemployment, housing_fund
    std::string_view label;
    std::string_view label_english;
    int rate;   // the law's rate in hundredths of a percent; -1 where the city sets it
    int least;  // the range the law allows, in hundredths of a percent
    int most;
    std::span<const Source> sources;
};

std::span<const ContributionItem> ContributionItems() noexcept;

enum class ContributionProblem {
    kNone,
    kWrongCount,     // not one rate an item
    kRateOutside,    // item: a rate outside the item's range
    kLimitsCrossed,  // the lower limit above the upper
    kRatesTooHigh,   // a plan's rates adding up to the whole base or more
};

struct Contributions {
    ContributionProblem problem = ContributionProblem::kNone;
    std::size_t item = 0;          // the item the problem is with
    Fen base = 0;                  // as held within the limits
    std::array<Fen, 8> amounts{};  // each item's, in the items' order
    Fen total = 0;
};

// A rate in hundredths of a percent as a percent: 50 -> "0.5", 800 -> "8".
std::string WritePercent(int hundredths);

// A rate read as an amount, its fen the rate's hundredths of a percent
// ("0.5" is 50), held at just above 100 % so that any amount fits an int
// and one beyond 100 % stays outside every item's range.
int RateOfAmount(Fen amount) noexcept;

// rates: one an item, in hundredths of a percent; 0 for an item not paid,
// any other within the item's range.
Contributions ContributionsOf(Fen base, std::optional<Fen> lower, std::optional<Fen> upper,
                              std::span<const int> rates) noexcept;

// Contributions that follow the salary: the base is each month's salary,
// held within the limits, for a pay worked back from the take-home pay
// wanted (law/withholding.h), where the salary is not yet known.
struct ContributionPlan {
    std::optional<Fen> lower;
    std::optional<Fen> upper;
    std::array<int, 8> rates{};  // in hundredths of a percent, in the items' order
    std::size_t count = 0;

    Fen Of(Fen salary) const noexcept;
    // The rates together, in hundredths of a percent.
    int Sum() const noexcept;
};

// The plan of rates and limits, checked as ContributionsOf checks them; and
// refused (kRatesTooHigh) where the rates add up to 100 % or more, as a
// higher salary would then never leave more pay.
Contributions MakeContributionPlan(std::optional<Fen> lower, std::optional<Fen> upper,
                                   std::span<const int> rates, ContributionPlan& plan) noexcept;

}  // namespace law
