#include "cli/explain.h"

#include <nlohmann/json.hpp>

#include "calc/number_text.h"

namespace cli {
namespace {

using Json = nlohmann::ordered_json;

std::string Number(double value) { return calc::WriteGeneralNumber(value); }

constexpr std::size_t kValueColumn = 18;

std::string Line(const char* label, const std::string& value) {
    std::string line = label;
    line.append(kValueColumn - line.size(), ' ');
    return line + value + "\n";
}

std::optional<std::string> LowerLimit(std::size_t index) {
    if (index == 0) return std::nullopt;
    return Number(calc::TaxSchedule[index - 1].upper_limit);
}

std::optional<std::string> UpperLimit(std::size_t index) {
    if (index + 1 == calc::TaxSchedule.size()) return std::nullopt;
    return Number(calc::TaxSchedule[index].upper_limit);
}

// "2000 < T <= 5000", "T <= 500", "T > 100000".
std::string LimitsText(std::size_t index) {
    const auto lower = LowerLimit(index);
    const auto upper = UpperLimit(index);
    if (!lower) return "T <= " + *upper;
    if (!upper) return "T > " + *lower;
    return *lower + " < T <= " + *upper;
}

Json OrNull(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }

std::string Dump(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace

Figures FiguresOf(const calc::TaxWorking& w, std::optional<std::string_view> salary_text) {
    const calc::TaxBracket& bracket = calc::TaxSchedule[w.bracket];
    const auto effective = calc::EffectiveRatePercent(w);
    // The marginal rate is the bracket's rate.
    std::string rate = Number(calc::MarginalRatePercent(w));
    return Figures{
        salary_text ? std::string(*salary_text) : Number(w.salary),
        Number(w.base),
        Number(w.taxable),
        w.bracket + 1,
        LowerLimit(w.bracket),
        UpperLimit(w.bracket),
        rate,
        Number(bracket.base_amount),
        Number(w.tax),
        Number(calc::AfterTaxPay(w)),
        rate,
        effective ? std::optional<std::string>(Number(*effective)) : std::nullopt,
    };
}

std::string ExplainTax(const calc::TaxWorking& w, std::optional<std::string_view> salary_text) {
    const Figures f = FiguresOf(w, salary_text);
    std::string effective;
    if (f.effective_rate) {
        effective = *f.effective_rate + "%";
    } else {
        effective = w.salary == 0.0 ? kNoEffectiveRateForZero : kEffectiveRateOutOfRange;
    }
    std::string out;
    out += Line("salary:", f.salary);
    out += Line("base:", f.base);
    out += Line("taxable amount:", f.taxable);
    out += Line("bracket:", std::to_string(f.bracket) + " of " + std::to_string(calc::TaxSchedule.size()) +
                                ", " + LimitsText(w.bracket) + ", rate " + f.rate + "%");
    out += Line("base amount:", f.base_amount);
    out += Line("tax:", f.tax);
    out += Line("after-tax pay:", f.after_tax_pay);
    out += Line("marginal rate:", f.marginal_rate + "%");
    out += Line("effective rate:", effective);
    return out;
}

std::string ExplainTaxJson(const calc::TaxWorking& w, std::optional<std::string_view> salary_text) {
    const Figures f = FiguresOf(w, salary_text);
    Json json;
    json["salary"] = f.salary;
    json["base"] = f.base;
    json["taxable_amount"] = f.taxable;
    json["bracket"] = std::to_string(f.bracket);
    json["lower_limit"] = OrNull(f.lower_limit);
    json["upper_limit"] = OrNull(f.upper_limit);
    json["rate_percent"] = f.rate;
    json["base_amount"] = f.base_amount;
    json["tax"] = f.tax;
    json["after_tax_pay"] = f.after_tax_pay;
    json["marginal_rate_percent"] = f.marginal_rate;
    json["effective_rate_percent"] = OrNull(f.effective_rate);
    return Dump(json);
}

std::string ErrorJson(std::string_view class_name, std::string_view message) {
    Json error;
    error["class"] = std::string(class_name);
    error["message"] = std::string(message);
    Json json;
    json["error"] = std::move(error);
    return Dump(json);
}

std::string ScheduleTable() {
    constexpr std::size_t kColumn = 13;
    const auto cell = [](std::string text) {
        text.append(text.size() < kColumn ? kColumn - text.size() : 1, ' ');
        return text;
    };
    std::string out =
        cell("bracket") + cell("lower limit") + cell("upper limit") + cell("rate") + "base amount\n";
    for (std::size_t i = 0; i < calc::TaxSchedule.size(); ++i) {
        const calc::TaxBracket& bracket = calc::TaxSchedule[i];
        out += cell(std::to_string(i + 1)) + cell(LowerLimit(i).value_or("-")) +
               cell(UpperLimit(i).value_or("-")) + cell(Number(calc::RatePercent(bracket.rate)) + "%") +
               Number(bracket.base_amount) + "\n";
    }
    return out;
}

std::string ScheduleJson() {
    Json brackets = Json::array();
    for (std::size_t i = 0; i < calc::TaxSchedule.size(); ++i) {
        const calc::TaxBracket& bracket = calc::TaxSchedule[i];
        Json row;
        row["bracket"] = std::to_string(i + 1);
        row["lower_limit"] = OrNull(LowerLimit(i));
        row["upper_limit"] = OrNull(UpperLimit(i));
        row["rate_percent"] = Number(calc::RatePercent(bracket.rate));
        row["base_amount"] = Number(bracket.base_amount);
        brackets.push_back(std::move(row));
    }
    Json json;
    json["brackets"] = std::move(brackets);
    return Dump(json);
}

}  // namespace cli
