#include "answers/law_answers.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "answers/json_object.h"

namespace answers {
namespace {

// A month's figures in the order every form writes them.
template <class Figures>
void PutMonthFigures(const law::WithholdingMonth& m, bool with_salary, Figures& figures) {
    if (with_salary) figures.Yuan("salary", m.salary);
    figures.Yuan("withheld", m.withheld);
    figures.Yuan("take_home", m.take_home);
    figures.Yuan("cumulative_income", m.cumulative_income);
    figures.Yuan("cumulative_deductions", m.cumulative_deductions);
    figures.Yuan("cumulative_taxable", m.cumulative_taxable);
    figures.Whole("rate_percent", m.rate_percent);
    figures.Yuan("quick_deduction", m.quick_deduction);
    figures.Yuan("cumulative_tax", m.cumulative_tax);
    figures.Yuan("withheld_to_date", m.withheld_to_date);
}

// The figures as text, each after a separator, into a buffer.
class TextFigures {
public:
    TextFigures(char separator, char* to) : separator_(separator), at_(to) {}
    void Yuan(std::string_view, law::Fen fen) {
        *at_++ = separator_;
        at_ = law::PutYuan(fen, at_);
    }
    void Whole(std::string_view, int value) {
        *at_++ = separator_;
        at_ = std::to_chars(at_, at_ + law::kYuanChars, value).ptr;
    }
    char* End() const { return at_; }

private:
    char separator_;
    char* at_;
};

// The figures as JSON members: names and figures only, nothing to escape.
class JsonFigures {
public:
    explicit JsonFigures(std::string& out) : out_(out) {}
    void Yuan(std::string_view name, law::Fen fen) {
        Member(name);
        out_ += '"';
        law::AppendYuan(fen, out_);
        out_ += '"';
    }
    void Whole(std::string_view name, int value) {
        Member(name);
        out_ += '"';
        out_ += std::to_string(value);
        out_ += '"';
    }

private:
    void Member(std::string_view name) {
        out_ += ",\"";
        out_ += name;
        out_ += "\":";
    }
    std::string& out_;
};

}  // namespace

void AppendMonthFigures(const law::WithholdingMonth& m, AnswerForm form, std::string& out, bool with_salary) {
    if (form == AnswerForm::kJson) {
        JsonFigures figures(out);
        PutMonthFigures(m, with_salary, figures);
        return;
    }
    // A payroll writes a line for every month: the figures are laid out in
    // a buffer and appended at once.
    char text[kMonthFiguresChars];
    const char* const end = PutMonthFigures(m, form == AnswerForm::kCsv ? ',' : '\t', with_salary, text);
    out.append(text, static_cast<std::size_t>(end - text));
}

char* PutMonthFigures(const law::WithholdingMonth& m, char separator, bool with_salary, char* to) noexcept {
    TextFigures figures(separator, to);
    PutMonthFigures(m, with_salary, figures);
    return figures.End();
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
