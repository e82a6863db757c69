#include "cli/batch.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "calc/number_text.h"
#include "calc/tax.h"

namespace cli {
namespace {

constexpr std::size_t kChunkSize = 1 << 16;
static_assert(calc::TaxSchedule.size() <= 9, "the bracket column is one digit");
// Answers are collected and written in blocks of about this size.
constexpr std::size_t kFlushThreshold = 1 << 16;

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

ssize_t ReadSome(int fd, char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t got = ::read(fd, buffer, size);
        if (got >= 0 || errno != EINTR) return got;
    }
}

}  // namespace

void AnswerCase(std::string_view line, BatchColumns columns, std::string& out) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    std::string_view salary = line;
    std::string_view base = kDefaultBase;
    if (const std::size_t tab = line.find('\t'); tab != std::string_view::npos) {
        salary = line.substr(0, tab);
        base = line.substr(tab + 1);
    }

    const calc::TaxOutcome outcome = calc::EvaluateTax(salary, base);
    if (outcome.failure == calc::TaxFailure::kNone) {
        char number[calc::kMaxGeneralNumberLength];
        out += "OK\t";
        out.append(number, calc::WriteGeneralNumber(outcome.working.tax, number));
        if (columns == BatchColumns::kResultAndBracket) {
            out += '\t';
            out += static_cast<char>('1' + outcome.working.bracket);
        }
    } else {
        out += "ERR\t";
        out += calc::TaxFailureClassName(outcome.failure);
        out += '\t';
        out += calc::TaxFailureMessage(outcome.failure, salary, base);
    }
    out += '\n';
}

bool RunBatch(int in, int out, BatchColumns columns) {
    std::vector<char> chunk(kChunkSize);
    std::string pending;  // a line that continues into the next chunk
    std::string answers;
    answers.reserve(kFlushThreshold + 256);

    for (;;) {
        const ssize_t got = ReadSome(in, chunk.data(), chunk.size());
        if (got < 0) return false;
        if (got == 0) break;

        const char* p = chunk.data();
        const char* const end = p + got;
        while (p != end) {
            const auto* newline =
                static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
            if (newline == nullptr) {
                pending.append(p, end);
                break;
            }
            if (pending.empty()) {
                AnswerCase(std::string_view(p, static_cast<std::size_t>(newline - p)), columns, answers);
            } else {
                pending.append(p, newline);
                AnswerCase(pending, columns, answers);
                pending.clear();
            }
            p = newline + 1;
            if (answers.size() >= kFlushThreshold) {
                if (!WriteAll(out, answers)) return false;
                answers.clear();
            }
        }
        // A very long line may have grown the carry; give the memory back.
        if (pending.empty() && pending.capacity() > kChunkSize) pending.shrink_to_fit();
    }
    // A last line without its newline is still a case.
    if (!pending.empty()) AnswerCase(pending, columns, answers);
    return WriteAll(out, answers);
}

}  // namespace cli
