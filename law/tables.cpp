#include "law/tables.h"

#include "law/business.h"
#include "law/contributions.h"
#include "law/incomes.h"
#include "law/lump_sums.h"
#include "law/payments.h"
#include "law/settlement.h"
#include "law/special_deductions.h"

namespace law {
namespace {

#include "law_tables.inc"

}  // namespace

std::span<const LawTable> Tables() noexcept { return kTables; }
std::span<const BonusRule> BonusRules() noexcept { return kBonusRules; }
std::span<const SpecialDeduction> SpecialDeductions() noexcept { return kSpecialDeductions; }
std::span<const DeductionGroup> DeductionGroups() noexcept { return kDeductionGroups; }
std::span<const PaymentRule> PaymentRules() noexcept { return kPaymentRules; }
std::span<const LumpSumRule> LumpSumRules() noexcept { return kLumpSumRules; }
std::span<const SettlementCap> SettlementCaps() noexcept { return kSettlementCaps; }
std::span<const DonationRule> DonationRules() noexcept { return kDonationRules; }
std::span<const ExemptionRule> ExemptionRules() noexcept { return kExemptionRules; }
std::span<const ContributionItem> ContributionItems() noexcept { return kContributionItems; }
std::span<const ClassifiedRule> ClassifiedRules() noexcept { return kClassifiedRules; }
std::span<const HomeRentRule> HomeRentRules() noexcept { return kHomeRentRules; }
std::span<const ListedDividendRule> ListedDividendRules() noexcept { return kListedDividendRules; }
std::span<const LawTable> BusinessTables() noexcept { return kBusinessTables; }
std::span<const HalvingRule> HalvingRules() noexcept { return kHalvingRules; }

const LawTable* TableInForce(Date date, Method method) noexcept {
    for (const LawTable& table : kTables) {
        if (table.method == method && table.InForceOn(date)) return &table;
    }
    return nullptr;
}

const LawTable* FirstTable(Method method) noexcept {
    const LawTable* first = nullptr;
    for (const LawTable& table : kTables) {
        if (table.method == method && (first == nullptr || table.from < first->from)) first = &table;
    }
    return first;
}

const BonusRule* BonusRuleInForce(Date date) noexcept { return RuleInForce(BonusRules(), date); }

std::size_t BracketOf(const LawTable& table, Fen amount, Fen divisor) noexcept {
    const std::size_t last = table.brackets.size() - 1;
    for (std::size_t i = 0; i < last; ++i) {
        // Limits have at most 12 digits of yuan, so a limit times 12 stays far
        // inside 64 bits; the open limit of the last bracket is never scaled.
        if (amount <= table.brackets[i].upper_limit * divisor) {
            return i;
        }
    }
    return last;
}

std::int64_t QuickDeductionHundredths(const LawTable& table, std::size_t bracket) noexcept {
    // The tax at the lower limit by the bracket's rate, less the progressive
    // tax of the brackets below.
    std::int64_t deduction = 0;
    Fen lower = 0;
    const int rate = table.brackets[bracket].rate_percent;
    for (std::size_t i = 0; i < bracket; ++i) {
        const Fen upper = table.brackets[i].upper_limit;
        deduction += (upper - lower) * (rate - table.brackets[i].rate_percent);
        lower = upper;
    }
    return deduction;
}

Fen QuickDeduction(const LawTable& table, std::size_t bracket) noexcept {
    return QuickDeductionHundredths(table, bracket) / 100;
}

Fen TaxByBracket(const LawTable& table, std::size_t bracket, Fen amount) noexcept {
    const std::int64_t hundredths =
        amount * table.brackets[bracket].rate_percent - QuickDeductionHundredths(table, bracket);
    return hundredths <= 0 ? 0 : RoundHalfUpToFen(hundredths);
}

Fen TaxOf(const LawTable& table, Fen amount) noexcept {
    return TaxByBracket(table, BracketOf(table, amount), amount);
}

}  // namespace law
