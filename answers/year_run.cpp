#include "answers/year_run.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "answers/law_messages.h"
#include "input/encoding.h"
#include "messages/escape.h"

namespace answers {
namespace {

// Most keys are short and plain ASCII (E000123), written as they are.
constexpr std::size_t kShortKey = 64;
bool IsPlainKey(std::string_view key) noexcept {
    return std::all_of(key.begin(), key.end(), [](char c) { return c >= 0x20 && c < 0x7F && c != '\\'; });
}

// Room made for a payroll's employees at once (a power of two), rather
// than by doubling from a few.
constexpr std::size_t kEmployeesAtFirst = 4096;

}  // namespace

YearRun::YearRun(YearRunSettings settings)
    : settings_(settings),
      reader_(settings.employees),
      person_(settings_.count, settings_.take_home, {}, Plan()) {}

const law::ContributionPlan* YearRun::Plan() const noexcept {
    return settings_.take_home && settings_.contributions ? &*settings_.contributions : nullptr;
}

// A key as the file wrote it, escaped by its characters: a key that is not
// UTF-8 comes from a file in GBK (a spreadsheet's "CSV" on a Chinese
// system), whose characters may end in the byte of a backslash.
void YearRun::AppendKey(std::string_view key, std::string& out) {
    if (IsPlainKey(key)) {
        out += key;
        return;
    }
    messages::AppendEscaped(key, out,
                            input::IsUtf8(key) ? messages::Encoding::kUtf8 : messages::Encoding::kGb18030);
}

namespace {

// A text in UTF-8, for the answers that hold only Unicode (JSON, the CSV):
// as it is, or a GBK file's text read through its encoding (into storage);
// none for a text in neither.
std::optional<std::string_view> InUtf8(std::string_view text, std::string& storage) {
    if (input::IsUtf8(text)) return text;
    auto utf8 = input::Gb18030ToUtf8(text);
    if (!utf8) return std::nullopt;
    storage = std::move(*utf8);
    return storage;
}

}  // namespace

void YearRun::AppendJsonKey(std::string_view key, std::string& out) {
    // A key in no encoding is refused before it is written (kKeyNotUtf8).
    std::string storage;
    messages::AppendJsonString(InUtf8(key, storage).value_or(key), out);
}

YearRun::Employee* YearRun::KeyIndex::Find(std::string_view key, std::size_t hash) const noexcept {
    if (slots_.empty()) return nullptr;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot& slot = slots_[at];
        if (slot.employee == nullptr) return nullptr;
        if (slot.hash == hash && slot.employee->key == key) return slot.employee;
    }
}

void YearRun::KeyIndex::Add(Employee* employee, std::size_t hash) {
    if (2 * (used_ + 1) > slots_.size()) {
        // Twice the room, every employee placed anew.
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(std::max(kEmployeesAtFirst, 2 * old.size()), Slot{});
        used_ = 0;
        for (const Slot& slot : old) {
            if (slot.employee != nullptr) Add(slot.employee, slot.hash);
        }
    }
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = hash & mask;
    while (slots_[at].employee != nullptr) at = (at + 1) & mask;
    slots_[at] = {hash, employee};
    ++used_;
}

void YearRun::NextFile(std::string name) {
    if (files_++ > 0) reader_.NextFile();
    header_refused_ = false;
    file_ = std::move(name);
}

void YearRun::Line(std::size_t number, std::string_view text, bool too_long, std::string& out) {
    if (header_refused_) return;
    if (too_long) {
        law::YearLine line;
        law::LineReport report;
        report.problem = law::LineProblem::kTooLong;
        if (settings_.employees) {
            input::SplitLine(text, cells_);
            line.key = reader_.KeyOf(cells_);
        }
        Accept(number, {std::move(line), {}}, report, out);
        return;
    }
    const input::Split split = input::SplitLine(text, cells_);
    if (split.problem != input::SplitProblem::kNone) {
        if (input::IsSkippedLine(text)) return;  // a comment, however it splits
        law::LineReport report;
        report.problem = law::LineProblem::kBadQuote;
        report.text = split.text;
        // A row that cannot be split names its employee by its first cell
        // (a lone quote names nobody, and is refused on its own).
        law::YearLine line;
        if (settings_.employees && !cells_.empty()) line.key = input::Unquoted(cells_.front());
        Accept(number, {std::move(line), {}}, report, out);
        return;
    }
    Row(number, cells_, out);
}

void YearRun::Row(std::size_t number, const std::vector<input::Cell>& cells, std::string& out) {
    if (header_refused_) return;
    input::PayrollRow row;
    law::LineReport report;
    switch (reader_.Row(cells, row, report)) {
        case input::PayrollReader::Read::kSkipped:
        case input::PayrollReader::Read::kHeader:
            return;
        case input::PayrollReader::Read::kProblem:
            if (report.problem == law::LineProblem::kMissingColumn ||
                report.problem == law::LineProblem::kKeyColumnWithoutEmployees) {
                // Without its columns no row of the file can be read: the
                // header's problem is said once, as a line of nobody's.
                header_refused_ = true;
                Accept(number, {}, report, out);
                return;
            }
            if (settings_.employees) row.line.key = reader_.KeyOf(cells);
            break;
        case input::PayrollReader::Read::kRow:
            break;
    }
    Accept(number, row, report, out);
}

void YearRun::Accept(std::size_t number, const input::PayrollRow& row, const law::LineReport& report,
                     std::string& out) {
    if (settings_.employees) {
        PayrollLine(number, row, report, out);
    } else {
        PersonLine(number, row, report);
    }
}

law::DeductionCount YearRun::CountOf(const input::RowSettings& own) const noexcept {
    if (own.low_earner.value_or(false)) return law::DeductionCount::kLowEarner;
    if (own.from_january.value_or(false)) return law::DeductionCount::kFromJanuary;
    // A "no" in a column sets aside the file's default.
    if (settings_.count == law::DeductionCount::kLowEarner && own.low_earner == false)
        return law::DeductionCount::kFromFirstMonth;
    if (settings_.count == law::DeductionCount::kFromJanuary && own.from_january == false)
        return law::DeductionCount::kFromFirstMonth;
    return settings_.count;
}

void YearRun::PersonLine(std::size_t number, const input::PayrollRow& row, law::LineReport report) {
    if (Refused()) return;
    const law::YearLine& line = row.line;
    if (!report && !person_.Started()) {
        person_ = law::YearReader(CountOf(row.settings), settings_.take_home, row.settings.hired, Plan());
    }
    if (!report && row.settings.non_resident.value_or(false)) report.problem = law::LineProblem::kNonResident;
    if (!report) {
        law::WithholdingMonth month;
        report = person_.Accept(line, month);
        if (!report) {
            AppendMonth({}, month, {}, months_);
            return;
        }
    }
    problem_ = LineProblemMessage(report, false, settings_.language);
    problem_line_ = number;
    problem_file_ = file_;
    months_.clear();
}

void YearRun::PayrollLine(std::size_t number, const input::PayrollRow& row, const law::LineReport& report,
                          std::string& out) {
    const law::YearLine& line = row.line;
    if (line.key.empty()) {
        // Lines without a key belong to nobody: each is refused.
        ++refused_;
        AppendRefusal({}, number, LineProblemMessage(report, true, settings_.language), out);
        return;
    }
    // A payroll sorted by employee brings the same key line after line;
    // one sorted by month brings each month's employees in the order of
    // the first month's, so the employee after the last one is looked at
    // next, and neighbours in memory are read one after another. Only the
    // rest is looked up by the key's hash.
    bool added = false;
    if (last_ >= employees_.size() || employees_[last_].key != line.key) {
        if (last_ + 1 < employees_.size() && employees_[last_ + 1].key == line.key) {
            ++last_;
        } else {
            const std::size_t hash = std::hash<std::string_view>{}(line.key);
            Employee* found = by_key_.Find(line.key, hash);
            if (found == nullptr) {
                found = &employees_.emplace_back(
                    Employee{line.key, employees_.size(),
                             law::YearReader(CountOf(row.settings), false, row.settings.hired)});
                by_key_.Add(found, hash);
                added = true;
            }
            last_ = found->index;
        }
    }
    Employee* const employee = &employees_[last_];
    if (employee->refused) return;
    law::LineReport problem = report;
    law::WithholdingMonth& month = month_;  // reused: zeroing one anew each line costs more
    // JSON holds Unicode: a key of a GBK file is written as its characters,
    // and one that is neither is refused rather than made like another. An
    // employee's first line decides: a key refused refuses the year.
    std::string storage;
    if (!problem && added && settings_.form == AnswerForm::kJson && !InUtf8(line.key, storage)) {
        problem.problem = law::LineProblem::kKeyNotUtf8;
    }
    if (!problem && row.settings.non_resident.value_or(false))
        problem.problem = law::LineProblem::kNonResident;
    if (!problem) problem = employee->reader.Accept(line, month);
    if (!problem) {
        AppendMonth(employee->key, month, {}, out);
        return;
    }
    employee->refused = true;
    AppendRefusal(employee->key, number, LineProblemMessage(problem, true, settings_.language), out);
}

void YearRun::End(std::string& out) {
    if (!settings_.employees) {
        if (!Refused() && !person_.Started()) {
            law::LineReport none;
            none.problem = law::LineProblem::kNoMonths;
            problem_ = LineProblemMessage(none, false, settings_.language);
        }
        if (Refused()) return;
        out += months_;
        months_.clear();
        const law::YearTotals& totals = person_.Totals();
        AppendMonth({}, TotalsAsMonth(totals), kTotalLabel, out);
        if (settings_.bonus) {
            AppendBonusChoice(
                *settings_.bonus,
                law::ChooseBonusTaxation(totals.year, totals.income, totals.own_deductions, *settings_.bonus),
                totals.take_home, settings_.form, out);
        }
        return;
    }
    EndPart(out, std::string::npos);  // all at once
}

bool YearRun::EndPart(std::string& out, std::size_t bytes) {
    if (!settings_.employees) {
        End(out);
        return true;
    }
    for (; ended_ < employees_.size() && out.size() < bytes; ++ended_) {
        const Employee& employee = employees_[ended_];
        if (employee.refused) {
            ++refused_;
            continue;
        }
        ++answered_;
        AppendMonth(employee.key, TotalsAsMonth(employee.reader.Totals()), kTotalLabel, out);
    }
    if (ended_ < employees_.size()) return false;
    AppendSummary(out);
    return true;
}

namespace {

// The CSV's columns, in English and in Chinese.
struct CsvColumn {
    std::string_view english;
    std::string_view chinese;
};
constexpr CsvColumn kCsvKey{"employee", "员工"};
constexpr CsvColumn kCsvColumns[] = {
    {"month", "月份"},
    {"withheld", "本月预扣税额"},
    {"take_home", "到手工资"},
    {"cumulative_income", "累计收入"},
    {"cumulative_deductions", "累计减除合计"},
    {"cumulative_taxable", "累计应纳税所得额"},
    {"rate_percent", "税率（%）"},
    {"quick_deduction", "速算扣除数"},
    {"cumulative_tax", "累计应纳税额"},
    {"withheld_to_date", "累计已预扣税额"},
};
constexpr CsvColumn kCsvSalary{"salary", "税前工资"};
constexpr CsvColumn kCsvProblem{"problem", "问题"};
constexpr CsvColumn kCsvTotal{"total", "全年"};
constexpr CsvColumn kCsvAnswered{"answered", "已计算"};
constexpr CsvColumn kCsvRefused{"refused", "未能计算"};
constexpr CsvColumn kCsvPassedOver{"columns passed over", "未使用的列"};

std::string_view In(const CsvColumn& column, bool chinese) {
    return chinese ? column.chinese : column.english;
}

}  // namespace

void YearRun::AppendCsvCell(std::string_view text, std::string& out) {
    // A key of a GBK file is written in UTF-8, as the whole CSV is.
    std::string storage;
    text = InUtf8(text, storage).value_or(text);
    const bool quote = text.find_first_of(",\"\r\n") != std::string_view::npos ||
                       (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quote) {
        out += text;
        return;
    }
    out += '"';
    for (const char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

void YearRun::StartCsv(std::string& out) {
    if (csv_started_) return;
    csv_started_ = true;
    csv_chinese_ = reader_.ChineseHeader();
    out += "\xEF\xBB\xBF";  // the mark that tells a spreadsheet the CSV is UTF-8
    bool first = true;
    const auto column = [&](const CsvColumn& c) {
        if (!first) out += ',';
        first = false;
        out += In(c, csv_chinese_);
    };
    if (settings_.employees) column(kCsvKey);
    column(kCsvColumns[0]);
    if (settings_.take_home) column(kCsvSalary);
    for (std::size_t i = 1; i < std::size(kCsvColumns); ++i) column(kCsvColumns[i]);
    if (settings_.employees) column(kCsvProblem);
    out += "\r\n";
}

void YearRun::AppendSummary(std::string& out) const {
    if (!settings_.employees) return;
    const std::vector<std::string>& passed_over = reader_.Ignored();
    if (settings_.form == AnswerForm::kJson) {
        out += "{\"summary\":{\"answered\":" + std::to_string(answered_) +
               ",\"refused\":" + std::to_string(refused_) + ",\"columns_passed_over\":[";
        for (std::size_t i = 0; i < passed_over.size(); ++i) {
            if (i != 0) out += ',';
            messages::AppendJsonString(passed_over[i], out);
        }
        out += "]}}\n";
    } else if (settings_.form == AnswerForm::kCsv) {
        // After an empty row, as a spreadsheet's user writes notes below a
        // table.
        out += "\r\n";
        out += In(kCsvAnswered, csv_chinese_);
        out += "," + std::to_string(answered_) + "\r\n";
        out += In(kCsvRefused, csv_chinese_);
        out += "," + std::to_string(refused_) + "\r\n";
        if (!passed_over.empty()) {
            std::string names;
            for (const std::string& name : passed_over) names += (names.empty() ? "" : ", ") + name;
            out += In(kCsvPassedOver, csv_chinese_);
            out += ',';
            AppendCsvCell(names, out);
            out += "\r\n";
        }
    }
}

void YearRun::AppendMonth(std::string_view key, const law::WithholdingMonth& month, std::string_view label,
                          std::string& out) {
    if (settings_.form == AnswerForm::kCsv) {
        StartCsv(out);
        if (settings_.employees) {
            AppendCsvCell(key, out);
            out += ',';
        }
        if (label.empty()) {
            law::AppendMonth(month.month, out);
        } else {
            out += In(kCsvTotal, csv_chinese_);
        }
        AppendMonthFigures(month, settings_.form, out, settings_.take_home);
        out += "\r\n";
        return;
    }
    const bool json = settings_.form == AnswerForm::kJson;
    if (!json && label.empty() && key.size() <= kShortKey && IsPlainKey(key)) {
        // The line a payroll writes for every month, laid out and appended
        // at once.
        char line[kShortKey + 1 + 7 + kMonthFiguresChars + 1];
        char* at = line;
        if (settings_.employees) {
            at = std::copy(key.begin(), key.end(), at);
            *at++ = '\t';
        }
        at = law::PutMonth(month.month, at);
        at = PutMonthFigures(month, '\t', settings_.take_home, at);
        *at++ = '\n';
        out.append(line, static_cast<std::size_t>(at - line));
        return;
    }
    if (json) {
        out += '{';
        if (settings_.employees) {
            out += "\"employee\":";
            AppendJsonKey(key, out);
            out += ',';
        }
        out += "\"month\":\"";
    } else if (settings_.employees) {
        AppendKey(key, out);
        out += '\t';
    }
    if (label.empty()) {
        law::AppendMonth(month.month, out);
    } else {
        out += label;
    }
    if (json) out += '"';
    AppendMonthFigures(month, settings_.form, out, settings_.take_home);
    out += json ? "}\n" : "\n";
}

void YearRun::AppendRefusal(std::string_view key, std::size_t number, const std::string& problem,
                            std::string& out) {
    if (settings_.form == AnswerForm::kCsv) {
        const std::string where =
            (settings_.name_files ? file_ + ": " : std::string()) + "line " + std::to_string(number);
        // The employee's row, its figures empty and the problem last.
        StartCsv(out);
        AppendCsvCell(key, out);
        out.append(std::size(kCsvColumns) + 1 + (settings_.take_home ? 1 : 0), ',');
        AppendCsvCell(where + ": " + problem, out);
        out += "\r\n";
        return;
    }
    if (settings_.form == AnswerForm::kJson) {
        out += "{\"employee\":";
        AppendJsonKey(key, out);
        if (settings_.name_files) {
            out += ",\"file\":";
            messages::AppendJsonString(file_, out);
        }
        out += ",\"line\":" + std::to_string(number) + ",\"error\":{\"class\":\"";
        out += kInputLineClass;
        out += "\",\"message\":";
        messages::AppendJsonString(problem, out);
        out += "}}\n";
        return;
    }
    AppendKey(key, out);
    out += "\tERR\t";
    if (settings_.name_files) {
        messages::AppendEscaped(file_, out);
        out += ": ";
    }
    out += "line " + std::to_string(number) + ": ";
    messages::AppendEscaped(problem, out);
    out += '\n';
}

}  // namespace answers
