#include "cli/law_modes.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "answers/law_answers.h"
#include "answers/law_json.h"
#include "answers/law_messages.h"
#include "answers/settlement_answer.h"
#include "answers/year_run.h"
#include "cli/batch.h"
#include "cli/explain.h"
#include "cli/io.h"
#include "cli/sheet_file.h"
#include "input/cells.h"
#include "input/payroll.h"
#include "input/sniff.h"
#ifdef TAX_HAVE_WORKBOOKS
#include "input/workbook.h"
#endif
#include "law/tables.h"
#include "law/year_lines.h"

namespace cli {
namespace {

// A table's figure: whole yuan as the law writes them, else with decimals.
std::string Yuan(law::Fen fen) {
    if (fen % law::kFenPerYuan == 0) return std::to_string(fen / law::kFenPerYuan);
    return law::WriteYuan(fen);
}

std::string BracketsText(const law::LawTable& table) {
    std::string text;
    for (const law::LawBracket& bracket : table.brackets) {
        if (!text.empty()) text += ", ";
        text +=
            bracket.upper_limit_text.empty() ? std::string("above") : std::string(bracket.upper_limit_text);
        text += ' ';
        text += std::to_string(bracket.rate_percent);
        text += '%';
    }
    return text;
}

std::string ToText(law::Date to) { return to == law::kNoEnd ? std::string("-") : law::DateText(to); }

}  // namespace

std::string SchedulesTable() {
    constexpr std::size_t kColumn = 12;
    const auto cell = [](std::string text) {
        text.append(text.size() < kColumn ? kColumn - text.size() : 1, ' ');
        return text;
    };
    std::string out = cell("from") + cell("to") + cell("deduction") + cell("method") + "brackets\n";
    for (const law::LawTable& table : law::Tables()) {
        out += cell(law::DateText(table.from)) + cell(ToText(table.to)) + cell(Yuan(table.deduction)) +
               cell(std::string(law::MethodName(table.method))) + BracketsText(table) + "\n";
        for (const law::Source& source : table.sources) {
            out += "            source: " + std::string(source.title) + " " + std::string(source.url) + "\n";
        }
    }
    return out;
}

std::string SchedulesJson() { return answers::SchedulesJson() + "\n"; }

std::string OnDateNote(law::Date date, const law::LawTable& table) {
    std::string out =
        LabelledLine("table:", "monthly, in force from " + law::DateText(table.from) + ", deduction " +
                                   Yuan(table.deduction) + " (" + std::string(table.file) + ")");
    if (law::TableInForce(date, law::Method::kCumulative) != nullptr) {
        out +=
            LabelledLine("note:",
                         "this monthly table is the one for non-residents' wages and for the annual bonus; "
                         "a resident's wages are withheld cumulatively over the tax year (taxcalc --year)");
    }
    return out;
}

namespace {

// A file read whole (a spreadsheet's, or UTF-16 text) is at most this large.
constexpr std::size_t kMaxWholeFile = std::size_t{256} << 20;
constexpr std::size_t kSniffBlock = std::size_t{1} << 16;

enum class ReadResult { kDone, kError, kTooLarge };

// What one read() gives (a co-process's first line, or a file's first block).
ReadResult ReadSome(int fd, std::string& bytes, std::size_t most) {
    bytes.resize(most);
    ssize_t got;
    do {
        got = ::read(fd, bytes.data(), most);
    } while (got < 0 && errno == EINTR);
    if (got < 0) return ReadResult::kError;
    bytes.resize(static_cast<std::size_t>(got));
    return ReadResult::kDone;
}

// The rest of a file, after what bytes holds.
ReadResult ReadRest(int fd, std::string& bytes) {
    std::string block;
    for (;;) {
        if (ReadSome(fd, block, kSniffBlock) == ReadResult::kError) return ReadResult::kError;
        if (block.empty()) return ReadResult::kDone;
        if (bytes.size() + block.size() > kMaxWholeFile) return ReadResult::kTooLarge;
        bytes += block;
    }
}

std::string FileProblem(const std::string& name, std::string_view what) {
    return name + " " + std::string(what);
}

#ifdef TAX_HAVE_WORKBOOKS
std::string WorkbookProblemText(const std::string& name, const input::WorkbookRead& read,
                                const std::string& sheet) {
    switch (read.problem) {
        case input::WorkbookProblem::kNotASpreadsheet:
            return FileProblem(
                name, "is a ZIP file but not a spreadsheet (.xlsx or .ods): save the payroll as CSV UTF-8");
        case input::WorkbookProblem::kDamaged:
            return FileProblem(name,
                               "cannot be read as a spreadsheet (.xlsx or .ods): it may be damaged; "
                               "open it and save it again, or save it as CSV UTF-8");
        case input::WorkbookProblem::kTooLarge:
            return FileProblem(name,
                               "unpacks to more than a spreadsheet holds: save the payroll as CSV UTF-8");
        case input::WorkbookProblem::kNoSuchSheet: {
            std::string names;
            for (const std::string& n : read.names) names += (names.empty() ? "'" : ", '") + n + "'";
            return FileProblem(name, "has no sheet '" + sheet + "' (its sheets: " + names + ")");
        }
        case input::WorkbookProblem::kNone:
            break;
    }
    return {};
}
#endif

// How a file's lines or rows were read: what failed, if anything.
struct FileRead {
    YearOutcome::Failure failure = YearOutcome::Failure::kNone;
    int error_number = 0;
    std::string problem;  // with kFile
};

// A file's text lines (number, text, too long) or a spreadsheet's rows
// (number, cells), one after another, each answering whether to go on.
struct RowSink {
    std::function<bool(std::size_t, std::string_view, bool)> line;
    std::function<bool(std::size_t, const std::vector<input::Cell>&)> row;
    // Whether output waits for the lines read so far (a co-process).
    std::function<bool(bool waiting)> flush = [](bool) { return true; };
};

FileRead ReadRows(const YearInput& in, [[maybe_unused]] const std::string& sheet, const RowSink& sink) {
    FileRead result;
    const auto fail = [&](YearOutcome::Failure failure) {
        result.failure = failure;
        result.error_number = errno;
        return result;
    };
    const auto refuse = [&](std::string_view what) {
        result.failure = YearOutcome::Failure::kFile;
        result.problem = FileProblem(in.name, what);
        return result;
    };
    std::string start;
    if (ReadSome(in.fd, start, kSniffBlock) == ReadResult::kError) return fail(YearOutcome::Failure::kRead);
    const input::FileKind kind = input::Sniff(start);
    if (kind == input::FileKind::kBinary) {
        return refuse("is not text, nor a spreadsheet's .xlsx or .ods: save the payroll as CSV UTF-8");
    }
    if (kind == input::FileKind::kZip) {
#ifdef TAX_HAVE_WORKBOOKS
        const ReadResult rest = ReadRest(in.fd, start);
        if (rest == ReadResult::kError) return fail(YearOutcome::Failure::kRead);
        if (rest == ReadResult::kTooLarge)
            return refuse("is too large to read as a spreadsheet: save it as CSV UTF-8");
        const input::WorkbookRead read = input::ReadWorkbook(start, sheet, sink.row);
        if (read.problem != input::WorkbookProblem::kNone) {
            result.failure = YearOutcome::Failure::kFile;
            result.problem = WorkbookProblemText(in.name, read, sheet);
        }
        return result;
#else
        return refuse(
            "is a spreadsheet's file (.xlsx or .ods), which this taxcalc was built without: save the payroll "
            "as CSV UTF-8");
#endif
    }
    if (kind != input::FileKind::kText) {
        // UTF-16 ("Unicode text"): read whole and made UTF-8.
        const ReadResult rest = ReadRest(in.fd, start);
        if (rest == ReadResult::kError) return fail(YearOutcome::Failure::kRead);
        if (rest == ReadResult::kTooLarge)
            return refuse("is too large to read as UTF-16 text: save it as CSV UTF-8");
        const std::string text = input::Utf16ToUtf8(start, kind == input::FileKind::kUtf16BigEndian);
        const char end_of_line = input::EndsLinesWithCr(text) ? '\r' : '\n';
        std::string_view rest_text = text;
        for (std::size_t number = 1; !rest_text.empty(); ++number) {
            std::string_view line = input::TakeLine(rest_text, end_of_line);
            const bool too_long = line.size() > law::kMaxYearLineLength;
            if (too_long) line = line.substr(0, law::kMaxYearLineLength);
            if (!sink.line(number, line, too_long)) break;
            if (!sink.flush(false)) return fail(YearOutcome::Failure::kWrite);
        }
        return result;
    }
    LineReader reader(in.fd, law::kMaxYearLineLength, start, input::EndsLinesWithCr(start) ? '\r' : '\n');
    for (std::size_t number = 1;; ++number) {
        std::string_view text;
        const LineReader::Status status = reader.Next(text);
        if (status == LineReader::Status::kEnd) break;
        if (status == LineReader::Status::kError) return fail(YearOutcome::Failure::kRead);
        if (!sink.line(number, text, status == LineReader::Status::kTooLong)) break;
        if (!sink.flush(reader.BufferEmpty())) return fail(YearOutcome::Failure::kWrite);
    }
    return result;
}

// The first month a file's rows name, where its rows can be read and the
// file read again from its start (not a pipe); else none.
std::optional<law::Date> FirstMonthOf(const YearInput& in, const YearSettings& settings) {
    if (::lseek(in.fd, 0, SEEK_CUR) < 0) return std::nullopt;
    input::PayrollReader reader(settings.employees);
    std::vector<input::Cell> cells;
    std::optional<law::Date> first;
    const auto take = [&](const std::vector<input::Cell>& row_cells) {
        input::PayrollRow row;
        law::LineReport report;
        if (reader.Row(row_cells, row, report) == input::PayrollReader::Read::kRow) first = row.line.month;
        return !first.has_value();
    };
    RowSink sink;
    sink.line = [&](std::size_t, std::string_view text, bool too_long) {
        if (too_long || input::SplitLine(text, cells).problem != input::SplitProblem::kNone) return true;
        return take(cells);
    };
    sink.row = [&](std::size_t, const std::vector<input::Cell>& row_cells) { return take(row_cells); };
    const FileRead read = ReadRows(in, settings.sheet, sink);
    if (::lseek(in.fd, 0, SEEK_SET) < 0) return std::nullopt;
    if (read.failure != YearOutcome::Failure::kNone) return std::nullopt;
    return first;
}

}  // namespace

YearOutcome RunYear(std::span<const YearInput> inputs, int out, const YearSettings& settings) {
    YearOutcome outcome;
    answers::YearRunSettings run_settings;
    run_settings.employees = settings.employees;
    const bool table = settings.csv || !settings.xlsx.empty();
    run_settings.form = settings.json ? answers::AnswerForm::kJson
                        : table       ? answers::AnswerForm::kCsv
                                      : answers::AnswerForm::kText;
    run_settings.count = settings.count;
    run_settings.bonus = settings.bonus;
    run_settings.take_home = settings.take_home;
    run_settings.name_files = inputs.size() > 1;
    run_settings.language = settings.chinese ? answers::Language::kChinese : answers::Language::kEnglish;
    answers::YearRun run(run_settings);
    std::string written;
    // An .xlsx is written once the table is whole; until then it is kept.
    std::string sheet_table;
    const auto write = [&](std::string_view text) {
        if (!settings.xlsx.empty()) {
            sheet_table += text;
            return true;
        }
        return WriteAll(out, text);
    };

    // Several files (an export a month) are read in the order of their
    // months, whatever order they are named in; a file whose month cannot
    // be told keeps its place after those that can.
    std::vector<const YearInput*> order;
    for (const YearInput& in : inputs) order.push_back(&in);
    if (inputs.size() > 1) {
        std::vector<std::pair<law::Date, const YearInput*>> dated;
        for (const YearInput& in : inputs)
            dated.emplace_back(FirstMonthOf(in, settings).value_or(law::kNoEnd), &in);
        std::stable_sort(dated.begin(), dated.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t i = 0; i < dated.size(); ++i) order[i] = dated[i].second;
    }

    const auto write_failed = [&] {
        outcome.failure = YearOutcome::Failure::kWrite;
        outcome.error_number = errno;
        outcome.failed_file = "standard output";
        return outcome;
    };
    RowSink sink;
    sink.line = [&](std::size_t number, std::string_view text, bool too_long) {
        run.Line(number, text, too_long, written);
        return settings.employees || !run.Refused();
    };
    sink.row = [&](std::size_t number, const std::vector<input::Cell>& cells) {
        run.Row(number, cells, written);
        return settings.employees || !run.Refused();
    };
    // A payroll's answers go out in blocks, or at once when the input waits
    // for them; one person's year is answered at the end.
    sink.flush = [&](bool waiting) {
        if (!settings.employees || (written.size() < kFlushThreshold && !waiting)) return true;
        if (!write(written)) return false;
        written.clear();
        return true;
    };
    for (const YearInput* in : order) {
        run.NextFile(in->name);
        const FileRead read = ReadRows(*in, settings.sheet, sink);
        if (read.failure != YearOutcome::Failure::kNone) {
            outcome.failure = read.failure;
            outcome.error_number = read.error_number;
            outcome.failed_file = read.failure == YearOutcome::Failure::kWrite ? "standard output" : in->name;
            outcome.file_problem = read.problem;
            return outcome;
        }
        if (!sink.flush(true)) return write_failed();
        if (!settings.employees && run.Refused()) break;
    }
    // A payroll's totals go out a block at a time, as its months did.
    while (!run.EndPart(written, kFlushThreshold)) {
        if (!sink.flush(true)) return write_failed();
    }
    if (settings.settle && !run.Refused()) {
        const law::SettlementInput input = law::SettlementOfYear(run.PersonTotals(), settings.payments);
        const law::Settlement settlement = law::Settle(input);
        if (settings.json) {
            // The settlement's object, without its newline, as a member.
            const std::string answer =
                answers::SettlementAnswer(input, settlement, answers::SettlementForm::kJson);
            written += "{\"settlement\":" + answer.substr(0, answer.size() - 1) + "}\n";
        } else {
            written += answers::SettlementAnswer(input, settlement, answers::SettlementForm::kText);
        }
    }
    if (!write(written)) return write_failed();
    if (!settings.xlsx.empty()) {
        // The sheet is named in the table's language, as its header is.
        std::string problem =
            WriteXlsx(settings.xlsx, sheet_table, run.CsvInChinese() ? "预扣明细" : "Withholding",
                      run.CsvFirstFigureColumn());
        if (!problem.empty()) {
            outcome.failure = YearOutcome::Failure::kFile;
            outcome.file_problem = std::move(problem);
            return outcome;
        }
    }
    outcome.rejected = run.Refused() || run.EmployeesRefused() != 0;
    outcome.problem = run.Problem();
    outcome.problem_line = run.ProblemLine();
    outcome.problem_file = run.ProblemFile();
    outcome.employees_answered = run.EmployeesAnswered();
    outcome.employees_refused = run.EmployeesRefused();
    outcome.ignored_columns = run.IgnoredColumns();
    return outcome;
}

std::string BonusAnswer(law::Date paid, const law::BonusTax& bonus, BonusForm form) {
    const law::BonusTax& b = bonus;
    const law::LawTable& table = *b.table;
    if (form == BonusForm::kTax) return law::WriteYuan(b.tax) + "\n";
    const std::size_t count = table.brackets.size();
    const law::Fen upper = table.brackets[b.bracket].upper_limit;
    const bool has_lower = b.bracket != 0;
    const law::Fen lower = has_lower ? table.brackets[b.bracket - 1].upper_limit : 0;
    if (form == BonusForm::kJson) return answers::BonusJson(paid, bonus) + "\n";
    // The twelfth is compared exactly; it is shown to the fen, cut, with
    // "..." where more digits follow.
    const law::Fen twelfth = b.taxed / 12;
    std::string quotient = law::WriteYuan(twelfth);
    if (b.taxed % 12 != 0) quotient += "...";
    std::string limits;
    if (has_lower) limits += Yuan(lower) + " < ";
    limits += "taxed amount / 12";
    if (upper != law::kOpenLimit) limits += " <= " + Yuan(upper);
    std::string out = LabelledLine("date:", law::DateText(paid));
    out += LabelledLine("table:", "monthly, in force from " + law::DateText(table.from) + " (" +
                                      std::string(table.file) + ")");
    out += LabelledLine("bonus:", law::WriteYuan(b.bonus));
    if (b.shortfall != 0)
        out += LabelledLine("shortfall:", law::WriteYuan(b.shortfall) + " (salary below the deduction " +
                                              Yuan(table.deduction) + ")");
    out += LabelledLine("taxed amount:", law::WriteYuan(b.taxed));
    out += LabelledLine("a twelfth:", quotient);
    out += LabelledLine("bracket:",
                        std::to_string(b.bracket + 1) + " of " + std::to_string(count) + ", " + limits);
    out += LabelledLine("rate:", std::to_string(b.rate_percent) + "%");
    out += LabelledLine("quick deduction:", law::WriteYuan(b.quick_deduction));
    out += LabelledLine(
        "tax:", law::WriteYuan(b.tax) + " (taxed amount x rate - quick deduction, half up to the fen)");
    out += LabelledLine("after-tax bonus:", law::WriteYuan(b.bonus - b.tax));
    return out;
}

namespace {

constexpr std::string_view kAmountClass = "EAmount";
constexpr std::string_view kRangeClass = "ERangeError";

std::optional<law::Fen> ReadField(std::string_view name, std::string_view text, LawMonthCase& failed) {
    const law::AmountRead read = law::ReadYuan(text);
    if (read.problem == law::AmountProblem::kNone) return read.fen;
    failed.failure_class = kAmountClass;
    failed.message = std::string(name) + " " + answers::AmountProblemMessage(read.problem, text);
    return std::nullopt;
}

std::string BracketLimits(const law::LawTable& table, std::size_t bracket) {
    if (table.brackets.size() == 1) return "any taxable";
    std::string limits;
    if (bracket != 0) limits += Yuan(table.brackets[bracket - 1].upper_limit) + " < ";
    limits += "taxable";
    if (table.brackets[bracket].upper_limit != law::kOpenLimit) {
        limits += " <= " + Yuan(table.brackets[bracket].upper_limit);
    }
    return limits;
}

}  // namespace

std::string PaymentAnswer(law::Date paid, const law::PaymentTax& p, MonthForm form) {
    if (form == MonthForm::kResult) return law::WriteYuan(p.tax) + "\n";
    const bool resident = p.residence == law::Residence::kResident;
    if (form == MonthForm::kJson) return answers::PaymentJson(paid, p) + "\n";
    const law::PaymentRule& rule = *p.rule;
    // With the payer's earlier payments of the month, the month's sum is
    // the one payment taxed.
    const law::Fen taxed = p.earlier + p.payment;
    const std::string what = p.earlier != 0 ? "the month's payments" : "the payment";
    std::string expenses = law::WriteYuan(p.expenses);
    if (resident) {
        expenses +=
            taxed <= rule.expense_threshold
                ? " (at most " + Yuan(rule.expense_threshold) + ": a fixed " + Yuan(rule.fixed_expense) + ")"
                : " (above " + Yuan(rule.expense_threshold) + ": " + std::to_string(rule.expense_percent) +
                      "% of " + what + ")";
    } else {
        expenses += " (a non-resident: " + std::to_string(100 - rule.non_resident_counted_percent) + "% of " +
                    what + ")";
    }
    std::string taxable = law::WriteYuan(p.taxable);
    if (p.kind->counted_percent != 100) {
        // Rounded once: from the payment itself where the expense is a share.
        const bool share = !resident || taxed > rule.expense_threshold;
        const int kept = resident ? 100 - rule.expense_percent : rule.non_resident_counted_percent;
        taxable += share ? " (" + std::string(p.earlier != 0 ? "month's payments" : "payment") + " x " +
                               std::to_string(kept) + "% x " + std::to_string(p.kind->counted_percent) +
                               "%, half up to the fen once)"
                         : " ((payment - expenses) x " + std::to_string(p.kind->counted_percent) + "%)";
    }
    std::string out = LabelledLine("date:", law::DateText(paid));
    out += LabelledLine("kind:", std::string(p.kind->kind) + " (" + std::string(p.kind->label) + "), " +
                                     (resident ? "resident" : "non-resident"));
    out += LabelledLine("payment:", law::WriteYuan(p.payment));
    if (p.earlier != 0) {
        out += LabelledLine("earlier:",
                            law::WriteYuan(p.earlier) + " (the payer's, of the kind, earlier in the month)");
        out += LabelledLine("month's payments:",
                            law::WriteYuan(taxed) + " (one payment: the figures below are its)");
    }
    out += LabelledLine("expenses:", expenses);
    out += LabelledLine("taxable:", taxable);
    out +=
        LabelledLine("table:", resident ? "the kind's withholding rates (" + std::string(p.table->file) + ")"
                                        : "monthly, in force from " + law::DateText(p.table->from) + " (" +
                                              std::string(p.table->file) + ")");
    out += LabelledLine("bracket:", std::to_string(p.bracket + 1) + " of " +
                                        std::to_string(p.table->brackets.size()) + ", " +
                                        BracketLimits(*p.table, p.bracket));
    out += LabelledLine("rate:", std::to_string(p.rate_percent) + "%");
    out += LabelledLine("quick deduction:", law::WriteYuan(p.quick_deduction));
    if (p.earlier != 0) {
        out += LabelledLine("month's tax:", law::WriteYuan(p.month_tax) +
                                                " (taxable x rate - quick deduction, half up to the fen)");
        out +=
            LabelledLine("withheld earlier:", law::WriteYuan(p.earlier_tax) + " (the earlier payments' tax)");
        out += LabelledLine("tax:", law::WriteYuan(p.tax) + " (month's tax - withheld earlier)");
    } else {
        out += LabelledLine(
            "tax:", law::WriteYuan(p.tax) + " (taxable x rate - quick deduction, half up to the fen)");
    }
    out += LabelledLine("after tax:", law::WriteYuan(p.payment - p.tax));
    return out;
}

std::string LumpSumAnswer(law::Date paid, const law::LumpSumTax& t, MonthForm form) {
    if (form == MonthForm::kResult) return law::WriteYuan(t.tax) + "\n";
    const bool spread = t.rule->kind == "early_retirement";
    if (form == MonthForm::kJson) return answers::LumpSumJson(paid, t) + "\n";
    std::string out = LabelledLine("date:", law::DateText(paid));
    out += LabelledLine("kind:", std::string(t.rule->kind));
    out += LabelledLine("amount:", law::WriteYuan(t.amount));
    if (t.rule->kind == "severance") out += LabelledLine("exempt:", law::WriteYuan(t.exempt));
    if (spread) {
        out += LabelledLine("years:", std::to_string(t.years));
        out += LabelledLine("taxable:", law::WriteYuan(t.taxable) +
                                            " (amount - years x the year's basic deduction " +
                                            Yuan(t.table->deduction * 12) + ")");
    } else {
        out += LabelledLine("taxable:", law::WriteYuan(t.taxable));
    }
    out += LabelledLine("table:", "annual, in force from " + law::DateText(t.table->from) + " (" +
                                      std::string(t.table->file) + ")");
    out += LabelledLine(
        "bracket:", std::to_string(t.bracket + 1) + " of " + std::to_string(t.table->brackets.size()) + ", " +
                        BracketLimits(*t.table, t.bracket) + (spread ? " (a year's share)" : ""));
    out += LabelledLine("rate:", std::to_string(t.rate_percent) + "%");
    out += LabelledLine("quick deduction:", law::WriteYuan(t.quick_deduction) + (spread ? " a year" : ""));
    out +=
        LabelledLine("tax:", law::WriteYuan(t.tax) +
                                 (spread ? " (taxable x rate - years x quick deduction, half up to the fen)"
                                         : " (taxable x rate - quick deduction, half up to the fen)"));
    out += LabelledLine("after tax:", law::WriteYuan(t.amount - t.tax));
    return out;
}

std::string IncomeAnswer(law::Date paid, const law::IncomeTax& income, MonthForm form) {
    const law::IncomeTax& t = income;
    if (form == MonthForm::kResult) return law::WriteYuan(t.tax) + "\n";
    if (form == MonthForm::kJson) return answers::IncomeJson(paid, t) + "\n";
    const std::string_view kind = t.kind->kind;
    std::string out = LabelledLine("date:", law::DateText(paid));
    out += LabelledLine("kind:", std::string(kind) + " (" + std::string(t.kind->label) + ")");
    out += LabelledLine("amount:", law::WriteYuan(t.amount));
    std::string taxable = law::WriteYuan(t.taxable);
    if (kind == "rent") {
        const law::RentExpenses& rule = t.rule->rent;
        out += LabelledLine("taxes:", law::WriteYuan(t.taxes));
        out += LabelledLine("repairs:", law::WriteYuan(t.repairs) + " (at most " + Yuan(rule.repairs_cap) +
                                            " a month count)");
        out += LabelledLine("left:", law::WriteYuan(t.left) + " (amount - taxes - repairs)");
        out += LabelledLine("expenses:", law::WriteYuan(t.expenses) +
                                             (t.left <= rule.expense_threshold
                                                  ? " (at most " + Yuan(rule.expense_threshold) +
                                                        " left: a fixed " + Yuan(rule.fixed_expense) + ")"
                                                  : " (above " + Yuan(rule.expense_threshold) + " left: " +
                                                        std::to_string(rule.expense_percent) + "% of it)"));
        taxable += " (left - expenses)";
    } else if (kind == "transfer") {
        out += LabelledLine("cost:", law::WriteYuan(t.cost));
        taxable += " (amount - cost, not below zero)";
    } else if (t.listed != nullptr) {
        // The holding period the days fall in, bounded by the one before it.
        const law::HoldingShare& share = *t.holding;
        const long long above = &share == t.listed->holding.data() ? 0 : (&share - 1)->held_days_at_most;
        const std::string period = share.held_days_at_most < 0
                                       ? "more than " + std::to_string(above) + " days"
                                       : (above == 0 ? "" : "more than " + std::to_string(above) + ", ") +
                                             "at most " + std::to_string(share.held_days_at_most) + " days";
        out += LabelledLine("held:", std::to_string(t.held_days) + " days, listed shares (" + period + ": " +
                                         std::to_string(t.counted_percent) + "% counted, from " +
                                         law::DateText(t.listed->from) + ")");
        taxable += " (amount x " + std::to_string(t.counted_percent) + "%, half up to the fen)";
    } else {
        taxable += " (the whole amount)";
    }
    out += LabelledLine("taxable:", taxable);
    out += LabelledLine(
        "rate:", std::to_string(t.rate_percent) + "%" +
                     (t.home != nullptr ? " (a home's rent, from " + law::DateText(t.home->from) + ")" : ""));
    out += LabelledLine("tax:", law::WriteYuan(t.tax) + " (taxable x rate, half up to the fen)");
    out += LabelledLine("after tax:", law::WriteYuan(t.amount - t.tax));
    return out;
}

std::string BusinessAnswer(const law::BusinessTax& business, MonthForm form) {
    const law::BusinessTax& t = business;
    if (form == MonthForm::kResult) return law::WriteYuan(t.payable) + "\n";
    if (form == MonthForm::kJson) return answers::BusinessJson(t) + "\n";
    std::string out = LabelledLine("year:", std::to_string(t.year));
    out += LabelledLine("taxable:", law::WriteYuan(t.taxable));
    out += LabelledLine("table:", "business income, in force from " + law::DateText(t.table->from) + " (" +
                                      std::string(t.table->file) + ")");
    out += LabelledLine("bracket:", std::to_string(t.bracket + 1) + " of " +
                                        std::to_string(t.table->brackets.size()) + ", " +
                                        BracketLimits(*t.table, t.bracket));
    out += LabelledLine("rate:", std::to_string(t.rate_percent) + "%");
    out += LabelledLine("quick deduction:", law::WriteYuan(t.quick_deduction));
    out += LabelledLine("tax:",
                        law::WriteYuan(t.tax) + " (taxable x rate - quick deduction, half up to the fen)");
    if (t.other_reduction != 0) out += LabelledLine("other reductions:", law::WriteYuan(t.other_reduction));
    if (t.halving != nullptr) {
        out += LabelledLine("halved part:", law::WriteYuan(t.within_limit) + " (taxable, at most " +
                                                Yuan(t.halving->limit) + "), its tax " +
                                                law::WriteYuan(t.tax_within_limit));
        out += LabelledLine(
            "reduction:",
            law::WriteYuan(t.reduction) +
                (t.other_reduction != 0 ? " ((its tax - other reductions x halved part / taxable) x "
                                        : " (its tax x ") +
                std::to_string(t.halving->percent) + "%, half up to the fen: an individual business, " +
                law::DateText(t.halving->from) + " to " + law::DateText(t.halving->to) + ")");
    } else {
        out += LabelledLine("reduction:", t.individual_business
                                              ? "0.00 (no halving for individual businesses in " +
                                                    std::to_string(t.year) + ")"
                                              : "0.00 (not an individual business)");
    }
    out += LabelledLine("payable:", law::WriteYuan(t.payable) + (t.other_reduction != 0
                                                                     ? " (tax - other reductions - reduction)"
                                                                     : " (tax - reduction)"));
    return out;
}

LawMonthCase WorkOutLawMonth(std::string_view first, std::optional<std::string_view> base,
                             const LawMonthSettings& settings) {
    LawMonthCase result;
    const auto amount = ReadField(settings.gross ? "NET" : "SALARY", first, result);
    if (!amount) return result;
    law::Fen deduction = settings.table->deduction;
    if (base) {
        const auto typed = ReadField("BASE", *base, result);
        if (!typed) return result;
        deduction = *typed;
    }
    if (!settings.gross) {
        result.month = law::TaxMonth(*settings.table, *amount, deduction);
        return result;
    }
    const auto salary = law::GrossForNet(*settings.table, *amount, deduction);
    if (!salary) {
        result.failure_class = kRangeClass;
        result.message = answers::BeyondPayMessage(first);
        return result;
    }
    result.month = law::TaxMonth(*settings.table, *salary, deduction);
    return result;
}

std::string LawMonthAnswer(const law::MonthlyTax& m, const LawMonthSettings& settings, MonthForm form) {
    const law::LawTable& table = *settings.table;
    if (form == MonthForm::kResult) return law::WriteYuan(settings.gross ? m.salary : m.tax) + "\n";
    if (form == MonthForm::kJson) return answers::MonthJson(settings.on, table, m) + "\n";
    std::string out = LabelledLine("date:", law::DateText(settings.on));
    out += OnDateNote(settings.on, table);
    out += LabelledLine("salary:", law::WriteYuan(m.salary));
    out += LabelledLine("deduction:", law::WriteYuan(m.deduction));
    out += LabelledLine("taxable:", law::WriteYuan(m.taxable) + " (salary - deduction, not below zero)");
    out += LabelledLine("bracket:", std::to_string(m.bracket + 1) + " of " +
                                        std::to_string(table.brackets.size()) + ", " +
                                        BracketLimits(table, m.bracket));
    out += LabelledLine("rate:", std::to_string(m.rate_percent) + "%");
    out += LabelledLine("quick deduction:", law::WriteYuan(m.quick_deduction));
    out += LabelledLine("tax:",
                        law::WriteYuan(m.tax) + " (taxable x rate - quick deduction, half up to the fen)");
    out += LabelledLine("after-tax pay:", law::WriteYuan(m.after_tax));
    return out;
}

BatchOutcome RunLawBatch(int in, int out, const LawMonthSettings& settings) {
    const auto refuse = [&settings](std::string_view failure_class, std::string_view message,
                                    std::string& written) {
        if (settings.json) {
            AppendJsonError(failure_class, message, written);
        } else {
            written += "ERR\t";
            written += failure_class;
            written += '\t';
            AppendEscaped(message, written);
        }
        written += '\n';
        return false;
    };
    return AnswerLines(
        in, out, kMaxBatchLineLength, [&](std::string_view line, bool too_long, std::string& written) {
            if (too_long) {
                return refuse(kLineTooLongClass,
                              "the line is longer than " + std::to_string(kMaxBatchLineLength) + " bytes",
                              written);
            }
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            const std::size_t tab = line.find('\t');
            const std::optional<std::string_view> base =
                tab == std::string_view::npos ? std::nullopt : std::optional(line.substr(tab + 1));
            const LawMonthCase c = WorkOutLawMonth(line.substr(0, tab), base, settings);
            if (!c.month) return refuse(c.failure_class, c.message, written);
            if (settings.json) {
                written += LawMonthAnswer(*c.month, settings, MonthForm::kJson);
            } else {
                written += "OK\t" + law::WriteYuan(settings.gross ? c.month->salary : c.month->tax);
                if (settings.bracket) written += "\t" + std::to_string(c.month->bracket + 1);
                written += '\n';
            }
            return true;
        });
}

}  // namespace cli
