// The library's functions: Answer is the engine's; the typed functions ask
// law/ directly, with the engine's words for their errors.

#include "taxlaw/taxlaw.h"

#include <cstdlib>
#include <cstring>

#include "answers/law_messages.h"
#include "answers/settlement_answer.h"
#include "engine/engine.h"
#include "law/date.h"
#include "law/money.h"
#include "law/monthly.h"
#include "law/payments.h"
#include "law/settlement.h"
#include "law/tables.h"
#include "law/withholding.h"
#include "law/year_lines.h"

namespace taxlaw {
namespace {

Error Refusal(std::string_view error_class, std::string message, std::string_view field) {
    return {std::string(error_class), std::move(message), std::string(field)};
}

// An amount in fen as the law reads amounts: not below zero, not above the
// largest amount; the error names the input.
bool AmountRefused(std::string_view field, Fen fen, Error& error) {
    law::AmountProblem problem = law::AmountProblem::kNone;
    if (fen < 0) problem = law::AmountProblem::kNegative;
    if (fen > law::kMaxAmount) problem = law::AmountProblem::kTooLarge;
    if (problem == law::AmountProblem::kNone) return false;
    const std::string text = law::WriteYuan(fen);
    error =
        Refusal("EAmount", std::string(field) + ": " + answers::AmountProblemMessage(problem, text), field);
    return true;
}

// A day of the calendar, or the error naming the input.
bool DayRefused(std::string_view field, Date date, law::Date& day, Error& error) {
    char text[16];
    const int length = std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    const std::string_view written(text, length > 0 ? static_cast<std::size_t>(length) : 0);
    const auto read = date.year >= 1 && date.year <= 9999 ? law::ReadDate(written) : std::nullopt;
    if (read) {
        day = *read;
        return false;
    }
    error = Refusal("ERequest", answers::DateProblemMessage(written), field);
    return true;
}

Date DateOf(law::Date date) { return {date.year, date.month, date.day}; }

}  // namespace

std::string_view Version() noexcept { return TAXLAW_VERSION; }

std::string Answer(std::string_view request_json) { return engine::Answer(request_json); }

MonthTax Month(Fen salary, Date on) noexcept { return Month(salary, -1, on); }

MonthTax Month(Fen salary, Fen deduction, Date on) noexcept {
    MonthTax m;
    law::Date day;
    if (DayRefused("on", on, day, m.error) || AmountRefused("salary", salary, m.error)) return m;
    const law::LawTable* table = law::TableInForce(day, law::Method::kMonthly);
    if (table == nullptr) {
        m.error = Refusal("ENoRule", answers::NoMonthlyTableMessage(day), "on");
        return m;
    }
    if (deduction < 0) deduction = table->deduction;
    if (AmountRefused("base", deduction, m.error)) return m;
    const law::MonthlyTax tax = law::TaxMonth(*table, salary, deduction);
    m.ok = true;
    m.table_from = DateOf(table->from);
    m.salary = tax.salary;
    m.deduction = tax.deduction;
    m.taxable = tax.taxable;
    m.bracket = static_cast<int>(tax.bracket) + 1;
    m.rate_percent = tax.rate_percent;
    m.quick_deduction = tax.quick_deduction;
    m.tax = tax.tax;
    m.after_tax_pay = tax.after_tax;
    return m;
}

PaymentTax Pay(std::string_view kind, Fen amount, Date on, bool non_resident) noexcept {
    PaymentTax p;
    law::Date day;
    if (DayRefused("on", on, day, p.error) || AmountRefused("amount", amount, p.error)) return p;
    const law::PaymentTax tax = law::TaxPayment(
        kind, amount, day, non_resident ? law::Residence::kNonResident : law::Residence::kResident);
    if (tax.problem != law::PaymentProblem::kNone) {
        const bool kind_problem = tax.problem == law::PaymentProblem::kUnknownKind;
        p.error = Refusal(kind_problem ? "ERequest" : "ENoRule",
                          answers::PaymentProblemMessage(tax, day, kind), kind_problem ? "kind" : "on");
        return p;
    }
    p.ok = true;
    p.resident = tax.residence == law::Residence::kResident;
    p.payment = tax.payment;
    p.expenses = tax.expenses;
    p.taxable = tax.taxable;
    p.bracket = static_cast<int>(tax.bracket) + 1;
    p.rate_percent = tax.rate_percent;
    p.quick_deduction = tax.quick_deduction;
    p.tax = tax.tax;
    p.after_tax = tax.payment - tax.tax;
    return p;
}

YearTax Year(std::span<const MonthWages> months) noexcept {
    YearTax y;
    law::YearReader reader(law::DeductionCount::kFromFirstMonth);
    y.months.reserve(months.size());
    for (const MonthWages& wages : months) {
        ++y.line;
        for (const auto& [field, fen] :
             {std::pair{"salary", wages.salary}, std::pair{"special", wages.special},
              std::pair{"additional", wages.additional}, std::pair{"other", wages.other}}) {
            if (AmountRefused(field, fen, y.error)) {
                y.error.field = "months";
                return y;
            }
        }
        law::YearLine line;
        law::Date day;
        if (DayRefused("months", {wages.month.year, wages.month.month, 1}, day, y.error)) return y;
        line.month = day;
        line.wages = {wages.salary, wages.special, wages.additional, wages.other};
        law::WithholdingMonth month;
        law::LineReport report = reader.Accept(line, month);
        if (report) {
            const std::string salary = law::WriteYuan(wages.salary);
            report.text = salary;
            y.error = Refusal("EInputLine", answers::LineProblemMessage(report, false), "months");
            y.months.clear();
            return y;
        }
        y.months.push_back({DateOf(month.month), month.withheld, month.take_home, month.cumulative_income,
                            month.cumulative_deductions, month.cumulative_taxable, month.rate_percent,
                            month.quick_deduction, month.cumulative_tax, month.withheld_to_date});
    }
    y.line = 0;
    if (!reader.Started()) {
        law::LineReport none;
        none.problem = law::LineProblem::kNoMonths;
        y.error = Refusal("EInputLine", answers::LineProblemMessage(none, false), "months");
        return y;
    }
    y.ok = true;
    y.withheld = reader.Totals().withheld;
    y.take_home = reader.Totals().take_home;
    return y;
}

Settlement Settle(const SettlementInput& input) noexcept {
    Settlement s;
    law::SettlementInput in;
    in.year = input.year;
    in.wages = input.wages;
    in.labour = input.labour;
    in.author = input.author;
    in.royalty = input.royalty;
    in.special = input.special;
    in.additional = input.additional;
    in.pension = input.pension;
    in.health_insurance = input.health_insurance;
    in.other = input.other;
    in.donation = input.donation;
    in.donation_full = input.donation_full;
    in.reduction = input.reduction;
    in.withheld = input.withheld;
    // Each amount read as the engine reads it, named as a request names it.
    for (const answers::SettlementItem& item : answers::SettlementItems()) {
        if (AmountRefused(item.name, in.*item.field, s.error)) return s;
    }
    const law::Settlement settled = law::Settle(in);
    if (settled.problem != law::SettlementProblem::kNone) {
        s.error = Refusal("ENoRule", answers::SettlementProblemMessage(settled, in.year),
                          answers::SettlementProblemItem(settled, in));
        return s;
    }
    s.ok = true;
    s.income = settled.way.income;
    s.deductions = settled.way.deductions;
    s.taxable = settled.way.taxable;
    s.rate_percent = settled.way.rate_percent;
    s.quick_deduction = settled.way.quick_deduction;
    s.tax = settled.way.tax;
    s.withheld = settled.withheld;
    s.balance = settled.balance;
    s.result = std::string(answers::SettlementResultName(settled.result));
    s.amount = settled.amount;
    return s;
}

}  // namespace taxlaw

extern "C" {

char* taxlaw_answer(const char* request_json) {
    std::string answer;
    try {
        answer =
            taxlaw::Answer(request_json == nullptr ? std::string_view() : std::string_view(request_json));
    } catch (...) {  // memory ran out: no answer to give
        return nullptr;
    }
    char* copy = static_cast<char*>(std::malloc(answer.size() + 1));
    if (copy != nullptr) std::memcpy(copy, answer.c_str(), answer.size() + 1);
    return copy;
}

void taxlaw_free(char* answer) { std::free(answer); }

const char* taxlaw_version(void) { return TAXLAW_VERSION; }

}  // extern "C"
