#include "answers/law_json.h"

#include <span>

#include "answers/json_object.h"
#include "law/money.h"

namespace answers {

std::string PaymentJson(law::Date paid, const law::PaymentTax& p) {
    std::string out;
    AppendPaymentJson(paid, p, out);
    return out;
}

void AppendPaymentJson(law::Date paid, const law::PaymentTax& p, std::string& out) {
    JsonObject json(out);
    json.Text("date", law::DateText(paid))
        .Text("kind", p.kind->kind)
        .Bool("resident", p.residence == law::Residence::kResident)
        .Yuan("payment", p.payment)
        .Yuan("expenses", p.expenses)
        .Number("counted_percent", p.kind->counted_percent)
        .Yuan("taxable", p.taxable)
        .Number("bracket", static_cast<long long>(p.bracket) + 1)
        .Number("rate_percent", p.rate_percent)
        .Yuan("quick_deduction", p.quick_deduction)
        .Yuan("tax", p.tax)
        .Yuan("after_tax", p.payment - p.tax);
    // One payment with the payer's earlier ones of the month: the month's.
    if (p.earlier != 0) {
        json.Yuan("earlier", p.earlier)
            .Yuan("month_payments", p.earlier + p.payment)
            .Yuan("month_tax", p.month_tax)
            .Yuan("earlier_tax", p.earlier_tax);
    }
    json.Done();
}

namespace {

// A bracket's limits: the upper limit of the one below it (none for the
// first) and its own (none when open).
std::optional<law::Fen> LowerLimit(const law::LawTable& table, std::size_t bracket) {
    return bracket != 0 ? std::optional(table.brackets[bracket - 1].upper_limit) : std::nullopt;
}
std::optional<law::Fen> UpperLimit(const law::LawTable& table, std::size_t bracket) {
    const law::Fen upper = table.brackets[bracket].upper_limit;
    return upper != law::kOpenLimit ? std::optional(upper) : std::nullopt;
}

// A list of JSON values, each appended by write(item, out).
template <typename Items, typename Write>
std::string JsonList(const Items& items, Write write) {
    std::string out = "[";
    for (const auto& item : items) {
        if (out.size() > 1) out += ',';
        write(item, out);
    }
    return out + "]";
}

std::string SourcesJson(std::span<const law::Source> sources) {
    return JsonList(sources, [](const law::Source& source, std::string& out) {
        JsonObject(out).Text("title", source.title).Text("url", source.url).Done();
    });
}

}  // namespace

std::string MonthJson(law::Date on, const law::LawTable& table, const law::MonthlyTax& m) {
    std::string out;
    AppendMonthJson(on, table, m, out);
    return out;
}

void AppendMonthJson(law::Date on, const law::LawTable& table, const law::MonthlyTax& m, std::string& out) {
    JsonObject(out)
        .Text("date", law::DateText(on))
        .Text("table_from", law::DateText(table.from))
        .Yuan("salary", m.salary)
        .Yuan("deduction", m.deduction)
        .Yuan("taxable", m.taxable)
        .Number("bracket", static_cast<long long>(m.bracket) + 1)
        .Yuan("lower_limit", LowerLimit(table, m.bracket))
        .Yuan("upper_limit", UpperLimit(table, m.bracket))
        .Number("rate_percent", m.rate_percent)
        .Yuan("quick_deduction", m.quick_deduction)
        .Yuan("tax", m.tax)
        .Yuan("after_tax_pay", m.after_tax)
        .Done();
}

std::string BonusJson(law::Date paid, const law::BonusTax& b) {
    const law::LawTable& table = *b.table;
    return JsonObject()
        .Text("date", law::DateText(paid))
        .Yuan("bonus", b.bonus)
        .Yuan("shortfall", b.shortfall)
        .Yuan("taxed_amount", b.taxed)
        .Text("table_from", law::DateText(table.from))
        .Number("bracket", static_cast<long long>(b.bracket) + 1)
        .Yuan("lower_limit", LowerLimit(table, b.bracket))
        .Yuan("upper_limit", UpperLimit(table, b.bracket))
        .Number("rate_percent", b.rate_percent)
        .Yuan("quick_deduction", b.quick_deduction)
        .Yuan("tax", b.tax)
        .Yuan("after_tax_bonus", b.bonus - b.tax)
        .Done();
}

std::string LumpSumJson(law::Date paid, const law::LumpSumTax& t) {
    JsonObject json;
    json.Text("date", law::DateText(paid)).Text("kind", t.rule->kind).Yuan("amount", t.amount);
    if (t.rule->kind == "severance") json.Yuan("exempt", t.exempt);
    if (t.rule->kind == "early_retirement") json.Number("years", t.years);
    return json.Yuan("taxable", t.taxable)
        .Number("bracket", static_cast<long long>(t.bracket) + 1)
        .Number("rate_percent", t.rate_percent)
        .Yuan("quick_deduction", t.quick_deduction)
        .Yuan("tax", t.tax)
        .Yuan("after_tax", t.amount - t.tax)
        .Done();
}

std::string IncomeJson(law::Date paid, const law::IncomeTax& income) {
    const law::IncomeTax& t = income;
    JsonObject json;
    json.Text("date", law::DateText(paid)).Text("kind", t.kind->kind).Yuan("amount", t.amount);
    const std::string_view kind = t.kind->kind;
    if (kind == "rent") {
        json.Yuan("taxes", t.taxes)
            .Yuan("repairs", t.repairs)
            .Yuan("left", t.left)
            .Yuan("expenses", t.expenses)
            .Bool("home", t.home != nullptr);
    } else if (kind == "transfer") {
        json.Yuan("cost", t.cost);
    } else if (kind == "dividend") {
        json.Bool("listed", t.listed != nullptr);
        if (t.listed != nullptr) json.Number("held_days", t.held_days);
        json.Number("counted_percent", t.counted_percent);
    }
    return json.Yuan("taxable", t.taxable)
        .Number("rate_percent", t.rate_percent)
        .Yuan("tax", t.tax)
        .Yuan("after_tax", t.amount - t.tax)
        .Done();
}

std::string BusinessJson(const law::BusinessTax& business) {
    const law::BusinessTax& t = business;
    JsonObject json;
    json.Number("year", t.year)
        .Text("table_from", law::DateText(t.table->from))
        .Yuan("taxable", t.taxable)
        .Number("bracket", static_cast<long long>(t.bracket) + 1)
        .Yuan("lower_limit", LowerLimit(*t.table, t.bracket))
        .Yuan("upper_limit", UpperLimit(*t.table, t.bracket))
        .Number("rate_percent", t.rate_percent)
        .Yuan("quick_deduction", t.quick_deduction)
        .Yuan("tax", t.tax)
        .Yuan("other_reduction", t.other_reduction)
        .Bool("individual_business", t.individual_business);
    if (t.halving != nullptr) {
        json.Raw("halving", JsonObject()
                                .Yuan("limit", t.halving->limit)
                                .Yuan("within_limit", t.within_limit)
                                .Yuan("tax_within_limit", t.tax_within_limit)
                                .Number("percent", t.halving->percent)
                                .Done());
    } else {
        json.Null("halving");
    }
    return json.Yuan("reduction", t.reduction).Yuan("payable", t.payable).Done();
}

std::string ContributionItemsJson(Language language) {
    const std::string items = JsonList(law::ContributionItems(), [language](const law::ContributionItem& item,
                                                                            std::string& out) {
        JsonObject json(out);
        json.Text("id", item.id)
            .Text("label", language == Language::kEnglish ? item.label_english : item.label);
        if (item.rate < 0) {
            json.Null("percent");
        } else {
            json.Text("percent", law::WritePercent(item.rate));
        }
        json.Text("least", law::WritePercent(item.least)).Text("most", law::WritePercent(item.most)).Done();
    });
    return JsonObject().Raw("items", items).Done();
}

std::string ContributionsJson(const law::Contributions& c) {
    std::string items = "[";
    const auto all = law::ContributionItems();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (items.size() > 1) items += ',';
        items += JsonObject().Text("id", all[i].id).Yuan("amount", c.amounts[i]).Done();
    }
    return JsonObject().Yuan("base", c.base).Raw("items", items + "]").Yuan("total", c.total).Done();
}

std::string SchedulesJson() {
    const std::string tables = JsonList(law::Tables(), [](const law::LawTable& table, std::string& out) {
        std::string brackets = "[";
        for (std::size_t i = 0; i < table.brackets.size(); ++i) {
            if (i != 0) brackets += ',';
            JsonObject(brackets)
                .Yuan("upper_limit", UpperLimit(table, i))
                .Number("rate_percent", table.brackets[i].rate_percent)
                .Yuan("quick_deduction", law::QuickDeduction(table, i))
                .Done();
        }
        brackets += ']';
        JsonObject json(out);
        json.Text("file", table.file).Text("in_force_from", law::DateText(table.from));
        if (table.to == law::kNoEnd) {
            json.Null("in_force_to");
        } else {
            json.Text("in_force_to", law::DateText(table.to));
        }
        json.Text("method", law::MethodName(table.method)).Yuan("deduction", table.deduction);
        if (table.from_january_since != law::kNoEnd)
            json.Text("from_january_since", law::DateText(table.from_january_since));
        json.Raw("brackets", brackets).Raw("sources", SourcesJson(table.sources)).Done();
    });
    const std::string rules = JsonList(law::BonusRules(), [](const law::BonusRule& rule, std::string& out) {
        JsonObject(out)
            .Text("in_force_from", law::DateText(rule.from))
            .Text("in_force_to", law::DateText(rule.to))
            .Bool("shortfall_first", rule.shortfall_first)
            .Raw("sources", SourcesJson(rule.sources))
            .Done();
    });
    return JsonObject().Raw("tables", tables).Raw("annual_bonus", rules).Done();
}

}  // namespace answers
