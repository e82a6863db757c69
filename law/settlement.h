#pragma once
// The annual settlement (年度汇算) of a resident's comprehensive income, as
// the law and schedules/settlement.json give it for a tax year:
//   income     = wages + each payment's income as counted (labour and
//                royalties less the expense share, author's remuneration
//                also at its counted share; schedules/payments.json), each
//                half up to the fen;
//   deductions = the year's basic deduction (the annual table's monthly one
//                for twelve months) + social insurance and housing fund +
//                special additional deductions + personal pension (up to its
//                cap, where it exists) + tax-favoured health insurance (up
//                to its cap) + other deductions + donations (up to a share
//                of the taxable income before them);
//   taxable    = income - deductions, not below zero;
//   tax        = by the annual table, half up to the fen, less reductions,
//                not below zero;
//   balance    = tax - withheld: a refund below zero; above zero, to pay,
//                unless the year's exemption covers it (income or balance
//                within its limits).
// With an annual bonus, both ways: on its own by the monthly table (while
// the law allows) beside the rest, or added to the wages; the cheaper one is
// the settlement's.

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "law/bonus.h"
#include "law/date.h"
#include "law/money.h"
#include "law/tables.h"
#include "law/withholding.h"

namespace law {

struct SettlementCap {
    std::string_view item;  // pension, health_insurance
    Date from;
    Date to;
    Fen cap;
    std::span<const Source> sources;
};
struct DonationRule {
    Date from;
    Date to;
    int percent;
    // An income taxed on its own (the annual bonus) takes donations too,
    // within the same share of its own taxable amount, in the order that
    // costs the person least.
    bool separately_taxed;
    std::span<const Source> sources;
};
struct ExemptionRule {
    Date from;
    Date to;
    Fen income_at_most;
    Fen balance_at_most;
    std::span<const Source> sources;
};

std::span<const SettlementCap> SettlementCaps() noexcept;
std::span<const DonationRule> DonationRules() noexcept;
std::span<const ExemptionRule> ExemptionRules() noexcept;

// The year's figures as a person gives them, every one for the whole year.
struct SettlementInput {
    int year = 0;
    Fen wages = 0;
    Fen labour = 0;
    Fen author = 0;
    Fen royalty = 0;
    std::optional<Fen> bonus;
    Fen special = 0;     // social insurance and housing fund
    Fen additional = 0;  // special additional deductions, serious illness included
    Fen pension = 0;
    Fen health_insurance = 0;
    Fen other = 0;
    Fen donation = 0;  // up to its share of the taxable income
    // Donations the State Council lets be deducted in full (全额扣除: to
    // the foundations and causes its notices name).
    Fen donation_full = 0;
    Fen reduction = 0;
    Fen withheld = 0;  // everything prepaid for the year, the bonus's included
};

enum class SettlementProblem {
    kNone,
    kNoTable,        // no annual table for the year
    kNoPensionRule,  // a personal pension before its deduction existed
    kNoHealthRule,   // likewise the health insurance
    kNoPaymentRule,  // payments in a year without their rules
};

enum class SettlementResult { kRefund, kPay, kExempt, kNone };

// One way of taxing the year (the bonus on its own, or added).
struct SettlementWay {
    Fen income = 0;
    Fen payments = 0;          // services, articles and royalties as counted
    bool bonus_added = false;  // the bonus is in the income
    Fen basic = 0;             // the year's basic deduction
    Fen pension = 0;           // as deducted, after its cap
    Fen health_insurance = 0;
    Fen donation = 0;
    Fen donation_cap = 0;   // the share of the taxable income before it
    Fen donation_full = 0;  // deducted in full
    // The bonus taxed on its own: the donation it takes, within its own
    // cap, and whether it took its share before the comprehensive income.
    Fen bonus_donation = 0;
    Fen bonus_donation_cap = 0;
    bool bonus_donation_first = false;
    Fen deductions = 0;
    Fen taxable = 0;
    int rate_percent = 0;
    Fen quick_deduction = 0;
    Fen tax_before_reduction = 0;
    Fen bonus_tax = 0;  // the bonus's own tax, taxed on its own
    Fen tax = 0;        // everything for the year, after reductions
};

struct Settlement {
    SettlementProblem problem = SettlementProblem::kNone;
    SettlementWay way;  // the settlement's (the cheaper with a bonus)
    // With a bonus: both ways; separate only while the law allows it.
    std::optional<SettlementWay> separately;
    std::optional<SettlementWay> combined;
    // With a bonus: which of the two ways costs less.
    Cheaper cheaper = Cheaper::kCombined;
    Fen withheld = 0;
    Fen balance = 0;  // way.tax - withheld
    SettlementResult result = SettlementResult::kNone;
    Fen amount = 0;  // refunded, to pay or exempt; 0 for none
    // What applied.
    const SettlementCap* pension_cap = nullptr;
    const SettlementCap* health_cap = nullptr;
    const DonationRule* donation_rule = nullptr;
    const ExemptionRule* exemption = nullptr;
};

Settlement Settle(const SettlementInput& input) noexcept;

// A year's payments for services, articles and royalties, each kind's sum.
// The year's payments of each kind, one figure a payment: each was withheld
// on as it was paid (two payments for services of 3000 withhold 440.00
// each, 880.00 in all, where one of 6000 withholds 960.00).
struct YearPayments {
    std::vector<Fen> labour;
    std::vector<Fen> author;
    std::vector<Fen> royalty;
};

// A year of withholding carried into its settlement: its wages, its own
// deductions and what was withheld on them, and the year's payments, each
// with the tax withheld on it as if paid on the year's last day.
SettlementInput SettlementOfYear(const YearTotals& totals, const YearPayments& payments) noexcept;

// The same with the year's annual bonus, withheld on its own when it was
// paid (taken as the year's last day) where the law taxes it so. In a year
// without that taxation the bonus is income of the year with nothing
// withheld on it here: paid with a month's wages, it belongs in that month.
SettlementInput SettlementOfYear(const YearTotals& totals, const YearPayments& payments,
                                 std::optional<Fen> bonus) noexcept;

// The tax a year carries into its settlement as withheld, by where it was
// withheld: on the wages month by month, on the payments when paid, on the
// bonus taxed on its own.
struct WithheldOfYear {
    Fen wages = 0;
    Fen payments = 0;
    Fen bonus = 0;
};
WithheldOfYear WithheldParts(const YearTotals& totals, const YearPayments& payments,
                             std::optional<Fen> bonus) noexcept;

}  // namespace law
