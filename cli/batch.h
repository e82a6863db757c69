#pragma once
// taxcalc's batch mode: one case per input line, one answer per output line.
//
// Input, one case a line (a trailing CR is dropped):
//   SALARY<TAB>BASE     or     SALARY            (the base is then "1000")
// Output, exactly one line per input line:
//   OK<TAB>RESULT
//   ERR<TAB>CLASS<TAB>MESSAGE
// CLASS is the exception class (EConvertError, EOverflow) and MESSAGE its
// message as the window would show it, without the full stop the error box
// adds; MESSAGE is the rest of the line. So that an answer is always one line
// of text, the control bytes a message echoes from its input are written as
// escapes: "\t", "\r", "\n", "\xHH" for the others (lower-case hex), and a
// backslash as "\\". Other bytes, UTF-8 included, are echoed as they are.
// Scripts rely on this format.
// Asked for, an OK line carries the bracket (1 for the first) as a third
// column:
//   OK<TAB>RESULT<TAB>BRACKET
// For gross from net, each line is NET<TAB>BASE (or NET) and RESULT is the
// salary found. In JSON Lines, each answer is the JSON object of
// ExplainTaxJson, or {"error":{"class":CLASS,"message":MESSAGE}}.
//
// A line longer than kMaxBatchLineLength bytes is answered with
//   ERR<TAB>ELineTooLong<TAB>the line is longer than 1048576 bytes; ...
// and the rest of it is skipped without being kept, so that memory does not
// grow with the input, whatever it holds.
//
// Answers reach the output as soon as no more input is waiting, so a program
// that writes one line and waits for its answer gets it at once, while a file
// streams in large blocks.

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>

#include "calc/number_format.h"
#include "calc/tax.h"
#include "cli/explain.h"
#include "cli/io.h"
#include "messages/escape.h"

namespace cli {

inline constexpr std::string_view kDefaultBase = "1000";
inline constexpr std::size_t kMaxBatchLineLength = 1 << 20;
inline constexpr std::string_view kLineTooLongClass = "ELineTooLong";

// How cases are read and worked out: the separator of the input texts (and
// of plain answers; JSON always has the point), the schedule, and what an
// answer carries besides the result.
struct CaseSettings {
    calc::NumberFormat format;
    calc::TaxScheduleView schedule = calc::TaxSchedule;
    bool bracket = false;  // the bracket as a third column of OK lines
    bool gross = false;    // lines give net pay and base; answers are salaries
    bool json = false;     // one JSON object per answer instead of OK and ERR lines
    // The base of a case that gives none: the window's, or the deduction of
    // the table in force on a date.
    std::string_view default_base = kDefaultBase;

    calc::NumberFormat OutputFormat() const noexcept { return json ? calc::kMachineFormat : format; }
};

struct BatchOutcome {
    enum class Failure { kNone, kRead, kWrite };
    Failure failure = Failure::kNone;
    int error_number = 0;   // errno of the failed read or write
    bool rejected = false;  // some line was answered with ERR
};

// Reads cases from the file descriptor `in` to its end and writes the answers
// to `out`. Memory use does not grow with the number of lines. Stops at the
// first failed read or write.
BatchOutcome RunBatch(int in, int out, const CaseSettings& settings);

// Answers are collected and written in blocks of about this size, or sooner
// when the input has nothing more waiting.
inline constexpr std::size_t kFlushThreshold = 1 << 16;

// Whether a read of fd would return at once. A regular file always would; a
// pipe or terminal only when its writer has sent more.
bool InputWaiting(int fd);

// The loop of every line-by-line mode: reads lines of at most max_length
// bytes from in to its end, has answer(line, too_long, answers) append each
// one's answer (too_long: only the beginning of a longer line) and say
// whether it was accepted, and writes the answers to out in blocks, and at
// once whenever the writer of the input waits for them. Stops at the first
// failed read or write.
template <typename Answer>
BatchOutcome AnswerLines(int in, int out, std::size_t max_length, Answer&& answer) {
    BatchOutcome outcome;
    const auto fail = [&outcome](BatchOutcome::Failure failure) {
        outcome.failure = failure;
        outcome.error_number = errno;
        return outcome;
    };
    LineReader lines(in, max_length);
    std::string answers;
    answers.reserve(kFlushThreshold + 256);
    for (;;) {
        // Whoever sent the lines answered so far may be waiting for them.
        if (!answers.empty() && lines.BufferEmpty() && !InputWaiting(in)) {
            if (!WriteAll(out, answers)) return fail(BatchOutcome::Failure::kWrite);
            answers.clear();
        }
        std::string_view line;
        const LineReader::Status status = lines.Next(line);
        if (status == LineReader::Status::kEnd) break;
        if (status == LineReader::Status::kError) return fail(BatchOutcome::Failure::kRead);
        if (!answer(line, status == LineReader::Status::kTooLong, answers)) outcome.rejected = true;
        if (answers.size() >= kFlushThreshold) {
            if (!WriteAll(out, answers)) return fail(BatchOutcome::Failure::kWrite);
            answers.clear();
        }
    }
    if (!WriteAll(out, answers)) return fail(BatchOutcome::Failure::kWrite);
    return outcome;
}

// One case: the tax of a salary (TaxCase), or the salary for a net pay
// (GrossCase: its text in the output format, beside the calculation for
// it); WorkOutCase picks by settings.gross. Failures are reported with the
// first text standing for the salary.
struct CaseResult {
    calc::TaxOutcome outcome;
    std::optional<std::string> salary_found;
};
CaseResult TaxCase(std::string_view salary, std::string_view base, const CaseSettings& settings);
CaseResult GrossCase(std::string_view net, std::string_view base, const CaseSettings& settings);
inline CaseResult WorkOutCase(std::string_view first, std::string_view base, const CaseSettings& settings) {
    return settings.gross ? GrossCase(first, base, settings) : TaxCase(first, base, settings);
}

// Answers cases one line at a time; keeps what it can between lines.
class CaseAnswerer {
public:
    explicit CaseAnswerer(const CaseSettings& settings);

    // The answer line for one input line (without its newline), appended to
    // out. Returns whether the case was accepted (an OK line).
    bool Answer(std::string_view line, std::string& out);
    // The answer to a line longer than kMaxBatchLineLength; always refused.
    bool AnswerTooLong(std::string& out);

private:
    CaseSettings settings_;
    Explainer explainer_;
    Explanation explanation_;
};

// Appends text with the control bytes and the backslash escaped as above
// (messages/escape.h).
using messages::AppendEscaped;

}  // namespace cli
