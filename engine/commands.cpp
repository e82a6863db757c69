#include "engine/commands.h"

#include <optional>
#include <vector>

#include "answers/deduction_choice.h"
#include "answers/json_object.h"
#include "answers/law_answers.h"
#include "answers/law_json.h"
#include "answers/law_messages.h"
#include "answers/settlement_answer.h"
#include "answers/words.h"
#include "answers/year_form.h"
#include "engine/json_reader.h"
#include "engine/request.h"
#include "engine/words.h"
#include "input/values.h"
#include "law/bonus.h"
#include "law/business.h"
#include "law/contributions.h"
#include "law/incomes.h"
#include "law/lump_sums.h"
#include "law/monthly.h"
#include "law/payments.h"
#include "law/settlement.h"
#include "law/special_deductions.h"
#include "law/tables.h"
#include "law/withholding.h"
#include "law/year_lines.h"

namespace engine {
namespace {

bool Refuse(Problem& problem, std::string_view class_name, std::string message, std::string_view field = {},
            std::size_t line = 0) {
    problem.class_name = class_name;
    problem.message = std::move(message);
    problem.field = std::string(field);
    problem.line = line;
    return false;
}

law::Date DayOf(const Values& values) {
    const auto on = values.Date("on");
    // A payment without "on" is made today.
    return on ? *on : law::Today();
}

// --- month: a month's wages under the table in force on a date ----------

bool AnswerMonth(const Values& v, std::string& out, Problem& problem) {
    const answers::Language language = v.Language();
    const law::Date on = *v.Date("on");
    const law::LawTable* table = law::TableInForce(on, law::Method::kMonthly);
    if (table == nullptr)
        return Refuse(problem, kNoRuleClass, answers::NoMonthlyTableMessage(on, language), "on");
    // A non-resident's wages are taxed by the monthly table a month at a
    // time; a resident's only before cumulative withholding began.
    if (v.Flag("non_resident") && law::TableInForce(on, law::Method::kCumulative) == nullptr) {
        return Refuse(problem, kNoRuleClass,
                      answers::WagesAlikeMessage(
                          on, answers::In(answers::words::kRequestWagesAlikeInstead, language), language),
                      "non_resident");
    }
    if (v.Has("salary") == v.Has("net")) {
        return Refuse(problem, kRequestClass, words::EitherOf("salary", "net", language), "salary");
    }
    const law::Fen deduction = v.AmountOr("base", table->deduction);
    law::Fen salary = 0;
    if (const auto net = v.Amount("net")) {
        const auto found = law::GrossForNet(*table, *net, deduction);
        if (!found)
            return Refuse(problem, kRangeClass, answers::BeyondPayMessage(law::WriteYuan(*net), language),
                          "net");
        salary = *found;
    } else {
        salary = *v.Amount("salary");
    }
    answers::AppendMonthJson(on, *table, law::TaxMonth(*table, salary, deduction), out);
    return true;
}

// --- pay: a payment for services, an article or a royalty ---------------

bool AnswerPay(const Values& v, std::string& out, Problem& problem) {
    const law::Date paid = DayOf(v);
    const std::string_view kind = v.Choice("kind");
    const law::Residence residence =
        v.Flag("non_resident") ? law::Residence::kNonResident : law::Residence::kResident;
    const law::PaymentTax tax =
        law::TaxPaymentInMonth(kind, v.Amount("earlier").value_or(0), *v.Amount("amount"), paid, residence);
    if (tax.problem != law::PaymentProblem::kNone) {
        const bool kind_problem = tax.problem == law::PaymentProblem::kUnknownKind;
        return Refuse(problem, kind_problem ? kRequestClass : kNoRuleClass,
                      answers::PaymentProblemMessage(tax, paid, kind, v.Language()),
                      kind_problem ? "kind" : "on");
    }
    answers::AppendPaymentJson(paid, tax, out);
    return true;
}

// --- income: a classified income, taxed per payment on its own -----------

bool AnswerIncome(const Values& v, std::string& out, Problem& problem) {
    const answers::Language language = v.Language();
    if (v.Flag("listed") != v.Has("held")) {
        return v.Has("held")
                   ? Refuse(problem, kRequestClass, words::Needs("held", "listed", language), "held")
                   : Refuse(problem, kRequestClass, words::Needs("listed", "held", language), "listed");
    }
    law::IncomeInput in;
    in.kind = v.Choice("kind");
    in.amount = *v.Amount("amount");
    in.paid = DayOf(v);
    in.taxes = v.Amount("taxes");
    in.repairs = v.Amount("repairs");
    in.home = v.Flag("housing");
    in.held_days = v.Whole("held");
    in.cost = v.Amount("cost");
    const law::IncomeTax tax = law::TaxIncome(in);
    switch (tax.problem) {
        case law::IncomeProblem::kNone:
            break;
        case law::IncomeProblem::kUnknownKind:
        case law::IncomeProblem::kNotForKind:
            return Refuse(problem, kRequestClass,
                          answers::IncomeProblemMessage(tax, in.paid, in.kind, language),
                          tax.misplaced == nullptr ? std::string_view("kind") : tax.misplaced->input);
        default:
            return Refuse(problem, kNoRuleClass,
                          answers::IncomeProblemMessage(tax, in.paid, in.kind, language), "on");
    }
    out += answers::IncomeJson(in.paid, tax);
    return true;
}

// --- business: a year's business income ---------------------------------

bool AnswerBusiness(const Values& v, std::string& out, Problem& problem) {
    const law::BusinessTax tax =
        law::TaxBusiness(static_cast<int>(*v.Whole("year")), *v.Amount("taxable"),
                         v.Flag("individual_business"), v.AmountOr("other_reduction", 0));
    if (tax.problem != law::BusinessProblem::kNone)
        return Refuse(problem, kNoRuleClass, answers::BusinessProblemMessage(tax, v.Language()), "year");
    out += answers::BusinessJson(tax);
    return true;
}

// --- bonus: the annual bonus taxed on its own ---------------------------

bool AnswerBonus(const Values& v, std::string& out, Problem& problem) {
    const law::Date paid = *v.Date("on");
    const law::BonusTax tax = law::TaxBonus(paid, *v.Amount("amount"), v.Amount("salary"));
    if (tax.problem != law::BonusProblem::kNone) {
        return Refuse(problem, kNoRuleClass, answers::BonusRuleMessage(paid, v.Language()), "on");
    }
    out += answers::BonusJson(paid, tax);
    return true;
}

// --- the lump sums taxed on their own by the annual table ---------------

bool LumpSum(const Values& v, const law::LumpSumTax& tax, law::Date paid, std::string_view command,
             std::string_view kind, std::string& out, Problem& problem) {
    if (tax.problem != law::LumpSumProblem::kNone) {
        return Refuse(problem, kNoRuleClass, answers::LumpSumRuleMessage(command, kind, paid, v.Language()),
                      "on");
    }
    out += answers::LumpSumJson(paid, tax);
    return true;
}

bool AnswerSeverance(const Values& v, std::string& out, Problem& problem) {
    const law::Date paid = DayOf(v);
    return LumpSum(v, law::TaxSeverance(*v.Amount("amount"), *v.Amount("exempt"), paid), paid, "severance",
                   "severance", out, problem);
}

bool AnswerEarlyRetirement(const Values& v, std::string& out, Problem& problem) {
    const law::Date paid = DayOf(v);
    const law::LumpSumTax tax =
        law::TaxEarlyRetirement(*v.Amount("amount"), static_cast<int>(*v.Whole("years")), paid);
    return LumpSum(v, tax, paid, "early-retirement", "early_retirement", out, problem);
}

bool AnswerEquity(const Values& v, std::string& out, Problem& problem) {
    const law::Date paid = *v.Date("on");
    return LumpSum(v, law::TaxEquity(*v.Amount("amount"), paid), paid, "equity", "equity", out, problem);
}

// --- settle: the annual settlement of the comprehensive income ----------

bool Settled(const law::SettlementInput& in, bool explain, answers::Language language, std::string& out,
             Problem& problem) {
    const law::Settlement settlement = law::Settle(in);
    if (settlement.problem != law::SettlementProblem::kNone) {
        return Refuse(problem, kNoRuleClass, answers::SettlementProblemMessage(settlement, in.year, language),
                      answers::SettlementProblemItem(settlement, in));
    }
    std::string answer = answers::SettlementAnswer(
        in, settlement, explain ? answers::SettlementForm::kJsonExplained : answers::SettlementForm::kJson);
    if (!answer.empty() && answer.back() == '\n') answer.pop_back();
    out += answer;
    return true;
}

bool AnswerSettle(const Values& v, std::string& out, Problem& problem) {
    law::SettlementInput in;
    in.year = static_cast<int>(*v.Whole("year"));
    for (const answers::SettlementItem& item : answers::SettlementItems())
        in.*item.field = v.AmountOr(item.name, 0);
    in.bonus = v.Amount("bonus");
    return Settled(in, v.Flag("explain"), v.Language(), out, problem);
}

// --- year: one person's year of cumulative withholding ------------------

bool AnswerYear(const Values& v, std::string& out, Problem& problem) {
    const answers::Language language = v.Language();
    if (v.Flag("from_january") && v.Flag("low_earner")) {
        return Refuse(problem, kRequestClass, words::OneOf("from_january", "low_earner", language),
                      "low_earner");
    }
    const bool settle = v.Flag("settle");
    for (const std::string_view payment : {"labour", "author", "royalty"}) {
        if (v.Has(payment) && !settle) {
            return Refuse(problem, kRequestClass, words::Needs(payment, "settle", language), payment);
        }
    }
    if (settle && v.Has("bonus")) {
        return Refuse(problem, kRequestClass, words::OneOf("settle", "bonus", language), "bonus");
    }
    const law::DeductionCount count = v.Flag("from_january") ? law::DeductionCount::kFromJanuary
                                      : v.Flag("low_earner") ? law::DeductionCount::kLowEarner
                                                             : law::DeductionCount::kFromFirstMonth;
    const bool take_home = v.Flag("gross");
    // Contributions that follow the salary found from a take-home pay.
    std::optional<law::ContributionPlan> plan;
    if (v.Has("contribution_rates")) {
        if (!take_home)
            return Refuse(problem, kRequestClass, words::Needs("contribution_rates", "gross", language),
                          "contribution_rates");
        std::vector<int> rates;
        for (const law::Fen rate : v.Amounts("contribution_rates")) rates.push_back(law::RateOfAmount(rate));
        const law::Contributions checked = law::MakeContributionPlan(
            v.Amount("contribution_lower"), v.Amount("contribution_upper"), rates, plan.emplace());
        if (checked.problem != law::ContributionProblem::kNone)
            return Refuse(problem, kRequestClass, answers::ContributionProblemMessage(checked, language),
                          "contribution_rates");
    } else {
        for (const std::string_view limit : {"contribution_lower", "contribution_upper"}) {
            if (v.Has(limit))
                return Refuse(problem, kRequestClass, words::Needs(limit, "contribution_rates", language),
                              limit);
        }
    }
    law::YearReader reader(count, take_home, {}, plan ? &*plan : nullptr);
    std::string months = "[";
    std::size_t number = 0;
    for (const Values& item : v.Items("months")) {
        ++number;
        law::YearLine line;
        line.month = *item.Date("month");
        line.wages = {*item.Amount("salary"), item.AmountOr("special", 0), item.AmountOr("additional", 0),
                      item.AmountOr("other", 0)};
        law::WithholdingMonth month;
        law::LineReport report = reader.Accept(line, month);
        if (report) {
            // The reader names the figure it could not use by its text.
            const std::string salary = law::WriteYuan(line.wages.salary);
            report.text = salary;
            return Refuse(problem, kInputLineClass, answers::LineProblemMessage(report, false, language),
                          "months", number);
        }
        if (months.size() > 1) months += ',';
        months += R"({"month":")";
        law::AppendMonth(month.month, months);
        months += '"';
        answers::AppendMonthFigures(month, answers::AnswerForm::kJson, months, take_home);
        months += '}';
    }
    if (!reader.Started()) {
        law::LineReport none;
        none.problem = law::LineProblem::kNoMonths;
        return Refuse(problem, kInputLineClass, answers::LineProblemMessage(none, false, language), "months");
    }
    const law::YearTotals& totals = reader.Totals();
    std::string total = R"({"month":"total")";
    answers::AppendMonthFigures(answers::TotalsAsMonth(totals), answers::AnswerForm::kJson, total, take_home);
    total += '}';
    answers::JsonObject answer;
    answer.Raw("months", months + "]").Raw("total", total);
    if (const auto bonus = v.Amount("bonus")) {
        const law::BonusChoice choice =
            law::ChooseBonusTaxation(totals.year, totals.income, totals.own_deductions, *bonus);
        answer.Raw("bonus", answers::BonusChoiceJson(*bonus, choice, totals.take_home));
    }
    if (v.Flag("carry")) {
        // What the year brings to its settlement (the bonus's own tax too,
        // where it is withheld on its own), as a settle request takes it.
        answer.Raw("settlement_input",
                   answers::SettlementInputJson(law::SettlementOfYear(totals, {}, v.Amount("bonus"))));
    }
    if (settle) {
        law::YearPayments payments;
        const auto copy = [&v](std::string_view name, std::vector<law::Fen>& to) {
            const auto amounts = v.Amounts(name);
            to.assign(amounts.begin(), amounts.end());
        };
        copy("labour", payments.labour);
        copy("author", payments.author);
        copy("royalty", payments.royalty);
        std::string settlement;
        if (!Settled(law::SettlementOfYear(totals, payments), false, language, settlement, problem))
            return false;
        answer.Raw("settlement", settlement);
    }
    out += answer.Done();
    return true;
}

// --- year_form: the year form as a person filled it in -----------------

// The form's fields as the request names them, each month's cells too.
constexpr std::string_view kFormConfirmed[answers::kFormMonthFields] = {
    "salary_confirmed", "special_confirmed", "additional_confirmed", "other_confirmed"};

bool AnswerYearForm(const Values& v, std::string& out, Problem& problem) {
    answers::YearFormInput in;
    in.year = static_cast<int>(*v.Whole("year"));
    in.first_month = static_cast<int>(v.Whole("first_month").value_or(1));
    in.language = v.Language();
    in.take_home = v.Flag("take_home");
    for (int i = 0; i < answers::kFormMonthFields; ++i) {
        const std::string_view name = answers::FormFieldName(answers::kFormMonthColumns[i]);
        in.common[i] = v.Text(name);
        in.confirmed[i] = v.Flag(kFormConfirmed[i]);
    }
    std::array<bool, answers::kFormMonths> given{};
    std::size_t number = 0;
    for (const Values& item : v.Items("months")) {
        ++number;
        const auto m = static_cast<int>(*item.Whole("month"));
        if (given[m - 1])
            return Refuse(problem, kRequestClass, words::GivenTwice("month", v.Language()), "months", number);
        given[m - 1] = true;
        for (int i = 0; i < answers::kFormMonthFields; ++i)
            in.months[m - 1][i] = item.Text(answers::FormFieldName(answers::kFormMonthColumns[i]));
    }
    in.bonus = v.Text("bonus");
    in.labour = v.Text("labour");
    in.author = v.Text("author");
    in.royalty = v.Text("royalty");
    const answers::YearForm form = answers::ReadYearForm(in);

    std::string problems = "[";
    for (const answers::FormProblem& p : form.problems) {
        if (problems.size() > 1) problems += ',';
        answers::JsonObject item;
        item.Text("field", answers::FormFieldName(p.field)).Number("month", p.month);
        item.Text("kind", answers::FormProblemKindName(p.kind)).Text("message", p.message);
        problems += item.Done();
    }
    answers::JsonObject common;
    for (int i = 0; i < answers::kFormMonthFields; ++i)
        common.Yuan(answers::FormFieldName(answers::kFormMonthColumns[i]), form.common[i]);
    std::string months = "[";
    for (const law::YearLine& line : form.lines) {
        if (months.size() > 1) months += ',';
        std::string month;
        law::AppendMonth(line.month, month);
        months += answers::JsonObject()
                      .Text("month", month)
                      .Yuan("salary", line.wages.salary)
                      .Yuan("special", line.wages.special)
                      .Yuan("additional", line.wages.additional)
                      .Yuan("other", line.wages.other)
                      .Done();
    }
    answers::JsonObject answer;
    answer.Raw("problems", problems + "]").Raw("common", common.Done()).Raw("months", months + "]");
    const bool read = form.Read();
    answer.Yuan("bonus", read ? form.bonus : std::nullopt);
    for (const auto& [name, payments] :
         {std::pair{"labour", &form.payments.labour}, std::pair{"author", &form.payments.author},
          std::pair{"royalty", &form.payments.royalty}}) {
        answer.Yuan(name, read ? std::optional(payments->front()) : std::nullopt);
    }
    out += answer.Done();
    return true;
}

// --- the helpers of the year form: the special additional deductions and
// --- the contributions, and the dates of the year's rules ---------------

// An amount as a person typed it into a helper's field; an empty field is
// none. False with the problem, naming the field.
bool ReadTyped(std::string_view text, std::string_view field, std::string_view label,
               answers::Language language, std::optional<law::Fen>& out, Problem& problem,
               std::size_t line = 0) {
    if (text.empty()) return true;
    const law::AmountRead read = input::ReadTypedAmount(text);
    if (read.problem != law::AmountProblem::kNone) {
        std::string message = answers::AmountProblemMessage(read.problem, text, language);
        if (!label.empty()) message = std::string(label) + ": " + message;
        return Refuse(problem, kAmountClass, std::move(message), field, line);
    }
    out = read.fen;
    return true;
}

// The law's items a list names, each by its "item" id, each at most once:
// for each of the law's items (in its order) the list's item that names
// it, from 1 (0 for none); none with the problem, naming the list's item.
template <class LawItem>
std::optional<std::vector<std::size_t>> NamedItems(std::span<const LawItem> items, const Values& v,
                                                   std::string_view list, Problem& problem) {
    const answers::Language language = v.Language();
    std::vector<std::size_t> named(items.size());
    std::size_t number = 0;
    for (const Values& item : v.Items(list)) {
        ++number;
        const std::string_view id = item.Text("item");
        std::size_t at = 0;
        while (at < items.size() && items[at].id != id) ++at;
        if (at == items.size()) {
            std::vector<std::string_view> ids;
            for (const LawItem& known : items) ids.push_back(known.id);
            const InputRow row{"item", InputKind::kChoice, "the item", true, {}, 0, 0, ids};
            Refuse(problem, kRequestClass, words::NotAChoice(row, id, language), list, number);
            return std::nullopt;
        }
        if (named[at] != 0) {
            Refuse(problem, kRequestClass, words::GivenTwice("item", language), list, number);
            return std::nullopt;
        }
        named[at] = number;
    }
    return named;
}

bool AnswerDeductionItems(const Values& v, std::string& out, Problem&) {
    out += answers::DeductionItemsJson(law::Date{static_cast<int>(*v.Whole("year")), 1, 1}, v.Language());
    return true;
}

bool AnswerDeductions(const Values& v, std::string& out, Problem& problem) {
    const answers::Language language = v.Language();
    const auto items = law::SpecialDeductions();
    // One choice an item in the law's order; an item not named is not taken.
    const auto named = NamedItems(items, v, "choices", problem);
    if (!named) return false;
    std::vector<law::ItemChoice> choices(items.size());
    const auto list = v.Items("choices");
    for (std::size_t at = 0; at < items.size(); ++at) {
        const std::size_t number = (*named)[at];
        if (number == 0) continue;
        const Values& item = list[number - 1];
        law::ItemChoice& choice = choices[at];
        choice.count = static_cast<int>(item.Whole("count").value_or(1));
        choice.halves = static_cast<int>(item.Whole("halves").value_or(0));
        const std::string_view label =
            language == answers::Language::kEnglish ? items[at].label_english : items[at].label;
        if (!ReadTyped(item.Text("share"), "choices", label, language, choice.share, problem, number))
            return false;
    }
    const int year = static_cast<int>(*v.Whole("year"));
    const law::DeductionSum sum = law::MonthlySpecialDeductions(choices, law::Date{year, 1, 1});
    if (sum.problem != law::ChoiceProblem::kNone)
        return Refuse(problem, kRequestClass, answers::ChoiceProblemMessage(sum, language), "choices",
                      (*named)[sum.item]);
    const auto months = v.Whole("months").value_or(1);
    answers::JsonObject(out)
        .Number("year", year)
        .Yuan("monthly", sum.monthly)
        .Number("months", months)
        .Yuan("amount", sum.monthly * months)
        .Done();
    return true;
}

bool AnswerContributionItems(const Values& v, std::string& out, Problem&) {
    out += answers::ContributionItemsJson(v.Language());
    return true;
}

bool AnswerContributions(const Values& v, std::string& out, Problem& problem) {
    const answers::Language language = v.Language();
    std::optional<law::Fen> base;
    std::optional<law::Fen> lower;
    std::optional<law::Fen> upper;
    if (!ReadTyped(v.Text("base"), "base", {}, language, base, problem) ||
        !ReadTyped(v.Text("lower"), "lower", {}, language, lower, problem) ||
        !ReadTyped(v.Text("upper"), "upper", {}, language, upper, problem))
        return false;
    // A rate an item in the law's order, as typed: a percent with at most
    // two decimals, read as an amount (its fen are hundredths of a percent).
    const auto items = law::ContributionItems();
    const auto named = NamedItems(items, v, "rates", problem);
    if (!named) return false;
    std::vector<int> rates(items.size());
    const auto list = v.Items("rates");
    for (std::size_t at = 0; at < items.size(); ++at) {
        const std::size_t number = (*named)[at];
        if (number == 0) continue;
        std::optional<law::Fen> rate;
        if (!ReadTyped(list[number - 1].Text("percent"), "rates", {}, language, rate, problem, number))
            return false;
        rates[at] = law::RateOfAmount(rate.value_or(0));
    }
    const law::Contributions contributions = law::ContributionsOf(base.value_or(0), lower, upper, rates);
    if (contributions.problem != law::ContributionProblem::kNone)
        return Refuse(
            problem, kRequestClass, answers::ContributionProblemMessage(contributions, language), "rates",
            contributions.problem == law::ContributionProblem::kRateOutside ? (*named)[contributions.item]
                                                                            : 0);
    out += answers::ContributionsJson(contributions);
    return true;
}

bool AnswerYearRules(const Values&, std::string& out, Problem&) {
    // The first day each way of counting the basic deduction applies, or null.
    const auto since = [](law::Date law::LawTable::*when) -> std::optional<law::Date> {
        for (const law::LawTable& table : law::Tables()) {
            if (table.method == law::Method::kCumulative && table.*when != law::kNoEnd) return table.*when;
        }
        return std::nullopt;
    };
    answers::JsonObject json(out);
    json.Number("first_year", law::FirstTable(law::Method::kCumulative)->from.year);
    for (const auto& [name, when] : {std::pair{"from_january_since", &law::LawTable::from_january_since},
                                     std::pair{"low_earner_since", &law::LawTable::low_earner_since}}) {
        if (const auto day = since(when)) {
            json.Text(name, law::DateText(*day));
        } else {
            json.Null(name);
        }
    }
    json.Done();
    return true;
}

// The law's tables with their sources, and the annual bonus's rules, as
// taxcalc schedules --json writes them.
bool AnswerSchedules(const Values&, std::string& out, Problem&) {
    out += answers::SchedulesJson();
    return true;
}

// --- an amount as typed, and exact sums of amounts -----------------------

bool AnswerAmount(const Values& v, std::string& out, Problem& problem) {
    std::optional<law::Fen> amount;
    const std::string_view text = v.Text("text");
    if (!ReadTyped(text, "text", {}, v.Language(), amount, problem)) return false;
    if (!amount) {
        return Refuse(problem, kAmountClass,
                      answers::AmountProblemMessage(law::AmountProblem::kEmpty, text, v.Language()), "text");
    }
    answers::JsonObject(out).Yuan("amount", *amount).Done();
    return true;
}

bool AnswerSum(const Values& v, std::string& out, Problem& problem) {
    const answers::Language language = v.Language();
    law::Fen sum = 0;
    std::size_t number = 0;
    for (const Values& item : v.Items("amounts")) {
        ++number;
        const std::string_view text = item.Text("amount");
        std::optional<law::Fen> amount;
        if (!ReadTyped(text, "amounts", {}, language, amount, problem, number)) return false;
        const law::Fen fen = amount.value_or(0);
        const bool less = item.Flag("less");
        if (less ? sum < fen - law::kMaxAmount : sum > law::kMaxAmount - fen) {
            return Refuse(problem, kAmountClass,
                          answers::AmountProblemMessage(law::AmountProblem::kTooLarge, text, language),
                          "amounts", number);
        }
        sum += less ? -fen : fen;
    }
    if (sum < 0) {
        return Refuse(
            problem, kAmountClass,
            answers::AmountProblemMessage(law::AmountProblem::kNegative, law::WriteYuan(sum), language),
            "amounts");
    }
    answers::JsonObject(out).Yuan("sum", sum).Done();
    return true;
}

// --- the table ------------------------------------------------------------

constexpr std::string_view kPaymentKinds[] = {"labour", "author", "royalty"};

constexpr InputRow kMonthInputs[] = {
    {"salary", InputKind::kAmount, "the month's salary (or give net)"},
    {"net", InputKind::kAmount, "the pay after tax wanted: the answer is the smallest salary leaving it"},
    {"base", InputKind::kAmount, "the deduction", false, "the table's deduction"},
    {"on", InputKind::kDate, "the day whose monthly table applies", true},
    {"non_resident", InputKind::kFlag, "a non-resident's wages (from 2019)", false, "false"},
};
constexpr FieldRow kMonthFields[] = {
    {"date", "date", "the day asked about"},
    {"table_from", "date", "the day the monthly table came into force"},
    {"salary", "amount", "the salary (found from net where net was given)"},
    {"deduction", "amount", "the deduction"},
    {"taxable", "amount", "salary - deduction, not below zero"},
    {"bracket", "whole", "the bracket, from 1"},
    {"lower_limit", "amount", "the bracket's lower limit", true},
    {"upper_limit", "amount", "the bracket's upper limit", true},
    {"rate_percent", "whole", "the bracket's rate"},
    {"quick_deduction", "amount", "the bracket's quick deduction"},
    {"tax", "amount", "taxable x rate - quick deduction, half up to the fen"},
    {"after_tax_pay", "amount", "salary - tax"},
};

constexpr InputRow kPayInputs[] = {
    {"kind", InputKind::kChoice, "the payment's kind", true, {}, 0, 0, kPaymentKinds},
    {"amount", InputKind::kAmount, "the payment", true},
    {"on", InputKind::kDate, "the day of the payment", false, "today"},
    {"non_resident", InputKind::kFlag, "paid to a non-resident", false, "false"},
    {"earlier", InputKind::kAmount,
     "the same payer's payments of the kind earlier in the month (one payment with this)", false, "0.00"},
};
constexpr FieldRow kPayFields[] = {
    {"date", "date", "the day of the payment"},
    {"kind", "text", "labour, author or royalty"},
    {"resident", "flag", "whether the payee is resident"},
    {"payment", "amount", "the payment"},
    {"expenses", "amount", "the expenses taken off"},
    {"counted_percent", "whole", "the share of the kind counted"},
    {"taxable", "amount", "the taxable amount, half up to the fen once"},
    {"bracket", "whole", "the bracket, from 1"},
    {"rate_percent", "whole", "the bracket's rate"},
    {"quick_deduction", "amount", "the bracket's quick deduction"},
    {"tax", "amount", "the tax withheld on this payment"},
    {"after_tax", "amount", "payment - tax"},
    {"earlier", "amount", "the earlier payments in the month (only with earlier)"},
    {"month_payments", "amount",
     "earlier + payment, taxed as one; expenses to quick_deduction are its (only with earlier)"},
    {"month_tax", "amount", "the month's payments' tax (only with earlier)"},
    {"earlier_tax", "amount", "withheld on the earlier payments: month_tax - tax (only with earlier)"},
};

constexpr std::string_view kIncomeKinds[] = {"interest", "dividend", "rent", "transfer", "incidental"};
constexpr InputRow kIncomeInputs[] = {
    {"kind", InputKind::kChoice, "the income's kind", true, {}, 0, 0, kIncomeKinds},
    {"amount", InputKind::kAmount, "the payment (rent: a month's)", true},
    {"on", InputKind::kDate, "the day of the payment", false, "today"},
    {"taxes", InputKind::kAmount, "rent: the taxes paid on the letting", false, "0.00"},
    {"repairs", InputKind::kAmount, "rent: the month's repairs borne (at most 800 count)", false, "0.00"},
    {"housing", InputKind::kFlag, "rent: a person's letting of a home, at its own rate", false, "false"},
    {"listed", InputKind::kFlag, "dividend: of a listed company's shares, with held", false, "false"},
    {"held", InputKind::kWhole, "dividend of listed shares: the days they were held", false, "none", 0,
     100000},
    {"cost", InputKind::kAmount, "transfer: the original value and reasonable costs", false, "0.00"},
};
constexpr FieldRow kIncomeFields[] = {
    {"date", "date", "the day of the payment"},
    {"kind", "text", "interest, dividend, rent, transfer or incidental"},
    {"amount", "amount", "the payment"},
    {"taxes", "amount", "rent: the taxes taken off (only there)"},
    {"repairs", "amount", "rent: the repairs counted (only there)"},
    {"left", "amount", "rent: amount - taxes - repairs (only there)"},
    {"expenses", "amount", "rent: the fixed expense or the share of what is left (only there)"},
    {"home", "flag", "rent: at a home's rate (only there)"},
    {"cost", "amount", "transfer: the cost taken off (only there)"},
    {"listed", "flag", "dividend: of listed shares (only there)"},
    {"held_days", "whole", "dividend of listed shares: the days held (only there)"},
    {"counted_percent", "whole", "dividend: the share counted (only there)"},
    {"taxable", "amount", "the taxable amount, half up to the fen"},
    {"rate_percent", "whole", "the rate"},
    {"tax", "amount", "taxable x rate, half up to the fen"},
    {"after_tax", "amount", "amount - tax"},
};

constexpr InputRow kBusinessInputs[] = {
    {"taxable", InputKind::kAmount, "the year's taxable business income (after costs, losses and deductions)",
     true},
    {"year", InputKind::kWhole, "the tax year", true, {}, 1980, 2100},
    {"individual_business", InputKind::kFlag,
     "an individual business (个体工商户): the halving where in force", false, "false"},
    {"other_reduction", InputKind::kAmount, "the year's tax reductions of other rules", false, "0.00"},
};
constexpr FieldRow kBusinessFields[] = {
    {"year", "whole", "the tax year"},
    {"table_from", "date", "the day the business table came into force"},
    {"taxable", "amount", "the taxable business income"},
    {"bracket", "whole", "the bracket, from 1"},
    {"lower_limit", "amount", "the bracket's lower limit", true},
    {"upper_limit", "amount", "the bracket's upper limit", true},
    {"rate_percent", "whole", "the bracket's rate"},
    {"quick_deduction", "amount", "the bracket's quick deduction"},
    {"tax", "amount", "taxable x rate - quick deduction, half up to the fen"},
    {"other_reduction", "amount", "the reductions of other rules, as given"},
    {"individual_business", "flag", "whether asked for an individual business"},
    {"halving", "object",
     "an individual business in a year of the halving: {\"limit\", \"within_limit\", \"tax_within_limit\", "
     "\"percent\"}",
     true},
    {"reduction", "amount",
     "the halving's reduction: (the tax within the limit - other_reduction's share of it) x percent, half "
     "up"},
    {"payable", "amount", "tax - other_reduction - reduction, not below zero"},
};

constexpr InputRow kBonusInputs[] = {
    {"amount", InputKind::kAmount, "the annual bonus", true},
    {"on", InputKind::kDate, "the day it is paid", true},
    {"salary", InputKind::kAmount, "the month's salary, where it is below the deduction", false, "not known"},
};
constexpr FieldRow kBonusFields[] = {
    {"date", "date", "the day it is paid"},
    {"bonus", "amount", "the bonus"},
    {"shortfall", "amount", "the salary's shortfall below the deduction, taken off the bonus"},
    {"taxed_amount", "amount", "bonus - shortfall"},
    {"table_from", "date", "the day the monthly table came into force"},
    {"bracket", "whole", "the bracket of a twelfth, from 1"},
    {"lower_limit", "amount", "the bracket's lower limit", true},
    {"upper_limit", "amount", "the bracket's upper limit", true},
    {"rate_percent", "whole", "the bracket's rate"},
    {"quick_deduction", "amount", "the bracket's quick deduction"},
    {"tax", "amount", "taxed amount x rate - quick deduction, half up to the fen"},
    {"after_tax_bonus", "amount", "bonus - tax"},
};

constexpr InputRow kSeveranceInputs[] = {
    {"amount", InputKind::kAmount, "the severance pay", true},
    {"exempt", InputKind::kAmount, "the exempt limit (three times the local average wage)", true},
    {"on", InputKind::kDate, "the day it is paid", false, "today"},
};
constexpr InputRow kEarlyRetirementInputs[] = {
    {"amount", InputKind::kAmount, "the lump sum", true},
    {"years", InputKind::kWhole, "the years to the statutory retirement age", true, {}, 1, 60},
    {"on", InputKind::kDate, "the day it is paid", false, "today"},
};
constexpr InputRow kEquityInputs[] = {
    {"amount", InputKind::kAmount, "the year's equity incentives", true},
    {"on", InputKind::kDate, "a day of the year they are taxed in", true},
};
constexpr FieldRow kLumpSumFields[] = {
    {"date", "date", "the day it is paid"},
    {"kind", "text", "severance, early_retirement or equity"},
    {"amount", "amount", "the lump sum"},
    {"exempt", "amount", "severance: the exempt part (only there)"},
    {"years", "whole", "early retirement: the years it is spread over (only there)"},
    {"taxable", "amount", "the taxable amount"},
    {"bracket", "whole", "the annual table's bracket, from 1"},
    {"rate_percent", "whole", "the bracket's rate"},
    {"quick_deduction", "amount", "the bracket's quick deduction"},
    {"tax", "amount", "the tax"},
    {"after_tax", "amount", "amount - tax"},
};

constexpr InputRow kSettleInputs[] = {
    {"year", InputKind::kWhole, "the tax year", true, {}, 1980, 2100},
    {"wages", InputKind::kAmount, "the year's wages", false, "0.00"},
    {"labour", InputKind::kAmount, "payments for services", false, "0.00"},
    {"author", InputKind::kAmount, "payments for articles", false, "0.00"},
    {"royalty", InputKind::kAmount, "royalties", false, "0.00"},
    {"bonus", InputKind::kAmount, "the annual bonus, taxed the cheaper way", false, "none"},
    {"special", InputKind::kAmount, "social insurance and housing fund", false, "0.00"},
    {"additional", InputKind::kAmount, "special additional deductions", false, "0.00"},
    {"pension", InputKind::kAmount, "the personal pension", false, "0.00"},
    {"health_insurance", InputKind::kAmount, "tax-favoured health insurance", false, "0.00"},
    {"other", InputKind::kAmount, "other deductions", false, "0.00"},
    {"donation", InputKind::kAmount, "donations deductible up to 30 %", false, "0.00"},
    {"donation_full", InputKind::kAmount, "donations deductible in full", false, "0.00"},
    {"reduction", InputKind::kAmount, "tax reductions", false, "0.00"},
    {"withheld", InputKind::kAmount, "the tax prepaid for the year", false, "0.00"},
    {"explain", InputKind::kFlag, "add every step as \"explained\"", false, "false"},
};
constexpr FieldRow kSettleFields[] = {
    {"income", "amount", "the income as counted, the chosen way's"},
    {"deductions", "amount", "the deductions"},
    {"taxable", "amount", "income - deductions, not below zero"},
    {"rate_percent", "whole", "the annual table's rate"},
    {"quick_deduction", "amount", "its quick deduction"},
    {"tax", "amount", "the year's tax after reductions"},
    {"withheld", "amount", "the tax prepaid"},
    {"balance", "amount", "tax - withheld"},
    {"separately", "amount", "with a bonus: the tax with the bonus on its own (only there)", true},
    {"combined", "amount", "with a bonus: the tax with it added (only there)"},
    {"cheaper", "text", "with a bonus: separately, combined or equal (only there)"},
    {"result", "object", "{\"kind\": refund, pay, exempt or none, \"amount\"}"},
    {"explained", "object", "with explain: every step as a figure (only there)"},
};

constexpr InputRow kYearMonthInputs[] = {
    {"month", InputKind::kMonth, "the month", true},
    {"salary", InputKind::kAmount, "the month's salary (with gross: the take-home pay wanted)", true},
    {"special", InputKind::kAmount, "social insurance and housing fund", false, "0.00"},
    {"additional", InputKind::kAmount, "special additional deductions", false, "0.00"},
    {"other", InputKind::kAmount, "other deductions", false, "0.00"},
};
constexpr InputRow kPaymentItem[] = {{"", InputKind::kAmount, "one payment, withheld on as it was paid"}};
constexpr InputRow kRateItem[] = {{"", InputKind::kAmount, "a rate in percent (\"0.5\" as text)"}};
constexpr InputRow kYearInputs[] = {
    {"months",
     InputKind::kList,
     "the months one after another, of one year",
     true,
     {},
     0,
     0,
     {},
     kYearMonthInputs,
     12},
    {"from_january", InputKind::kFlag, "count the basic deduction from January", false, "false"},
    {"low_earner", InputKind::kFlag, "the low earners' rule (a whole previous year with the employer)", false,
     "false"},
    {"gross", InputKind::kFlag, "each salary is the take-home pay wanted", false, "false"},
    {"contribution_rates",
     InputKind::kList,
     "with gross: the social insurance and housing fund's rates, one an item in the order pension, medical, "
     "unemployment, housing_fund; each month's contributions follow the salary found",
     false,
     "none",
     0,
     0,
     {},
     kRateItem,
     8},
    {"contribution_lower", InputKind::kAmount, "with contribution_rates: the base's lower limit", false,
     "none"},
    {"contribution_upper", InputKind::kAmount, "with contribution_rates: the base's upper limit", false,
     "none"},
    {"bonus", InputKind::kAmount, "an annual bonus: the choice of its taxation", false, "none"},
    {"settle", InputKind::kFlag, "the year's settlement after it", false, "false"},
    {"carry", InputKind::kFlag, "add what the year brings to its settlement", false, "false"},
    {"labour", InputKind::kList, "payments for services", false, "none", 0, 0, {}, kPaymentItem, 1000},
    {"author", InputKind::kList, "payments for articles", false, "none", 0, 0, {}, kPaymentItem, 1000},
    {"royalty", InputKind::kList, "royalties", false, "none", 0, 0, {}, kPaymentItem, 1000},
};
constexpr FieldRow kYearFields[] = {
    {"months", "list",
     "each month: month, [salary with gross,] withheld, take_home, cumulative_income, cumulative_deductions, "
     "cumulative_taxable, rate_percent, quick_deduction, cumulative_tax, withheld_to_date"},
    {"total", "object", "the year's withholding and take-home pay, the last month's cumulative figures"},
    {"bonus", "object", "with a bonus: the choice of its taxation (only there)"},
    {"settlement", "object", "with settle: the settlement's answer (only there)"},
    {"settlement_input", "object",
     "with carry: the year's wages, deductions and tax withheld (with a bonus, the bonus), as a settle "
     "request "
     "takes them (only there)"},
};

constexpr long long kMostTyped = 200;  // bytes of a figure as typed: far more than any amount
constexpr InputRow kFormMonthInputs[] = {
    {"month", InputKind::kWhole, "the month's number", true, {}, 1, 12},
    {"salary", InputKind::kText, "the month's own salary as typed", false, "the common salary", 0,
     kMostTyped},
    {"special", InputKind::kText, "its own social insurance and housing fund", false, "the common figure", 0,
     kMostTyped},
    {"additional", InputKind::kText, "its own special additional deductions", false, "the common figure", 0,
     kMostTyped},
    {"other", InputKind::kText, "its own other deductions", false, "the common figure", 0, kMostTyped},
};
constexpr InputRow kYearFormInputs[] = {
    {"year", InputKind::kWhole, "the tax year", true, {}, 1980, 2100},
    {"first_month", InputKind::kWhole, "the first month (of hire)", false, "1", 1, 12},
    {"salary", InputKind::kText, "the salary a month, as typed (with take_home: the take-home pay wanted)",
     false, "none: then every month gives its own", 0, kMostTyped},
    {"special", InputKind::kText, "social insurance and housing fund a month, as typed", false, "0", 0,
     kMostTyped},
    {"additional", InputKind::kText, "special additional deductions a month, as typed", false, "0", 0,
     kMostTyped},
    {"other", InputKind::kText, "other deductions a month, as typed", false, "0", 0, kMostTyped},
    {"months",
     InputKind::kList,
     "the months with cells of their own, each month once",
     false,
     "none",
     0,
     0,
     {},
     kFormMonthInputs,
     12},
    {"bonus", InputKind::kText, "an annual bonus, as typed", false, "none", 0, kMostTyped},
    {"labour", InputKind::kText, "the year's payments for services, as typed", false, "0", 0, kMostTyped},
    {"author", InputKind::kText, "the year's payments for articles, as typed", false, "0", 0, kMostTyped},
    {"royalty", InputKind::kText, "the year's royalties, as typed", false, "0", 0, kMostTyped},
    {"salary_confirmed", InputKind::kFlag, "the salary as typed was confirmed after a question", false,
     "false"},
    {"special_confirmed", InputKind::kFlag, "the same for special", false, "false"},
    {"additional_confirmed", InputKind::kFlag, "the same for additional", false, "false"},
    {"other_confirmed", InputKind::kFlag, "the same for other", false, "false"},
    {"take_home", InputKind::kFlag, "the salary fields hold the take-home pay wanted", false, "false"},
};
constexpr FieldRow kYearFormFields[] = {
    {"problems", "list",
     "each problem: field, month (0 for the common field, else the month's own cell), kind (unreadable, "
     "salary_missing, or a likely slip to confirm: salary_too_large, above_salary) and message; empty when "
     "the form was read"},
    {"common", "object", "salary, special, additional, other: each common figure as read, null where empty"},
    {"months", "list",
     "when read: each month from the first to December with month (YYYY-MM), salary, special, additional, "
     "other, as the year request takes them"},
    {"bonus", "amount", "when read: the bonus, null for none", true},
    {"labour", "amount", "when read: the year's payments for services", true},
    {"author", "amount", "when read: the year's payments for articles", true},
    {"royalty", "amount", "when read: the year's royalties", true},
};

constexpr InputRow kDeductionItemsInputs[] = {
    {"year", InputKind::kWhole, "the tax year", true, {}, 1980, 2100},
};
constexpr FieldRow kDeductionItemsFields[] = {
    {"groups", "list", "the groups of items of which one at most is taken: group, label"},
    {"items", "list",
     "each item in the law's order: id, label (in the request's language), group (null for none), per "
     "(child or person), half_share, agreed_share, monthly (null while not in force)"},
};
constexpr long long kMostItemId = 64;
constexpr InputRow kDeductionChoiceInputs[] = {
    {"item", InputKind::kText, "the item's id, as deduction_items names it", true, {}, 0, kMostItemId},
    {"count", InputKind::kWhole, "per child: the children; per person: 0 or 1", false, "1", 0, 20},
    {"halves", InputKind::kWhole, "of those, how many are taken at half, where the item allows", false, "0",
     0, 20},
    {"share", InputKind::kText, "the agreed share a month as typed, where the item allows one", false,
     "the item's amount", 0, kMostTyped},
};
constexpr InputRow kDeductionsInputs[] = {
    {"year", InputKind::kWhole, "the tax year", true, {}, 1980, 2100},
    {"choices",
     InputKind::kList,
     "the items taken, each once",
     true,
     {},
     0,
     0,
     {},
     kDeductionChoiceInputs,
     32},
    {"months", InputKind::kWhole, "the months the amount is for", false, "1", 1, 12},
};
constexpr FieldRow kDeductionsFields[] = {
    {"year", "whole", "the tax year"},
    {"monthly", "amount", "the special additional deductions a month"},
    {"months", "whole", "the months asked for"},
    {"amount", "amount", "monthly x months"},
};
constexpr FieldRow kContributionItemsFields[] = {
    {"items", "list",
     "each item in the law's order: id, label (in the request's language), percent (the law's rate, null "
     "where the city sets it), least, most"},
};
constexpr InputRow kContributionRateInputs[] = {
    {"item", InputKind::kText, "the item's id, as contribution_items names it", true, {}, 0, kMostItemId},
    {"percent", InputKind::kText, "its rate in percent as typed, at most two decimals", false, "0", 0,
     kMostTyped},
};
constexpr InputRow kContributionsInputs[] = {
    {"base", InputKind::kText, "the base as typed: the salary, or one's own base", false, "0", 0, kMostTyped},
    {"lower", InputKind::kText, "the base's lower limit as typed", false, "none", 0, kMostTyped},
    {"upper", InputKind::kText, "the base's upper limit as typed", false, "none", 0, kMostTyped},
    {"rates",
     InputKind::kList,
     "the items' rates, each item once",
     false,
     "every rate 0",
     0,
     0,
     {},
     kContributionRateInputs,
     8},
};
constexpr FieldRow kContributionsFields[] = {
    {"base", "amount", "the base as held within its limits"},
    {"items", "list", "each item in the law's order: id, amount"},
    {"total", "amount", "the contributions a month"},
};
constexpr FieldRow kYearRulesFields[] = {
    {"first_year", "whole", "the first tax year of cumulative withholding"},
    {"from_january_since", "date", "since when the deduction may be counted from January", true},
    {"low_earner_since", "date", "since when the low earners' rule applies", true},
};

constexpr FieldRow kSchedulesFields[] = {
    {"tables", "list",
     "every table by date: file, in_force_from, in_force_to, method, deduction, from_january_since (where it "
     "applies), brackets (upper_limit, rate_percent, quick_deduction), sources (title, url)"},
    {"annual_bonus", "list",
     "the annual bonus's rules: in_force_from, in_force_to, shortfall_first, sources"},
};

constexpr InputRow kAmountInputs[] = {
    {"text",
     InputKind::kText,
     "an amount as a person typed it (\"30,000\", \"１５０００\", \"1.5万\", \"¥800\")",
     true,
     {},
     0,
     kMostTyped},
};
constexpr FieldRow kAmountFields[] = {{"amount", "amount", "the amount read"}};
constexpr InputRow kSumItemInputs[] = {
    {"amount", InputKind::kText, "an amount as typed; empty counts zero", true, {}, 0, kMostTyped},
    {"less", InputKind::kFlag, "taken off rather than added", false, "false"},
};
constexpr InputRow kSumInputs[] = {
    {"amounts", InputKind::kList, "the amounts, in order", true, {}, 0, 0, {}, kSumItemInputs, 1000},
};
constexpr FieldRow kSumFields[] = {{"sum", "amount", "the sum, exact to the fen (never below zero)"}};

constexpr CommandRow kCommands[] = {
    {"month", "a month's wages by the monthly table in force on a date", kMonthInputs, kMonthFields,
     AnswerMonth},
    {"year", "a year of cumulative withholding, month by month", kYearInputs, kYearFields, AnswerYear},
    {"year_form", "the year form as typed, read into the year's months or its problems", kYearFormInputs,
     kYearFormFields, AnswerYearForm},
    {"year_rules",
     "the dates of the year's rules: its first year and since when each way of counting holds",
     {},
     kYearRulesFields,
     AnswerYearRules},
    {"deduction_items", "the special additional deductions of a tax year, for a chooser",
     kDeductionItemsInputs, kDeductionItemsFields, AnswerDeductionItems},
    {"deductions", "the special additional deductions of the items chosen", kDeductionsInputs,
     kDeductionsFields, AnswerDeductions},
    {"contribution_items",
     "the employee's social insurance and housing fund items, with the law's rates",
     {},
     kContributionItemsFields,
     AnswerContributionItems},
    {"contributions", "a month's social insurance and housing fund from a base and rates",
     kContributionsInputs, kContributionsFields, AnswerContributions},
    {"schedules",
     "the law's tables by date with their sources, and the annual bonus's rules",
     {},
     kSchedulesFields,
     AnswerSchedules},
    {"amount", "an amount as a person typed it, read", kAmountInputs, kAmountFields, AnswerAmount},
    {"sum", "the exact sum of amounts as typed, some taken off", kSumInputs, kSumFields, AnswerSum},
    {"bonus", "the annual bonus taxed on its own", kBonusInputs, kBonusFields, AnswerBonus},
    {"settle", "the annual settlement of the comprehensive income", kSettleInputs, kSettleFields,
     AnswerSettle},
    {"pay", "the tax withheld on a payment for services, an article or a royalty", kPayInputs, kPayFields,
     AnswerPay},
    {"severance", "severance pay above its exempt limit", kSeveranceInputs, kLumpSumFields, AnswerSeverance},
    {"early-retirement", "an early retirement's lump sum, spread over the years to the statutory age",
     kEarlyRetirementInputs, kLumpSumFields, AnswerEarlyRetirement},
    {"equity", "a year's equity incentives", kEquityInputs, kLumpSumFields, AnswerEquity},
    {"income", "a classified income: interest, a dividend, rent, a transfer of property, incidental income",
     kIncomeInputs, kIncomeFields, AnswerIncome},
    {"business", "a year's business income by the business table, halved for an individual business",
     kBusinessInputs, kBusinessFields, AnswerBusiness},
};

constexpr std::string_view kLanguages[] = {"en", "zh"};

constexpr InputRow kCommonInputs[] = {
    {"command", InputKind::kChoice, "the command", true},
    {"language", InputKind::kChoice, "the language of an error's words", false, "en", 0, 0, kLanguages},
};

}  // namespace

std::span<const CommandRow> Commands() noexcept { return kCommands; }

const CommandRow* FindCommand(std::string_view name) noexcept {
    for (const CommandRow& command : kCommands) {
        if (SameName(command.name, name)) return &command;
    }
    return nullptr;
}

const InputRow* FindInput(std::string_view command, std::string_view input) noexcept {
    const CommandRow* row = FindCommand(command);
    if (row == nullptr) return nullptr;
    for (const InputRow& candidate : row->inputs) {
        if (SameName(candidate.name, input)) return &candidate;
    }
    return nullptr;
}

std::span<const InputRow> CommonInputs() noexcept { return kCommonInputs; }

std::string_view KindName(InputKind kind) noexcept {
    switch (kind) {
        case InputKind::kAmount:
            return "amount";
        case InputKind::kDate:
            return "date";
        case InputKind::kMonth:
            return "month";
        case InputKind::kWhole:
            return "whole";
        case InputKind::kChoice:
            return "choice";
        case InputKind::kFlag:
            return "flag";
        case InputKind::kText:
            return "text";
        case InputKind::kList:
            break;
    }
    return "list";
}

}  // namespace engine
