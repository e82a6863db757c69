#include "cli/explain.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "calc/number_text.h"

namespace cli {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::size_t kValueColumn = 18;

void AssignNumber(double value, calc::NumberFormat format, std::string& out) {
    char buffer[calc::kMaxGeneralNumberLength];
    out.assign(buffer, calc::WriteGeneralNumber(value, format, buffer));
}

template <typename Integer>
void AssignInteger(Integer value, std::string& out) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.assign(buffer, result.ptr);
}

std::string Line(std::string_view label, std::string_view value) {
    std::string line(label);
    line.append(kValueColumn - line.size(), ' ');
    line += value;
    line += '\n';
    return line;
}

// "2000 < T <= 5000", "T <= 500", "T > 100000"; "any T" for a schedule of
// one bracket.
std::string LimitsText(const Explanation& e) {
    const bool lower = e.present[kLowerLimit];
    const bool upper = e.present[kUpperLimit];
    if (lower && upper) return e.text[kLowerLimit] + " < T <= " + e.text[kUpperLimit];
    if (upper) return "T <= " + e.text[kUpperLimit];
    if (lower) return "T > " + e.text[kLowerLimit];
    return "any T";
}

void AppendJsonFigure(const Explanation& e, std::size_t figure, std::string& out) {
    out += '"';
    out += kFigureRows[figure].key;
    out += "\":";
    if (!e.present[figure]) {
        out += "null";
        return;
    }
    out += '"';
    out += e.text[figure];
    out += '"';
}

std::string Dump(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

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
    const BracketTexts fresh = own_schedule ? BracketTexts{} : BracketTextsOf(w.schedule, w.bracket, format_);
    const BracketTexts& bracket = own_schedule ? brackets_[w.bracket] : fresh;

    e.present.fill(true);
    if (salary_text) {
        e.text[kSalary].assign(*salary_text);
    } else {
        AssignNumber(w.salary, format_, e.text[kSalary]);
    }
    AssignInteger(w.base, e.text[kBase]);
    AssignNumber(w.taxable, format_, e.text[kTaxableAmount]);
    AssignInteger(w.bracket + 1, e.text[kBracket]);
    e.present[kLowerLimit] = bracket.lower_limit.has_value();
    e.text[kLowerLimit].assign(bracket.lower_limit.value_or(std::string()));
    e.present[kUpperLimit] = bracket.upper_limit.has_value();
    e.text[kUpperLimit].assign(bracket.upper_limit.value_or(std::string()));
    e.text[kRatePercent].assign(bracket.rate_percent);
    e.text[kBaseAmount].assign(bracket.base_amount);
    AssignNumber(w.tax, format_, e.text[kTax]);
    char buffer[calc::kMaxGeneralNumberLength];
    e.text[kAfterTaxPay].assign(buffer, calc::WriteFigure(calc::AfterTaxPay(w), format_, buffer));
    // The marginal rate is the bracket's rate.
    e.text[kMarginalRatePercent].assign(bracket.rate_percent);
    const std::optional<double> effective = calc::EffectiveRatePercent(w);
    e.present[kEffectiveRatePercent] = effective.has_value();
    if (effective) AssignNumber(*effective, format_, e.text[kEffectiveRatePercent]);
    e.bracket_count = w.schedule.size();
    e.salary_is_zero = w.salary == 0.0;
}

std::string PlainExplanation(const Explanation& e) {
    std::string out;
    for (std::size_t figure = 0; figure < kFigureCount; ++figure) {
        const std::string_view label = kFigureRows[figure].label;
        if (label.empty()) continue;
        switch (figure) {
            case kBracket:
                out += Line(label, e.text[kBracket] + " of " + std::to_string(e.bracket_count) + ", " +
                                       LimitsText(e) + ", rate " + e.text[kRatePercent] + "%");
                break;
            case kMarginalRatePercent:
                out += Line(label, e.text[figure] + "%");
                break;
            case kEffectiveRatePercent:
                if (e.present[figure]) {
                    out += Line(label, e.text[figure] + "%");
                } else {
                    out += Line(label, e.salary_is_zero ? kNoEffectiveRateForZero : kEffectiveRateOutOfRange);
                }
                break;
            default:
                out += Line(label, e.text[figure]);
        }
    }
    return out;
}

void AppendJsonExplanation(const Explanation& e, std::string& out) {
    out += '{';
    for (std::size_t figure = 0; figure < kFigureCount; ++figure) {
        if (figure != 0) out += ',';
        AppendJsonFigure(e, figure, out);
    }
    out += '}';
}

void AppendJsonError(std::string_view class_name, std::string_view message, std::string& out) {
    Json error;
    error["class"] = std::string(class_name);
    error["message"] = std::string(message);
    Json json;
    json["error"] = std::move(error);
    out += Dump(json);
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
        row["bracket"] = std::to_string(i + 1);
        row["lower_limit"] = OrNull(texts.lower_limit);
        row["upper_limit"] = OrNull(texts.upper_limit);
        row["rate_percent"] = texts.rate_percent;
        row["base_amount"] = texts.base_amount;
        brackets.push_back(std::move(row));
    }
    Json json;
    json["brackets"] = std::move(brackets);
    return Dump(json);
}

}  // namespace cli
