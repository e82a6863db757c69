#include "cli/explain.h"

#include <charconv>

#include "calc/number_text.h"
#include "cli/json_text.h"
#include "messages/escape.h"

namespace cli {
namespace {

constexpr std::size_t kValueColumn = 18;

// Writes a figure into its room in the explanation and points its text there.
void SetNumber(double value, calc::NumberFormat format, Figure figure, Explanation& e) {
    char* room = e.room[figure].data();
    e.text[figure] = std::string_view(room, calc::WriteGeneralNumber(value, format, room));
}

void SetFigure(const calc::DecimalFigure& shown, calc::NumberFormat format, Figure figure, Explanation& e) {
    char* room = e.room[figure].data();
    e.text[figure] = std::string_view(room, calc::WriteFigure(shown, format, room));
}

template <typename Integer>
void SetInteger(Integer value, Figure figure, Explanation& e) {
    char* room = e.room[figure].data();
    const auto result = std::to_chars(room, room + e.room[figure].size(), value);
    e.text[figure] = std::string_view(room, static_cast<std::size_t>(result.ptr - room));
}

void SetOptional(const std::optional<std::string>& text, Figure figure, Explanation& e) {
    e.present[figure] = text.has_value();
    e.text[figure] = text ? std::string_view(*text) : std::string_view();
}

// "2000 < T <= 5000", "T <= 500", "T > 100000"; "any T" for a schedule of
// one bracket.
std::string LimitsText(const Explanation& e) {
    const std::string lower(e.text[kLowerLimit]);
    const std::string upper(e.text[kUpperLimit]);
    if (e.present[kLowerLimit] && e.present[kUpperLimit]) return lower + " < T <= " + upper;
    if (e.present[kUpperLimit]) return "T <= " + upper;
    if (e.present[kLowerLimit]) return "T > " + lower;
    return "any T";
}

// '"key":' for every figure, with the comma before all but the first.
const std::array<std::string, kFigureCount>& JsonKeys() {
    static const std::array<std::string, kFigureCount> keys = [] {
        std::array<std::string, kFigureCount> out;
        for (std::size_t figure = 0; figure < kFigureCount; ++figure) {
            out[figure] = (figure == 0 ? "\"" : ",\"") + std::string(kFigureRows[figure].key) + "\":";
        }
        return out;
    }();
    return keys;
}

Json OrNull(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }

}  // namespace

BracketTexts BracketTextsOf(calc::TaxScheduleView schedule, std::size_t bracket, calc::NumberFormat format) {
    BracketTexts texts;
    if (const auto lower = schedule.LowerLimit(bracket))
        texts.lower_limit = calc::WriteGeneralNumber(*lower, format);
    if (const auto upper = schedule.UpperLimit(bracket))
        texts.upper_limit = calc::WriteGeneralNumber(*upper, format);
    texts.rate_percent = calc::WriteGeneralNumber(calc::RatePercent(schedule[bracket].rate), format);
    texts.base_amount = calc::WriteGeneralNumber(static_cast<double>(schedule[bracket].base_amount), format);
    return texts;
}

Explainer::Explainer(calc::TaxScheduleView schedule, calc::NumberFormat format)
    : schedule_(schedule), format_(format) {
    brackets_.reserve(schedule.size());
    for (std::size_t i = 0; i < schedule.size(); ++i)
        brackets_.push_back(BracketTextsOf(schedule, i, format));
}

void Explainer::Explain(const calc::TaxWorking& working, std::optional<std::string_view> salary_text,
                        Explanation& out) const {
    const calc::TaxWorking& w = working;
    Explanation& e = out;
    // The bracket's texts come from the calculation's own schedule: the ones
    // written up front when it is this explainer's, written now otherwise.
    const bool own_schedule =
        w.schedule.begin() == schedule_.begin() && w.schedule.size() == schedule_.size();
    if (!own_schedule) e.other_bracket = BracketTextsOf(w.schedule, w.bracket, format_);
    const BracketTexts& bracket = own_schedule ? brackets_[w.bracket] : e.other_bracket;

    // The salary's and the tax's figures serve their own lines and the
    // after-tax pay.
    const calc::DecimalFigure salary_figure = calc::ShownFigure(w.salary);
    const calc::DecimalFigure tax_figure = calc::ShownFigure(w.tax);
    e.present.fill(true);
    if (salary_text) {
        e.text[kSalary] = *salary_text;
    } else {
        SetFigure(salary_figure, format_, kSalary, e);
    }
    SetInteger(w.base, kBase, e);
    SetNumber(w.taxable, format_, kTaxableAmount, e);
    SetInteger(w.bracket + 1, kBracket, e);
    SetOptional(bracket.lower_limit, kLowerLimit, e);
    SetOptional(bracket.upper_limit, kUpperLimit, e);
    e.text[kRatePercent] = bracket.rate_percent;
    e.text[kBaseAmount] = bracket.base_amount;
    SetFigure(tax_figure, format_, kTax, e);
    SetFigure(calc::AfterTaxPay(salary_figure, tax_figure), format_, kAfterTaxPay, e);
    // The marginal rate is the bracket's rate.
    e.text[kMarginalRatePercent] = bracket.rate_percent;
    const std::optional<double> effective = calc::EffectiveRatePercent(w);
    e.present[kEffectiveRatePercent] = effective.has_value();
    if (effective) SetNumber(*effective, format_, kEffectiveRatePercent, e);
    e.bracket_count = w.schedule.size();
    e.salary_is_zero = w.salary == 0.0;
}

std::string LabelledLine(std::string_view label, std::string_view value) {
    std::string line(label);
    line.append(label.size() < kValueColumn ? kValueColumn - label.size() : 1, ' ');
    line += value;
    line += '\n';
    return line;
}

std::string PlainExplanation(const Explanation& e) {
    std::string out;
    for (std::size_t figure = 0; figure < kFigureCount; ++figure) {
        const std::string_view label = kFigureRows[figure].label;
        if (label.empty()) continue;
        switch (figure) {
            case kBracket:
                out += LabelledLine(label, std::string(e.text[kBracket]) + " of " +
                                               std::to_string(e.bracket_count) + ", " + LimitsText(e) +
                                               ", rate " + std::string(e.text[kRatePercent]) + "%");
                break;
            case kMarginalRatePercent:
                out += LabelledLine(label, std::string(e.text[figure]) + "%");
                break;
            case kEffectiveRatePercent:
                if (e.present[figure]) {
                    out += LabelledLine(label, std::string(e.text[figure]) + "%");
                } else {
                    out += LabelledLine(
                        label, e.salary_is_zero ? kNoEffectiveRateForZero : kEffectiveRateOutOfRange);
                }
                break;
            default:
                out += LabelledLine(label, e.text[figure]);
        }
    }
    return out;
}

void AppendJsonExplanation(const Explanation& e, std::string& out) {
    constexpr std::string_view kNull = "null";
    const auto& keys = JsonKeys();
    // The size first, so that the object is copied in with one growth.
    std::size_t size = 2;
    for (std::size_t figure = 0; figure < kFigureCount; ++figure) {
        size += keys[figure].size() + (e.present[figure] ? e.text[figure].size() + 2 : kNull.size());
    }
    const std::size_t start = out.size();
    out.resize(start + size);
    char* p = out.data() + start;
    // Short pieces: a plain loop beats a call to memmove for each.
    const auto put = [&p](std::string_view text) {
        for (const char c : text) *p++ = c;
    };
    *p++ = '{';
    for (std::size_t figure = 0; figure < kFigureCount; ++figure) {
        put(keys[figure]);
        if (e.present[figure]) {
            *p++ = '"';
            put(e.text[figure]);
            *p++ = '"';
        } else {
            put(kNull);
        }
    }
    *p = '}';
}

void AppendJsonError(std::string_view class_name, std::string_view message, std::string& out) {
    // The class is one of ours; the message echoes input and is escaped as
    // every JSON text of the answers is.
    out += R"({"error":{"class":")";
    out += class_name;
    out += R"(","message":)";
    messages::AppendJsonString(message, out);
    out += "}}";
}

std::string ScheduleTable(calc::TaxScheduleView schedule, calc::NumberFormat format) {
    constexpr std::size_t kColumn = 13;
    const auto cell = [](std::string text) {
        text.append(text.size() < kColumn ? kColumn - text.size() : 1, ' ');
        return text;
    };
    std::string out =
        cell("bracket") + cell("lower limit") + cell("upper limit") + cell("rate") + "base amount\n";
    for (std::size_t i = 0; i < schedule.size(); ++i) {
        const BracketTexts texts = BracketTextsOf(schedule, i, format);
        out += cell(std::to_string(i + 1)) + cell(texts.lower_limit.value_or("-")) +
               cell(texts.upper_limit.value_or("-")) + cell(texts.rate_percent + "%") + texts.base_amount +
               "\n";
    }
    return out;
}

std::string ScheduleJson(calc::TaxScheduleView schedule) {
    Json brackets = Json::array();
    for (std::size_t i = 0; i < schedule.size(); ++i) {
        const BracketTexts texts = BracketTextsOf(schedule, i, calc::kMachineFormat);
        Json row;
        row[kBracketKey] = std::to_string(i + 1);
        row[kLowerLimitKey] = OrNull(texts.lower_limit);
        row[kUpperLimitKey] = OrNull(texts.upper_limit);
        row[kRatePercentKey] = texts.rate_percent;
        row[kBaseAmountKey] = texts.base_amount;
        brackets.push_back(std::move(row));
    }
    Json json;
    json[kBracketsKey] = std::move(brackets);
    return Dump(json);
}

}  // namespace cli
