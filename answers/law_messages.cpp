#include "answers/law_messages.h"

#include "answers/words.h"

namespace answers {
namespace {

// --- the words of each problem --------------------------------------------------

Words FieldWords(law::YearField field) {
    switch (field) {
        case law::YearField::kKey:
            return words::kFieldKey;
        case law::YearField::kMonth:
            return words::kFieldMonth;
        case law::YearField::kSalary:
            return words::kFieldSalary;
        case law::YearField::kSpecial:
            return words::kFieldSpecial;
        case law::YearField::kAdditional:
            return words::kFieldAdditional;
        case law::YearField::kHired:
            return words::kFieldHired;
        case law::YearField::kLowEarner:
            return words::kFieldLowEarner;
        case law::YearField::kFromJanuary:
            return words::kFieldFromJanuary;
        case law::YearField::kNonResident:
            return words::kFieldNonResident;
        case law::YearField::kCarried:
            return words::kFieldCarried;
        case law::YearField::kOther:
            break;
    }
    return words::kFieldOther;
}

Words AmountWords(law::AmountProblem problem) {
    switch (problem) {
        case law::AmountProblem::kEmpty:
            return words::kAmountEmpty;
        case law::AmountProblem::kNegative:
            return words::kAmountNegative;
        case law::AmountProblem::kTooManyDecimals:
            return words::kAmountTooManyDecimals;
        case law::AmountProblem::kTooLarge:
            return words::kAmountTooLarge;
        case law::AmountProblem::kComma:
            return words::kAmountComma;
        case law::AmountProblem::kNotAnAmount:
        case law::AmountProblem::kNone:
            break;
    }
    return words::kAmountNotAnAmount;
}

Words LineWords(law::LineProblem problem) {
    using law::LineProblem;
    switch (problem) {
        case LineProblem::kTooFewFields:
            return words::kLineTooFewFields;
        case LineProblem::kTooManyFields:
            return words::kLineTooManyFields;
        case LineProblem::kBadQuote:
            return words::kLineBadQuote;
        case LineProblem::kBlankInCell:
            return words::kLineBlankInCell;
        case LineProblem::kEmptyKey:
            return words::kLineEmptyKey;
        case LineProblem::kKeyNotUtf8:
            return words::kLineKeyNotUtf8;
        case LineProblem::kBadMonth:
            return words::kLineBadMonth;
        case LineProblem::kBadAmount:
            return words::kLineBadAmount;
        case LineProblem::kBeforeCumulative:
            return words::kLineBeforeCumulative;
        case LineProblem::kOtherYear:
            return words::kLineOtherYear;
        case LineProblem::kRepeated:
            return words::kLineRepeated;
        case LineProblem::kOutOfOrder:
            return words::kLineOutOfOrder;
        case LineProblem::kMissingMonth:
            return words::kLineMissingMonth;
        case LineProblem::kFromJanuaryTooEarly:
            return words::kLineFromJanuaryTooEarly;
        case LineProblem::kLowEarnerTooEarly:
            return words::kLineLowEarnerTooEarly;
        case LineProblem::kTooLong:
            return words::kLineTooLong;
        case LineProblem::kNoMonths:
            return words::kLineNoMonths;
        case LineProblem::kNoSalaryLeaves:
            return words::kLineNoSalaryLeaves;
        case LineProblem::kMissingColumn:
            return words::kLineMissingColumn;
        case LineProblem::kKeyColumnWithoutEmployees:
            return words::kLineKeyColumnWithoutEmployees;
        case LineProblem::kBadFlag:
            return words::kLineBadFlag;
        case LineProblem::kBadHired:
            return words::kLineBadHired;
        case LineProblem::kNonResident:
            return words::kLineNonResident;
        case LineProblem::kLowEarnerNotWholeYear:
            return words::kLineLowEarnerNotWholeYear;
        case LineProblem::kBeforeHire:
            return words::kLineBeforeHire;
        case LineProblem::kHiredEarlier:
            return words::kLineHiredEarlier;
        case LineProblem::kCarriedInJanuary:
            return words::kLineCarriedInJanuary;
        case LineProblem::kNone:
            break;
    }
    return {};
}

Words ChoiceWords(law::ChoiceProblem problem, bool per_child) {
    switch (problem) {
        case law::ChoiceProblem::kWrongCount:
            return per_child ? words::kChoiceWrongCountChildren : words::kChoiceWrongCount;
        case law::ChoiceProblem::kHalfNotAllowed:
            return words::kChoiceHalfNotAllowed;
        case law::ChoiceProblem::kHalvesAboveCount:
            return words::kChoiceHalvesAboveCount;
        case law::ChoiceProblem::kShareNotAllowed:
            return words::kChoiceShareNotAllowed;
        case law::ChoiceProblem::kShareAboveCap:
            return words::kChoiceShareAboveCap;
        case law::ChoiceProblem::kGroupTwice:
            return words::kChoiceGroupTwice;
        case law::ChoiceProblem::kNone:
            break;
    }
    return {};
}

std::string Month(law::Date date) {
    std::string text;
    law::AppendMonth(date, text);
    return text;
}

// A KIND the rule does not have, with the kinds it has (a payment's, a
// classified income's).
template <typename Kinds>
std::string NotAKindMessage(std::string_view kind, const Kinds& kinds, Language language) {
    std::string names;
    for (const auto& k : kinds) names += (names.empty() ? "" : ", ") + std::string(k.kind);
    return Fill(words::kKindUnknown, language, {{"kind", kind}, {"kinds", names}});
}

}  // namespace

std::string AmountProblemMessage(law::AmountProblem problem, std::string_view text, Language language) {
    return Fill(AmountWords(problem), language, {{"text", text}});
}

std::string LineProblemMessage(const law::LineReport& report, bool with_key, Language language) {
    const std::string form = with_key ? "KEY YYYY-MM SALARY [SPECIAL [ADDITIONAL [OTHER]]]"
                                      : "YYYY-MM SALARY [SPECIAL [ADDITIONAL [OTHER]]]";
    const std::string month = Month(report.month);
    const std::string previous = Month(report.previous);
    law::Date missing = report.previous;
    ++missing.month;
    const std::string missing_month = Month(missing);
    const bool by_day = report.problem == law::LineProblem::kFromJanuaryTooEarly ||
                        report.problem == law::LineProblem::kLowEarnerTooEarly;
    const std::string since = by_day ? law::DateText(report.since) : Month(report.since);
    const std::string year = std::to_string(report.previous.year);
    const std::string limit = std::to_string(law::kMaxYearLineLength);
    const bool hired_given =
        report.problem == law::LineProblem::kLowEarnerNotWholeYear && report.since.year != 0;
    const std::string why = hired_given
                                ? Fill(words::kLineWhyHired, language, {{"since", Month(report.since)}})
                                : Fill(words::kLineWhyLate, language, {{"month", month}});
    // Counted from the month of hire, or from January for one hired before
    // the year.
    const law::Date from =
        report.since.year < report.month.year ? law::Date{report.month.year, 1, 1} : report.since;
    const std::string_view column = In(report.field == law::YearField::kKey     ? words::kLineColumnKey
                                       : report.field == law::YearField::kMonth ? words::kLineColumnMonth
                                                                                : words::kLineColumnSalary,
                                       language);
    const std::string known = report.field == law::YearField::kKey ? "工号, 员工编号, 姓名, id, name"
                              : report.field == law::YearField::kMonth
                                  ? "月份, 所属期, 税款所属期, month, period"
                                  : "工资, 本期收入, 收入, 月薪, salary, wages";
    const std::string amount = report.problem == law::LineProblem::kBadAmount
                                   ? AmountProblemMessage(report.amount_problem, report.text, language)
                                   : std::string();
    return Fill(LineWords(report.problem), language,
                {{"form", form},
                 {"text", report.text},
                 {"field", In(FieldWords(report.field), language)},
                 {"amount", amount},
                 {"month", month},
                 {"previous", previous},
                 {"missing", missing_month},
                 {"since", since},
                 {"year", year},
                 {"limit", limit},
                 {"why", why},
                 {"from", Month(from)},
                 {"column", column},
                 {"known", known}});
}

std::string ChoiceProblemMessage(const law::DeductionSum& sum, Language language) {
    const auto items = law::SpecialDeductions();
    const bool known = sum.item < items.size();
    const std::string_view label = !known                           ? std::string_view()
                                   : language == Language::kEnglish ? items[sum.item].label_english
                                                                    : items[sum.item].label;
    const std::string most = std::to_string(law::kMaxChildren);
    return Fill(ChoiceWords(sum.problem, known && items[sum.item].per_child), language,
                {{"label", label}, {"most", most}, {"cap", law::WriteYuan(sum.cap)}});
}

std::string SettlementProblemMessage(const law::Settlement& s, int year, Language language) {
    Words words{};
    switch (s.problem) {
        case law::SettlementProblem::kNoTable:
            words = words::kSettlementNoTable;
            break;
        case law::SettlementProblem::kNoPensionRule:
            words = words::kSettlementNoPensionRule;
            break;
        case law::SettlementProblem::kNoHealthRule:
            words = words::kSettlementNoHealthRule;
            break;
        case law::SettlementProblem::kNoPaymentRule:
            words = words::kSettlementNoPaymentRule;
            break;
        case law::SettlementProblem::kNone:
            return {};
    }
    return Fill(words, language, {{"year", std::to_string(year)}});
}

std::string PaymentProblemMessage(const law::PaymentTax& payment, law::Date paid, std::string_view kind,
                                  Language language) {
    switch (payment.problem) {
        case law::PaymentProblem::kUnknownKind:
            return NotAKindMessage(kind, payment.rule->kinds, language);
        case law::PaymentProblem::kNoRule:
        case law::PaymentProblem::kNoTable: {
            const auto rules = law::PaymentRules();
            return Fill(words::kPaymentNoRule, language,
                        {{"date", law::DateText(paid)}, {"first", law::DateText(rules.front().from)}});
        }
        case law::PaymentProblem::kNone:
            break;
    }
    return {};
}

std::string IncomeProblemMessage(const law::IncomeTax& income, law::Date paid, std::string_view kind,
                                 Language language) {
    const std::string date = law::DateText(paid);
    switch (income.problem) {
        case law::IncomeProblem::kUnknownKind:
            return NotAKindMessage(kind, income.rule->kinds, language);
        case law::IncomeProblem::kNoRule:
            return Fill(words::kIncomeNoRule, language,
                        {{"date", date}, {"first", law::DateText(law::ClassifiedRules().front().from)}});
        case law::IncomeProblem::kNoHomeRule:
            return Fill(words::kIncomeNoHomeRule, language,
                        {{"date", date}, {"first", law::DateText(law::HomeRentRules().front().from)}});
        case law::IncomeProblem::kNoListedRule:
            return Fill(words::kIncomeNoListedRule, language,
                        {{"date", date}, {"first", law::DateText(law::ListedDividendRules().front().from)}});
        case law::IncomeProblem::kNotForKind:
            return NotForKindMessage(income.misplaced->input, income.misplaced->kind, language);
        case law::IncomeProblem::kNone:
            break;
    }
    return {};
}

std::string NotForKindMessage(std::string_view input, std::string_view kind, Language language) {
    return Fill(words::kKindNotForKind, language, {{"input", input}, {"kind", kind}});
}

std::string BusinessProblemMessage(const law::BusinessTax& business, Language language) {
    const std::string year = std::to_string(business.year);
    if (business.problem == law::BusinessProblem::kSplitYear) {
        // The table that came into force within the year.
        std::string changed;
        for (const law::LawTable& table : law::BusinessTables()) {
            if (table.from.year == business.year) changed = law::DateText(table.from);
        }
        return Fill(words::kBusinessSplitYear, language, {{"changed", changed}, {"year", year}});
    }
    const std::string first = std::to_string(law::BusinessTables().front().from.year);
    return Fill(words::kBusinessNoTable, language, {{"year", year}, {"first", first}});
}

std::string ContributionProblemMessage(const law::Contributions& c, Language language) {
    const auto items = law::ContributionItems();
    switch (c.problem) {
        case law::ContributionProblem::kRateOutside: {
            const law::ContributionItem& item = items[c.item];
            return Fill(words::kContributionRateOutside, language,
                        {{"label", language == Language::kEnglish ? item.label_english : item.label},
                         {"least", law::WritePercent(item.least)},
                         {"most", law::WritePercent(item.most)}});
        }
        case law::ContributionProblem::kLimitsCrossed:
            return Fill(words::kContributionLimitsCrossed, language, {});
        case law::ContributionProblem::kWrongCount:
            return Fill(words::kContributionWrongCount, language, {{"count", std::to_string(items.size())}});
        case law::ContributionProblem::kRatesTooHigh:
            return Fill(words::kContributionRatesTooHigh, language, {});
        case law::ContributionProblem::kNone:
            break;
    }
    return {};
}

std::string DateProblemMessage(std::string_view text, Language language) {
    return Fill(words::kDateUnreadable, language, {{"text", text}});
}

std::string NoMonthlyTableMessage(law::Date date, Language language) {
    const law::LawTable* first = law::FirstTable(law::Method::kMonthly);
    return Fill(words::kDateNoMonthlyTable, language,
                {{"date", law::DateText(date)}, {"first", law::DateText(first->from)}});
}

std::string BonusRuleMessage(law::Date paid, Language language) {
    const auto rules = law::BonusRules();
    return Fill(words::kBonusNoRule, language,
                {{"from", law::DateText(rules.front().from)},
                 {"to", law::DateText(rules.back().to)},
                 {"date", law::DateText(paid)}});
}

std::string LumpSumRuleMessage(std::string_view shown, std::string_view kind, law::Date paid,
                               Language language) {
    std::string from;
    std::string to;
    for (const law::LumpSumRule& rule : law::LumpSumRules()) {
        if (rule.kind != kind) continue;
        from = law::DateText(rule.from);
        to = rule.to == law::kNoEnd ? std::string() : law::DateText(rule.to);
    }
    if (to.empty()) {
        return Fill(words::kLumpSumFromOnly, language,
                    {{"shown", shown}, {"from", from}, {"date", law::DateText(paid)}});
    }
    return Fill(words::kLumpSumFromTo, language,
                {{"shown", shown}, {"from", from}, {"to", to}, {"date", law::DateText(paid)}});
}

std::string WagesAlikeMessage(law::Date date, std::string_view resident_alone, Language language) {
    return Fill(words::kWagesAlike, language, {{"date", law::DateText(date)}, {"alone", resident_alone}});
}

std::string BeyondPayMessage(std::string_view text, Language language) {
    return Fill(words::kPayBeyond, language, {{"text", text}});
}

}  // namespace answers
