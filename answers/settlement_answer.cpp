#include "answers/settlement_answer.h"

#include <array>
#include <charconv>
#include <optional>
#include <utility>
#include <vector>

#include "answers/json_object.h"
#include "answers/law_answers.h"
#include "answers/law_messages.h"
#include "input/cells.h"
#include "law/date.h"
#include "law/year_lines.h"

namespace answers {
namespace {

using Item = SettlementItem;
constexpr std::array<Item, 14> kItems = {{
    {"wages", &law::SettlementInput::wages},
    {"labour", &law::SettlementInput::labour},
    {"author", &law::SettlementInput::author},
    {"royalty", &law::SettlementInput::royalty},
    {"special", &law::SettlementInput::special},
    {"additional", &law::SettlementInput::additional},
    {"pension", &law::SettlementInput::pension},
    {"health_insurance", &law::SettlementInput::health_insurance},
    {"other", &law::SettlementInput::other},
    {"donation", &law::SettlementInput::donation},
    {"donation_full", &law::SettlementInput::donation_full},
    {"reduction", &law::SettlementInput::reduction},
    {"withheld", &law::SettlementInput::withheld},
    {"bonus", nullptr},
}};
constexpr std::string_view kYearName = "year";

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == ','; }

// NAME and AMOUNT of a line, or fewer or more fields.
std::size_t Split(std::string_view line, std::string_view (&fields)[3]) {
    std::size_t count = 0;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && IsSeparator(line[at])) ++at;
        const std::size_t start = at;
        while (at < line.size() && !IsSeparator(line[at])) ++at;
        if (at > start) {
            if (count < 3) fields[count] = line.substr(start, at - start);
            ++count;
        }
    }
    return count;
}

void Refuse(SettlementRead& read, std::size_t number, std::string problem) {
    read.line = number;
    read.message = std::move(problem);
    read.problem = number == 0 ? read.message : "line " + std::to_string(number) + ": " + read.message;
}

}  // namespace

SettlementRead ReadSettlement(std::string_view text) {
    SettlementRead read;
    std::array<bool, kItems.size() + 1> seen{};
    bool first = true;
    for (std::size_t number = 1; !text.empty(); ++number) {
        std::string_view line = input::TakeLine(text);
        if (first) line = input::WithoutByteOrderMark(line);
        first = false;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (input::IsSkippedLine(line)) continue;
        std::string_view fields[3];
        if (Split(line, fields) != 2) {
            Refuse(read, number, "expected NAME AMOUNT");
            return read;
        }
        std::size_t index = kItems.size();
        if (fields[0] != kYearName) {
            index = 0;
            while (index < kItems.size() && kItems[index].name != fields[0]) ++index;
            if (index == kItems.size()) {
                Refuse(read, number, "'" + std::string(fields[0]) + "' is not an item of the settlement");
                return read;
            }
        }
        if (seen[index]) {
            Refuse(read, number, std::string(fields[0]) + " is given twice");
            return read;
        }
        seen[index] = true;
        read.lines.emplace_back(index == kItems.size() ? kYearName : kItems[index].name, number);
        if (index == kItems.size()) {
            int year = 0;
            const auto [end_ptr, error] =
                std::from_chars(fields[1].data(), fields[1].data() + fields[1].size(), year);
            if (error != std::errc{} || end_ptr != fields[1].data() + fields[1].size() ||
                fields[1].size() != 4) {
                Refuse(read, number, "'" + std::string(fields[1]) + "' is not a year YYYY");
                return read;
            }
            read.input.year = year;
            continue;
        }
        const law::AmountRead amount = law::ReadYuan(fields[1]);
        if (amount.problem != law::AmountProblem::kNone) {
            Refuse(read, number,
                   std::string(fields[0]) + " " + AmountProblemMessage(amount.problem, fields[1]));
            return read;
        }
        if (kItems[index].field == nullptr) {
            read.input.bonus = amount.fen;
        } else {
            read.input.*kItems[index].field = amount.fen;
        }
    }
    if (!seen[kItems.size()]) Refuse(read, 0, "no year: give the tax year as 'year YYYY'");
    return read;
}

std::string_view SettlementProblemItem(const law::Settlement& s, const law::SettlementInput& in) {
    switch (s.problem) {
        case law::SettlementProblem::kNoTable:
            return "year";
        case law::SettlementProblem::kNoPensionRule:
            return "pension";
        case law::SettlementProblem::kNoHealthRule:
            return "health_insurance";
        case law::SettlementProblem::kNoPaymentRule:
            return in.labour != 0 ? "labour" : in.author != 0 ? "author" : "royalty";
        case law::SettlementProblem::kNone:
            break;
    }
    return {};
}

std::size_t SettlementProblemLine(const SettlementRead& read, const law::Settlement& settlement) {
    const std::string_view item = SettlementProblemItem(settlement, read.input);
    for (const auto& [name, line] : read.lines) {
        if (name == item) return line;
    }
    return 0;
}

std::string_view SettlementResultName(law::SettlementResult result) {
    switch (result) {
        case law::SettlementResult::kRefund:
            return "refund";
        case law::SettlementResult::kPay:
            return "pay";
        case law::SettlementResult::kExempt:
            return "exempt";
        case law::SettlementResult::kNone:
            break;
    }
    return "none";
}

std::span<const SettlementItem> SettlementItems() noexcept {
    // Every item but the last, the bonus.
    return std::span<const SettlementItem>(kItems).first(kItems.size() - 1);
}

std::string SettlementInputJson(const law::SettlementInput& in) {
    JsonObject json;
    json.Number(kYearName, in.year);
    for (const Item& item : kItems) {
        if (item.field != nullptr) {
            json.Yuan(item.name, in.*item.field);
        } else if (in.bonus) {
            json.Yuan(item.name, *in.bonus);
        }
    }
    return json.Done();
}

namespace {

// Whether an exempt balance is exempt for the year's income (else for
// the balance itself being small).
bool ExemptForIncome(const law::Settlement& s) {
    return s.exemption != nullptr && s.way.income <= s.exemption->income_at_most;
}

// Every step of the chosen way as figures, for a reader that words them
// itself (the page, in its language).
std::string ExplainedJson(const law::SettlementInput& in, const law::Settlement& s) {
    const law::SettlementWay& w = s.way;
    const bool exempt = s.result == law::SettlementResult::kExempt && s.exemption != nullptr;
    JsonObject json;
    json.Yuan("wages", in.wages)
        .Yuan("payments", w.payments)
        .Yuan("bonus_added", w.bonus_added ? in.bonus : std::nullopt)
        .Yuan("basic", w.basic)
        .Yuan("special", in.special)
        .Yuan("additional", in.additional)
        .Yuan("pension", w.pension)
        .Yuan("pension_given", in.pension)
        .Yuan("health_insurance", w.health_insurance)
        .Yuan("health_insurance_given", in.health_insurance)
        .Yuan("other", in.other)
        .Yuan("donation", w.donation)
        .Yuan("donation_given", in.donation)
        .Yuan("donation_cap", w.donation_cap)
        .Number("donation_percent", s.donation_rule != nullptr ? s.donation_rule->percent : 0)
        .Yuan("donation_full", w.donation_full)
        .Yuan("bonus_donation", w.bonus_donation)
        .Yuan("bonus_donation_cap", w.bonus_donation_cap)
        .Yuan("tax_before_reduction", w.tax_before_reduction)
        .Yuan("bonus_tax", w.bonus_tax)
        .Yuan("reduction", in.reduction);
    if (exempt) {
        json.Text("exempt_because", ExemptForIncome(s) ? "income" : "balance");
    } else {
        json.Null("exempt_because");
    }
    const law::ExemptionRule* rule = s.exemption;
    return json
        .Yuan("exempt_income_at_most", rule != nullptr ? std::optional(rule->income_at_most) : std::nullopt)
        .Yuan("exempt_balance_at_most", rule != nullptr ? std::optional(rule->balance_at_most) : std::nullopt)
        .Done();
}

}  // namespace

std::string SettlementAnswer(const law::SettlementInput& in, const law::Settlement& s, SettlementForm form) {
    const law::SettlementWay& w = s.way;
    struct Line {
        std::string_view name;
        std::string value;
    };
    std::vector<Line> lines = {
        {"income", law::WriteYuan(w.income)},
        {"deductions", law::WriteYuan(w.deductions)},
        {"taxable", law::WriteYuan(w.taxable)},
        {"rate_percent", std::to_string(w.rate_percent)},
        {"quick_deduction", law::WriteYuan(w.quick_deduction)},
        {"tax", law::WriteYuan(w.tax)},
        {"withheld", law::WriteYuan(s.withheld)},
        {"balance", law::WriteYuan(s.balance)},
    };
    if (s.combined) {
        const bool separate = s.separately.has_value();
        const std::string_view cheaper = CheaperName(s.cheaper);
        lines.push_back({"separately", separate ? law::WriteYuan(s.separately->tax) : "-"});
        lines.push_back({"combined", law::WriteYuan(s.combined->tax)});
        lines.push_back({"cheaper", std::string(cheaper)});
    }
    const std::string result(SettlementResultName(s.result));
    if (form == SettlementForm::kJson || form == SettlementForm::kJsonExplained) {
        std::string out = "{";
        for (const Line& line : lines) {
            if (out.size() > 1) out += ',';
            out += "\"" + std::string(line.name) + "\":";
            out += line.value == "-" ? std::string("null") : "\"" + line.value + "\"";
        }
        out += ",\"result\":{\"kind\":\"" + result + "\",\"amount\":\"" + law::WriteYuan(s.amount) + "\"}";
        if (form == SettlementForm::kJsonExplained) out += ",\"explained\":" + ExplainedJson(in, s);
        out += "}\n";
        return out;
    }
    std::string out;
    for (const Line& line : lines) out += std::string(line.name) + "\t" + line.value + "\n";
    out += "result\t" + result + "\t" + law::WriteYuan(s.amount) + "\n";
    if (form != SettlementForm::kExplain) return out;
    // What the figures do not show: the caps that bit, the bonus's way,
    // and why a balance need not be paid.
    const auto note = [&out](const std::string& text) { out += "note\t" + text + "\n"; };
    if (w.pension < in.pension) {
        note("pension " + law::WriteYuan(in.pension) + " deducted up to its cap " +
             law::WriteYuan(w.pension));
    }
    if (w.health_insurance < in.health_insurance) {
        note("health_insurance " + law::WriteYuan(in.health_insurance) + " deducted up to its cap " +
             law::WriteYuan(w.health_insurance));
    }
    const std::string percent =
        std::to_string(s.donation_rule != nullptr ? s.donation_rule->percent : 0) + "%";
    if (w.bonus_donation != 0) {
        // Each income took its share within its own cap, in the order that
        // costs least.
        note("donation " + law::WriteYuan(in.donation) + ": " + law::WriteYuan(w.donation) +
             " against the comprehensive income (at most " + law::WriteYuan(w.donation_cap) + ", " + percent +
             " of its taxable income before it) and " + law::WriteYuan(w.bonus_donation) +
             " against the bonus taxed on its own (at most " + law::WriteYuan(w.bonus_donation_cap) + ", " +
             percent + " of the bonus), " +
             (w.bonus_donation_first ? "the bonus first" : "the comprehensive income first") +
             ": the order that costs least");
    } else if (w.donation < in.donation) {
        note("donation " + law::WriteYuan(in.donation) + " deducted up to " + law::WriteYuan(w.donation) +
             ", " + percent + " of the taxable income before it");
    }
    if (w.donation_full != 0) note("donation_full " + law::WriteYuan(w.donation_full) + " deducted in full");
    if (w.bonus_tax != 0) {
        note("the bonus taxed on its own: " + law::WriteYuan(w.bonus_tax) + " of the tax" +
             (w.bonus_donation != 0 ? " (on the bonus less its donation, " +
                                          law::WriteYuan(in.bonus.value_or(0) - w.bonus_donation) + ")"
                                    : std::string()));
    }
    if (in.reduction != 0) note("tax reductions " + law::WriteYuan(in.reduction) + " taken off the tax");
    // The income the exemption looks at is the income as counted: the
    // wages in full, the payments after their expense (an article's at its
    // share), the bonus where it is added.
    const std::string counted =
        "the year's income as counted (payments after their expenses), " + law::WriteYuan(s.way.income) + ",";
    if (s.result == law::SettlementResult::kExempt && s.exemption != nullptr) {
        note(ExemptForIncome(s)
                 ? "exempt: " + counted + " is at most " + law::WriteYuan(s.exemption->income_at_most)
                 : "exempt: the balance is at most " + law::WriteYuan(s.exemption->balance_at_most));
    } else if (s.result == law::SettlementResult::kPay && s.exemption != nullptr) {
        note("not exempt: " + counted + " is above " + law::WriteYuan(s.exemption->income_at_most) +
             " and the balance above " + law::WriteYuan(s.exemption->balance_at_most));
    }
    return out;
}

}  // namespace answers
