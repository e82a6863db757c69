#pragma once
// The annual settlement in words: its input read from one item a line, and
// its answer written, for taxcalc settle and the page alike.
//
// Input, one item a line, NAME AMOUNT (blanks, tabs or a comma between; '#'
// lines and blank ones skipped; a leading byte-order mark too):
//   year 2024            the tax year
//   wages, labour, author, royalty, bonus             incomes of the year
//   special, additional, pension, health_insurance, other, donation
//                                                     deductions of the year
//   reduction, withheld                               tax reductions, tax prepaid
// Each name at most once; the year must be given.
//
// Answer, one figure a line, its name first (tab-separated), the chosen way's:
//   income deductions taxable rate_percent quick_deduction tax withheld balance
//   with a bonus: separately (or "-"), combined, cheaper
//   last: result<TAB>refund|pay|exempt|none<TAB>AMOUNT
// As JSON, one object with those names ("result": {"kind":..., "amount":...}).
// Explained, the same with every cap that bit and why a balance is exempt.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "law/settlement.h"

namespace answers {

struct SettlementRead {
    law::SettlementInput input;
    std::string problem;  // "line N: ..." or for the input as a whole
    // The same problem without its line, and the line (0: the input as a
    // whole), for answers that give the line apart (JSON's "line").
    std::string message;
    std::size_t line = 0;
    // The line each item was read from, by its name ("year", "pension").
    std::vector<std::pair<std::string_view, std::size_t>> lines;
};
SettlementRead ReadSettlement(std::string_view text);

// The line of the item the law cannot settle (law::Settle's problem): the
// year's for a year without the annual table, the item's for an item
// before its rule; 0 when none is named.
std::size_t SettlementProblemLine(const SettlementRead& read, const law::Settlement& settlement);

// The name of the item the law cannot settle, as the input names it
// ("year", "pension", "labour"); empty when none is named.
std::string_view SettlementProblemItem(const law::Settlement& settlement, const law::SettlementInput& input);

// The settlement's amounts by the names they are read and written by, in
// their order (the bonus, which may be absent, apart).
struct SettlementItem {
    std::string_view name;
    law::Fen law::SettlementInput::*field;
};
std::span<const SettlementItem> SettlementItems() noexcept;

// A settlement's result by name: refund, pay, exempt or none.
std::string_view SettlementResultName(law::SettlementResult result);

// The input as one JSON object by the names it is read by, every amount a
// string: {"year":"2024","wages":"300000.00",...} ("bonus" only when given).
std::string SettlementInputJson(const law::SettlementInput& input);

// Why the law cannot settle the input is said by SettlementProblemMessage
// (answers/law_messages.h).

// JSON explained adds "explained", every step as a figure: the incomes as
// counted (wages, payments, bonus_added), each deduction as deducted with
// what was given where a cap may bite (pension_given, donation_cap, ...),
// the tax before reductions, the bonus's own tax, the reductions, and why
// a balance is exempt ("exempt_because": "income", "balance" or null, with
// the limits).
enum class SettlementForm { kText, kExplain, kJson, kJsonExplained };
std::string SettlementAnswer(const law::SettlementInput& input, const law::Settlement& settlement,
                             SettlementForm form);

}  // namespace answers
