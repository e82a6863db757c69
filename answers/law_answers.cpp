#include "answers/law_answers.h"

#include <algorithm>
#include <array>

#include "answers/json_object.h"

namespace answers {
namespace {

// Names and figures, as text or JSON members: every value here is a figure
// or one of our words, so nothing needs escaping. Text is laid out in a
// buffer and appended once, as a payroll writes a line for every month.
class Members {
public:
    Members(AnswerForm form, std::string& out)
        : json_(form == AnswerForm::kJson), separator_(form == AnswerForm::kCsv ? ',' : '\t'), out_(out) {}
    ~Members() { out_.append(buffer_, at_); }
    Members(const Members&) = delete;
    Members& operator=(const Members&) = delete;

    void Text(std::string_view name, std::string_view value) {
        if (json_) {
            out_ += ",\"";
            out_ += name;
            out_ += "\":\"";
            out_ += value;
            out_ += '"';
            return;
        }
        if (!Room(value.size() + 1)) {
            out_ += separator_;
            out_ += value;
            return;
        }
        *at_++ = separator_;
        at_ = std::copy(value.begin(), value.end(), at_);
    }
    void Yuan(std::string_view name, law::Fen fen) {
        if (json_) {
            Text(name, law::WriteYuan(fen));
            return;
        }
        Room(law::kYuanChars + 1);  // always there: the buffer holds far more
        *at_++ = separator_;
        at_ = law::PutYuan(fen, at_);
    }

private:
    // Whether the buffer has room for so many characters, what it holds
    // written out first where it has too little.
    bool Room(std::size_t characters) {
        if (static_cast<std::size_t>(buffer_ + sizeof buffer_ - at_) >= characters) return true;
        out_.append(buffer_, at_);
        at_ = buffer_;
        return characters <= sizeof buffer_;
    }

    bool json_;
    char separator_;
    std::string& out_;
    char buffer_[256];
    char* at_ = buffer_;
};

}  // namespace

void AppendMonthFigures(const law::WithholdingMonth& m, AnswerForm form, std::string& out, bool with_salary) {
    Members members(form, out);
    if (with_salary) members.Yuan("salary", m.salary);
    members.Yuan("withheld", m.withheld);
    members.Yuan("take_home", m.take_home);
    members.Yuan("cumulative_income", m.cumulative_income);
    members.Yuan("cumulative_deductions", m.cumulative_deductions);
    members.Yuan("cumulative_taxable", m.cumulative_taxable);
    members.Text("rate_percent", std::to_string(m.rate_percent));
    members.Yuan("quick_deduction", m.quick_deduction);
    members.Yuan("cumulative_tax", m.cumulative_tax);
    members.Yuan("withheld_to_date", m.withheld_to_date);
}

law::WithholdingMonth TotalsAsMonth(const law::YearTotals& t) {
    law::WithholdingMonth month;
    month.salary = t.income;
    month.withheld = t.withheld;
    month.take_home = t.take_home;
    month.cumulative_income = t.income;
    month.cumulative_deductions = t.deductions;
    month.cumulative_taxable = t.taxable;
    month.rate_percent = t.rate_percent;
    month.quick_deduction = t.quick_deduction;
    month.cumulative_tax = t.tax;
    month.withheld_to_date = t.withheld;
    return month;
}

std::string_view CheaperName(law::Cheaper way) {
    switch (way) {
        case law::Cheaper::kSeparately:
            return "separately";
        case law::Cheaper::kCombined:
            return "combined";
        case law::Cheaper::kEqual:
            break;
    }
    return "equal";
}

namespace {

// The bonus answer's fields in their order, each a figure (none where the
// bonus cannot be taxed on its own) or a word; the JSON and the text are
// both written from it.
struct BonusField {
    std::string_view name;
    std::optional<law::Fen> fen;
    std::string_view word = {};
};

std::array<BonusField, 9> BonusFields(law::Fen bonus, const law::BonusChoice& c, law::Fen year_take_home) {
    const bool separate = c.problem == law::BonusProblem::kNone;
    const auto when_separate = [separate](law::Fen fen) {
        return separate ? std::optional<law::Fen>(fen) : std::nullopt;
    };
    return {{{"amount", bonus},
             {"bonus_tax", when_separate(c.bonus.tax)},
             {"wages_tax", c.tax_on_wages},
             {"separately", when_separate(c.separately)},
             {"combined", c.combined},
             {"cheaper", std::nullopt, CheaperName(c.cheaper)},
             {"after_tax", c.after_tax},
             {"saving", when_separate(c.saving)},
             {"take_home_with_bonus", law::TakeHomeWithBonus(year_take_home, c)}}};
}

}  // namespace

std::string BonusChoiceJson(law::Fen bonus, const law::BonusChoice& c, law::Fen year_take_home) {
    JsonObject json;
    for (const BonusField& field : BonusFields(bonus, c, year_take_home)) {
        if (!field.word.empty()) {
            json.Text(field.name, field.word);
        } else {
            json.Yuan(field.name, field.fen);
        }
    }
    if (c.edge_leaves_more) {
        json.Raw("edge", JsonObject().Yuan("amount", c.edge).Yuan("after_tax", c.edge_after_tax).Done());
    } else {
        json.Null("edge");
    }
    return json.Done();
}

void AppendBonusChoice(law::Fen bonus, const law::BonusChoice& c, law::Fen year_take_home, AnswerForm form,
                       std::string& out) {
    if (form == AnswerForm::kJson) {
        out += R"({"bonus":)" + BonusChoiceJson(bonus, c, year_take_home) + "}\n";
        return;
    }
    // The text names the amount "bonus", and a figure the law has not (the
    // bonus not taxed on its own) "-".
    for (const BonusField& field : BonusFields(bonus, c, year_take_home)) {
        out += field.name == "amount" ? "bonus" : field.name;
        out += '\t';
        out += !field.word.empty() ? std::string(field.word) : field.fen ? law::WriteYuan(*field.fen) : "-";
        out += '\n';
    }
    if (c.edge_leaves_more)
        out += "edge\t" + law::WriteYuan(c.edge) + "\t" + law::WriteYuan(c.edge_after_tax) + "\n";
}

}  // namespace answers
