#include "law/year_lines.h"

namespace law {
namespace {

constexpr std::size_t kAmountFields = 4;  // SALARY SPECIAL ADDITIONAL OTHER

constexpr bool IsBlank(char c) noexcept { return c == ' ' || c == '\t'; }

struct Fields {
    static constexpr std::size_t kCapacity = 2 + kAmountFields + 1;  // one more tells "too many"
    std::string_view text[kCapacity];
    std::size_t count = 0;

    void Add(std::string_view field) noexcept {
        if (count < kCapacity) text[count] = field;
        ++count;
    }
};

Fields Split(std::string_view line) noexcept {
    Fields fields;
    std::size_t at = 0;
    const auto skip_blanks = [&] {
        while (at < line.size() && IsBlank(line[at])) ++at;
    };
    skip_blanks();
    if (at == line.size()) return fields;
    for (;;) {
        const std::size_t start = at;
        while (at < line.size() && !IsBlank(line[at]) && line[at] != ',') ++at;
        fields.Add(line.substr(start, at - start));
        skip_blanks();
        if (at == line.size()) break;
        if (line[at] == ',') {
            ++at;
            skip_blanks();
            if (at == line.size()) {
                fields.Add({});
                break;
            }
        }
    }
    return fields;
}

}  // namespace

std::string_view FirstField(std::string_view line) noexcept {
    const Fields fields = Split(line);
    return fields.count == 0 ? std::string_view() : fields.text[0];
}

bool IsSkippedLine(std::string_view line) noexcept {
    for (const char c : line) {
        if (c == '#') return true;
        if (!IsBlank(c) && c != '\r') return false;
    }
    return true;
}

LineReport ReadYearLine(std::string_view line, bool with_key, YearLine& out) noexcept {
    LineReport report;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const Fields fields = Split(line);
    const std::size_t first = with_key ? 1 : 0;
    if (fields.count < first + 2) {
        report.problem = LineProblem::kTooFewFields;
        return report;
    }
    if (fields.count > first + 1 + kAmountFields) {
        report.problem = LineProblem::kTooManyFields;
        return report;
    }
    out = YearLine{};
    if (with_key) out.key = fields.text[0];
    const std::string_view month_text = fields.text[first];
    const auto month = ReadMonth(month_text);
    if (!month) {
        report.problem = LineProblem::kBadMonth;
        report.text = month_text;
        return report;
    }
    out.month = *month;
    Fen* const amounts[kAmountFields] = {&out.wages.salary, &out.wages.special, &out.wages.additional,
                                         &out.wages.other};
    constexpr YearField kNames[kAmountFields] = {YearField::kSalary, YearField::kSpecial,
                                                 YearField::kAdditional, YearField::kOther};
    for (std::size_t i = 0; first + 1 + i < fields.count; ++i) {
        const std::string_view text = fields.text[first + 1 + i];
        // An empty field between commas is a cell left empty: zero, but
        // the salary must be given.
        if (text.empty() && i > 0) continue;
        const AmountRead amount = ReadYuan(text);
        if (amount.problem != AmountProblem::kNone) {
            report.problem = LineProblem::kBadAmount;
            report.field = kNames[i];
            report.amount_problem = amount.problem;
            report.text = text;
            return report;
        }
        *amounts[i] = amount.fen;
    }
    return report;
}

LineReport YearReader::Accept(const YearLine& line, WithholdingMonth& out) noexcept {
    LineReport report;
    report.month = line.month;
    report.previous = previous_;
    if (!year_) {
        const LawTable* table = TableInForce(line.month, Method::kCumulative);
        if (table == nullptr) {
            report.problem = LineProblem::kBeforeCumulative;
            if (const LawTable* first = FirstTable(Method::kCumulative)) report.since = first->from;
            return report;
        }
        if (count_ == DeductionCount::kFromJanuary && line.month < table->from_january_since) {
            report.problem = LineProblem::kFromJanuaryTooEarly;
            report.since = table->from_january_since;
            return report;
        }
        year_.emplace(*table, line.month, count_);
    } else if (line.month.year != previous_.year) {
        report.problem = LineProblem::kOtherYear;
    } else if (line.month == previous_) {
        report.problem = LineProblem::kRepeated;
    } else if (line.month < previous_) {
        report.problem = LineProblem::kOutOfOrder;
    } else if (line.month.month != previous_.month + 1) {
        report.problem = LineProblem::kMissingMonth;
    }
    if (report) return report;
    previous_ = line.month;
    out = year_->Next(line.month, line.wages);
    return report;
}

}  // namespace law
