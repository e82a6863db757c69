#pragma once
// The special additional deductions (专项附加扣除) a resident's wages are
// withheld after, as schedules/special-additional-deductions.json gives
// them. Everything about an item is data: its fixed monthly amounts over
// spans of dates, whether it counts per child or per person, whether two
// people may each take half of it, the group of items that exclude one
// another (one housing item; one kind of elderly support), and whether the
// amount is a cap on a share agreed among several (elderly support shared
// among siblings: each takes the agreed or designated share, at most the
// cap). The items come in the data file's order, which the choice follows.
// The serious illness deduction is the year's actual costs, taken at the
// annual settlement, and has no monthly amount.

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "law/date.h"
#include "law/money.h"
#include "law/tables.h"

namespace law {

struct DeductionAmount {
    Date from;
    Date to;  // inclusive; kNoEnd while in force
    Fen monthly;
};

struct SpecialDeduction {
    std::string_view id;     // children_education, ...
    std::string_view label;  // the item's name for people, in Chinese
    std::string_view label_english;
    std::string_view group;  // items of one group exclude each other; empty for none
    bool per_child;
    bool half_share;    // two people may each take half instead of one the whole
    bool agreed_share;  // the amount is the most one person's agreed share may be
    std::span<const DeductionAmount> amounts;
    std::span<const Source> sources;
};

struct DeductionGroup {
    std::string_view id;
    std::string_view label;
    std::string_view label_english;
};

std::span<const SpecialDeduction> SpecialDeductions() noexcept;
std::span<const DeductionGroup> DeductionGroups() noexcept;

// The item's monthly amount in force on the date; none before the item
// existed.
std::optional<Fen> MonthlyDeduction(const SpecialDeduction& item, Date date) noexcept;

inline constexpr int kMaxChildren = 20;

// What a person takes of one item.
struct ItemChoice {
    int count = 0;  // per child: the children, 0 to kMaxChildren; per person: 0 or 1
    // Of those, how many are taken at half, where the item allows: each
    // child whole or half on its own (two children, one shared between the
    // parents), the one person's item 0 or 1.
    int halves = 0;
    // Where the amount caps an agreed share: the share; none takes the cap.
    std::optional<Fen> share;
};

enum class ChoiceProblem {
    kNone,
    kWrongCount,        // not one choice an item, or a count out of range
    kHalfNotAllowed,    // half of an item that cannot be halved
    kHalvesAboveCount,  // more taken at half than are counted
    kShareNotAllowed,
    kShareAboveCap,  // a share above the item's amount in force
    kGroupTwice,     // two items of one group
};

struct DeductionSum {
    ChoiceProblem problem = ChoiceProblem::kNone;
    std::size_t item = 0;  // the item the problem is with
    Fen monthly = 0;
    Fen cap = 0;  // kShareAboveCap: the most the share may be, a month
};

// The month's special additional deductions on the date: for each chosen
// item (choices[i] is SpecialDeductions()[i]) its amount in force, times the
// children, halved where chosen, or the agreed share; an item not in force
// on the date counts nothing.
DeductionSum MonthlySpecialDeductions(std::span<const ItemChoice> choices, Date date) noexcept;

}  // namespace law
