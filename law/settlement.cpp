#include "law/settlement.h"

#include <algorithm>
#include <utility>

#include "law/bonus.h"
#include "law/payments.h"

namespace law {
namespace {

constexpr Fen kHundredPercent = 100;

constexpr Fen kMonthsInYear = 12;

const SettlementCap* CapInForce(std::string_view item, Date day) noexcept {
    for (const SettlementCap& cap : SettlementCaps()) {
        if (cap.item == item && cap.from <= day && day <= cap.to) return &cap;
    }
    return nullptr;
}

// A year's payments of a kind as counted (law/payments.h); none where the
// rule has no such kind.
Fen Counted(const PaymentRule& rule, std::string_view kind, Fen amount) noexcept {
    for (const PaymentKind& k : rule.kinds) {
        if (k.kind == kind) return CountedIncome(rule, k, amount);
    }
    return 0;
}

Fen AnnualTax(const LawTable& annual, Fen taxable, SettlementWay& way) noexcept {
    const std::size_t bracket = BracketOf(annual, taxable);
    way.rate_percent = annual.brackets[bracket].rate_percent;
    way.quick_deduction = QuickDeduction(annual, bracket);
    return TaxByBracket(annual, bracket, taxable);
}

}  // namespace

Settlement Settle(const SettlementInput& in) noexcept {
    Settlement s;
    const Date last_day{in.year, 12, 31};
    const LawTable* annual = TableInForce(last_day, Method::kCumulative);
    if (annual == nullptr) {
        s.problem = SettlementProblem::kNoTable;
        return s;
    }
    s.pension_cap = CapInForce("pension", last_day);
    s.health_cap = CapInForce("health_insurance", last_day);
    s.donation_rule = RuleInForce(DonationRules(), last_day);
    s.exemption = RuleInForce(ExemptionRules(), last_day);
    if (in.pension != 0 && s.pension_cap == nullptr) {
        s.problem = SettlementProblem::kNoPensionRule;
        return s;
    }
    if (in.health_insurance != 0 && s.health_cap == nullptr) {
        s.problem = SettlementProblem::kNoHealthRule;
        return s;
    }
    const PaymentRule* payments = RuleInForce(PaymentRules(), last_day);
    if (payments == nullptr && (in.labour != 0 || in.author != 0 || in.royalty != 0)) {
        s.problem = SettlementProblem::kNoPaymentRule;
        return s;
    }
    Fen income = in.wages;
    if (payments != nullptr) {
        income += Counted(*payments, "labour", in.labour) + Counted(*payments, "author", in.author) +
                  Counted(*payments, "royalty", in.royalty);
    }
    const Fen basic = annual->deduction * kMonthsInYear;

    // One way of taxing the year: the bonus added to the income, or taxed on
    // its own, then taking its share of the donation before the
    // comprehensive income or after it.
    const auto way = [&](bool bonus_added, bool bonus_donation_first) {
        SettlementWay w;
        w.income = income + (bonus_added ? in.bonus.value_or(0) : 0);
        w.payments = income - in.wages;
        w.bonus_added = bonus_added && in.bonus.has_value();
        w.basic = basic;
        w.pension = s.pension_cap != nullptr ? std::min(in.pension, s.pension_cap->cap) : 0;
        w.health_insurance = s.health_cap != nullptr ? std::min(in.health_insurance, s.health_cap->cap) : 0;
        const Fen before_donation =
            w.income - basic - in.special - in.additional - w.pension - w.health_insurance - in.other;
        // A donation's cap is a share of the taxable amount before it,
        // rounded down to the fen: a cap is never above its 30 %.
        const auto cap_of = [&](Fen taxable) {
            return s.donation_rule == nullptr || taxable <= 0
                       ? 0
                       : taxable * s.donation_rule->percent / kHundredPercent;
        };
        const bool bonus_apart = !bonus_added && in.bonus.has_value();
        w.donation_cap = cap_of(before_donation);
        w.bonus_donation_cap = bonus_apart && s.donation_rule != nullptr && s.donation_rule->separately_taxed
                                   ? cap_of(*in.bonus)
                                   : 0;
        w.bonus_donation_first = bonus_donation_first;
        Fen donation_left = in.donation;
        const auto take = [&donation_left](Fen cap) {
            const Fen taken = std::min(donation_left, cap);
            donation_left -= taken;
            return taken;
        };
        if (bonus_donation_first) w.bonus_donation = take(w.bonus_donation_cap);
        w.donation = take(w.donation_cap);
        if (!bonus_donation_first) w.bonus_donation = take(w.bonus_donation_cap);
        // A donation deducted in full takes no share: the cap above is of
        // the taxable income before any donation.
        w.donation_full = in.donation_full;
        w.deductions = basic + in.special + in.additional + w.pension + w.health_insurance + in.other +
                       w.donation + w.donation_full;
        const Fen taxable = before_donation - w.donation - w.donation_full;
        w.taxable = taxable > 0 ? taxable : 0;
        w.tax_before_reduction = AnnualTax(*annual, w.taxable, w);
        Fen total = w.tax_before_reduction;
        if (bonus_apart) {
            w.bonus_tax = TaxBonus(last_day, *in.bonus - w.bonus_donation, std::nullopt).tax;
            total += w.bonus_tax;
        }
        w.tax = total > in.reduction ? total - in.reduction : 0;
        return w;
    };

    if (in.bonus) {
        s.combined = way(true, false);
        if (TaxBonus(last_day, *in.bonus, std::nullopt).problem == BonusProblem::kNone) {
            // The person chooses the order in which the incomes take the
            // donation: the one that costs least (the comprehensive income
            // first where both cost the same).
            const SettlementWay comprehensive_first = way(false, false);
            const SettlementWay bonus_first = way(false, true);
            s.separately = bonus_first.tax < comprehensive_first.tax ? bonus_first : comprehensive_first;
        }
        s.cheaper =
            CheaperWay(s.separately ? std::optional(s.separately->tax) : std::nullopt, s.combined->tax);
        s.way = s.cheaper == Cheaper::kSeparately ? *s.separately : *s.combined;
    } else {
        s.way = way(false, false);
    }
    s.withheld = in.withheld;
    s.balance = s.way.tax - in.withheld;
    if (s.balance < 0) {
        s.result = SettlementResult::kRefund;
        s.amount = -s.balance;
    } else if (s.balance > 0) {
        const bool exempt = s.exemption != nullptr && (s.way.income <= s.exemption->income_at_most ||
                                                       s.balance <= s.exemption->balance_at_most);
        s.result = exempt ? SettlementResult::kExempt : SettlementResult::kPay;
        s.amount = s.balance;
    }
    return s;
}

WithheldOfYear WithheldParts(const YearTotals& totals, const YearPayments& payments,
                             std::optional<Fen> bonus) noexcept {
    WithheldOfYear withheld;
    withheld.wages = totals.withheld;
    const Date last_day{totals.year, 12, 31};
    for (const auto& [kind, amounts] :
         {std::pair{"labour", &payments.labour}, std::pair{"author", &payments.author},
          std::pair{"royalty", &payments.royalty}}) {
        for (const Fen amount : *amounts) {
            if (amount != 0)
                withheld.payments += TaxPayment(kind, amount, last_day, Residence::kResident).tax;
        }
    }
    if (bonus) {
        const BonusTax on_bonus = TaxBonus(last_day, *bonus, std::nullopt);
        if (on_bonus.problem == BonusProblem::kNone) withheld.bonus = on_bonus.tax;
    }
    return withheld;
}

SettlementInput SettlementOfYear(const YearTotals& totals, const YearPayments& payments,
                                 std::optional<Fen> bonus) noexcept {
    SettlementInput input;
    input.year = totals.year;
    input.wages = totals.income;
    input.special = totals.special;
    input.additional = totals.additional;
    input.other = totals.other;
    for (const auto& [amounts, sum] :
         {std::pair{&payments.labour, &input.labour}, std::pair{&payments.author, &input.author},
          std::pair{&payments.royalty, &input.royalty}}) {
        for (const Fen amount : *amounts) *sum += amount;
    }
    input.bonus = bonus;
    const WithheldOfYear withheld = WithheldParts(totals, payments, bonus);
    input.withheld = withheld.wages + withheld.payments + withheld.bonus;
    return input;
}

SettlementInput SettlementOfYear(const YearTotals& totals, const YearPayments& payments) noexcept {
    return SettlementOfYear(totals, payments, std::nullopt);
}

}  // namespace law
