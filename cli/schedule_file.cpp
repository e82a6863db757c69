#include "cli/schedule_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>

#include "calc/custom_schedule.h"
#include "calc/number_text.h"
#include "cli/explain.h"

namespace cli {
namespace {

using Json = nlohmann::json;

constexpr std::string_view kRateKey = kRatePercentKey;

std::string Quoted(std::string_view key) { return "\"" + std::string(key) + "\""; }

std::string BracketPlace(std::size_t index) { return "bracket " + std::to_string(index + 1) + ": "; }

// The text of a field that must be a string, or the problem.
struct Field {
    std::optional<std::string_view> text;  // none: absent or null
    std::string problem;
};

Field StringField(const Json& bracket, std::string_view key, bool nullable) {
    const auto it = bracket.find(key);
    if (it == bracket.end()) return {};
    if (it->is_null() && nullable) return {};
    if (!it->is_string()) {
        return {std::nullopt,
                Quoted(key) + " must be a string such as \"1500\"" + (nullable ? " or null" : "")};
    }
    return {std::string_view(it->get_ref<const std::string&>()), {}};
}

std::string ProblemText(const calc::ScheduleOutcome& outcome) {
    using calc::ScheduleProblem;
    const std::string place = BracketPlace(outcome.bracket);
    switch (outcome.problem) {
        case ScheduleProblem::kNoBrackets:
            return "\"brackets\" holds no bracket";
        case ScheduleProblem::kTooManyBrackets:
            return "more than " + std::to_string(calc::kMaxBrackets) + " brackets";
        case ScheduleProblem::kBadLimit:
            return place + Quoted(kUpperLimitKey) + " is not a number within the range of a double";
        case ScheduleProblem::kLimitsNotIncreasing:
            return place + Quoted(kUpperLimitKey) + " is not above the previous bracket's";
        case ScheduleProblem::kOpenBracketNotLast:
            return place + "only the last bracket can be without an upper limit";
        case ScheduleProblem::kLastBracketNotOpen:
            return place + "the last bracket must be open: its " + Quoted(kUpperLimitKey) +
                   " must be null or left out";
        case ScheduleProblem::kBadRate:
            return place + Quoted(kRateKey) + " must be a decimal number such as \"15\" or \"12.5\"";
        case ScheduleProblem::kRateOutOfRange:
            return place + Quoted(kRateKey) + " must be from 0 to 100";
        case ScheduleProblem::kRateTooSmall:
            return place + Quoted(kRateKey) + " is too small to be held: give 0 or at least 1E-4900";
        case ScheduleProblem::kBadBaseAmount:
            return place + Quoted(kBaseAmountKey) + " is not a number within the range of a double";
        case ScheduleProblem::kBaseAmountOutOfRange:
            return place + "the tax at the bracket's lower limit is beyond the range of a double";
        case ScheduleProblem::kTaxOutOfRange:
            return place + "the tax of the largest taxable amount would be beyond the range of a double";
        case ScheduleProblem::kBaseAmountBreaksContinuity:
            return place + Quoted(kBaseAmountKey) + " must be the tax at the bracket's lower limit, " +
                   calc::WriteGeneralNumber(outcome.expected_base_amount, calc::kMachineFormat) +
                   ", or be left out";
        case ScheduleProblem::kNone:
            break;
    }
    return {};
}

// The fields the tool's own --schedule --json adds, checked: the bracket's
// number and its lower limit (the previous upper limit).
std::string CheckEchoedFields(const Json& bracket, std::size_t index, const Json* previous) {
    const Field number = StringField(bracket, kBracketKey, false);
    if (!number.problem.empty()) return number.problem;
    if (number.text && *number.text != std::to_string(index + 1)) {
        return Quoted(kBracketKey) + " must be \"" + std::to_string(index + 1) + "\"";
    }
    const Field lower = StringField(bracket, kLowerLimitKey, true);
    if (!lower.problem.empty()) return lower.problem;
    const bool has_lower = bracket.contains(kLowerLimitKey);
    if (!has_lower) return {};
    const Field previous_upper = previous == nullptr ? Field{} : StringField(*previous, kUpperLimitKey, true);
    const auto value = [](std::optional<std::string_view> text) -> std::optional<double> {
        if (!text) return std::nullopt;
        const auto read = calc::ReadRealText(*text, calc::kMachineFormat);
        if (!read) return std::nullopt;
        return static_cast<double>(*read);
    };
    if (value(lower.text) != value(previous_upper.text) ||
        lower.text.has_value() != previous_upper.text.has_value()) {
        return Quoted(kLowerLimitKey) + " must be the previous bracket's upper limit" +
               (previous == nullptr ? " (null for the first)" : "");
    }
    return {};
}

}  // namespace

std::string ReadScheduleText(std::string_view name, std::string_view contents, ScheduleFile& out) {
    const std::string file = std::string(name) + ": ";
    Json json;
    try {
        json = Json::parse(contents.begin(), contents.end());
    } catch (const Json::exception& error) {
        // "[json.exception.parse_error.101] parse error at line 2, column 5: ..." without the tag;
        // valid JSON the library cannot hold (a number beyond the double range) is said so.
        std::string what = error.what();
        if (const auto tag_end = what.find("] "); tag_end != std::string::npos) what.erase(0, tag_end + 2);
        const bool syntax = dynamic_cast<const Json::parse_error*>(&error) != nullptr;
        return file + (syntax ? "not JSON: " : "cannot be read as JSON: ") + what;
    }
    if (!json.is_object() || !json.contains(kBracketsKey) || !json[kBracketsKey].is_array()) {
        return file + "a schedule is an object with an array \"brackets\"";
    }
    // The law's table files (schedules/) say when, how and by what law they
    // apply; a schedule file may carry the same, and nothing else.
    for (const auto& item : json.items()) {
        const std::string& key = item.key();
        if (key != kBracketsKey && key != "in_force_from" && key != "in_force_to" && key != "method" &&
            key != "deduction" && key != "sources" && key != "from_january_since" &&
            key != "low_earner_since") {
            std::string problem = file;
            problem += "unknown field \"";
            problem += key;
            problem += '"';
            return problem;
        }
    }
    // A cumulative table taxes a year's running totals: as a month's
    // schedule it would tax a month as if it were a year.
    if (const auto method = json.find("method"); method != json.end()) {
        if (!method->is_string() || (*method != "monthly" && *method != "cumulative")) {
            return file + "\"method\" must be \"monthly\" or \"cumulative\"";
        }
        if (*method == "cumulative") {
            return file +
                   "a cumulative table taxes a tax year's running totals ('taxcalc year'); a schedule "
                   "file gives a month's table";
        }
    }
    std::string deduction;
    if (const auto found = json.find("deduction"); found != json.end()) {
        const bool whole_yuan =
            found->is_string() && !found->get_ref<const std::string&>().empty() &&
            found->get_ref<const std::string&>().size() <= kMaxDeductionDigits &&
            found->get_ref<const std::string&>().find_first_not_of("0123456789") == std::string::npos;
        if (!whole_yuan) {
            return file + "\"deduction\" must be whole yuan as a string, such as \"5000\"";
        }
        deduction = found->get<std::string>();
    }
    const Json& brackets = json[kBracketsKey];
    if (brackets.size() > calc::kMaxBrackets) {
        return file + "more than " + std::to_string(calc::kMaxBrackets) + " brackets";
    }
    std::vector<calc::ScheduleRow> rows;
    rows.reserve(brackets.size());
    for (std::size_t i = 0; i < brackets.size(); ++i) {
        const Json& bracket = brackets[i];
        const std::string place = file + BracketPlace(i);
        if (!bracket.is_object()) return place + "a bracket is an object";
        for (const auto& item : bracket.items()) {
            const std::string& key = item.key();
            if (key != kBracketKey && key != kLowerLimitKey && key != kUpperLimitKey && key != kRateKey &&
                key != kBaseAmountKey) {
                // Control bytes in the key are escaped where the message is shown.
                std::string problem = place;
                problem += "unknown field \"";
                problem += key;
                problem += '"';
                return problem;
            }
        }
        if (std::string problem = CheckEchoedFields(bracket, i, i == 0 ? nullptr : &brackets[i - 1]);
            !problem.empty()) {
            return place + problem;
        }
        const Field upper = StringField(bracket, kUpperLimitKey, true);
        const Field rate = StringField(bracket, kRateKey, false);
        const Field base_amount = StringField(bracket, kBaseAmountKey, false);
        for (const Field* field : {&upper, &rate, &base_amount}) {
            if (!field->problem.empty()) return place + field->problem;
        }
        if (!rate.text) return place + Quoted(kRateKey) + " is missing";
        if (!upper.text && !bracket.contains(kUpperLimitKey) && i + 1 != brackets.size()) {
            return place + Quoted(kUpperLimitKey) + " is missing";
        }
        rows.push_back({upper.text, *rate.text, base_amount.text});
    }
    calc::ScheduleOutcome outcome = calc::MakeSchedule(rows);
    if (outcome.problem != calc::ScheduleProblem::kNone) return file + ProblemText(outcome);
    out.brackets = std::move(outcome.brackets);
    out.deduction = std::move(deduction);
    return {};
}

ScheduleFile OfficialSchedule(const law::LawTable& table) {
    std::vector<calc::ScheduleRow> rows;
    for (const law::LawBracket& bracket : table.brackets) {
        std::optional<std::string_view> upper;
        if (!bracket.upper_limit_text.empty()) upper = bracket.upper_limit_text;
        rows.push_back({upper, bracket.rate_text, std::nullopt});
    }
    calc::ScheduleOutcome made = calc::MakeSchedule(rows);
    // The official tables are whole yuan and whole percentages, which every
    // schedule holds; a test makes each of them.
    return ScheduleFile{std::move(made.brackets), std::to_string(table.deduction / law::kFenPerYuan)};
}

std::string ReadScheduleFile(std::string_view path, ScheduleFile& out) {
    const std::string name(path);
    std::ifstream stream(name, std::ios::binary);
    if (!stream) return name + ": cannot be read: " + std::strerror(errno);
    std::string contents;
    char buffer[1 << 14];
    while (stream.read(buffer, sizeof buffer) || stream.gcount() > 0) {
        contents.append(buffer, static_cast<std::size_t>(stream.gcount()));
        if (contents.size() > kMaxScheduleFileSize) {
            return name + ": larger than " + std::to_string(kMaxScheduleFileSize) +
                   " bytes, too large for a schedule";
        }
    }
    if (stream.bad()) return name + ": cannot be read: " + std::strerror(errno);
    return ReadScheduleText(name, contents, out);
}

}  // namespace cli
