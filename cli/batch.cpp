#include "cli/batch.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "calc/gross.h"
#include "calc/number_text.h"
#include "calc/tax.h"
#include "cli/explain.h"
#include "cli/io.h"

namespace cli {
namespace {

constexpr std::size_t kChunkSize = 1 << 16;
static_assert(calc::TaxSchedule.size() <= 9, "the bracket column is one digit");
// Answers are collected and written in blocks of about this size, or sooner
// when the input has nothing more waiting.
constexpr std::size_t kFlushThreshold = 1 << 16;

// Whether a read of fd would return at once. A regular file always would; a
// pipe or terminal only when its writer has sent more.
bool InputWaiting(int fd) {
    pollfd p{fd, POLLIN, 0};
    for (;;) {
        const int ready = ::poll(&p, 1, 0);
        if (ready >= 0) return ready > 0;
        if (errno != EINTR) return false;
    }
}

template <std::size_t N>
ssize_t ReadSome(int fd, char (&buffer)[N]) {
    for (;;) {
        const ssize_t got = ::read(fd, buffer, N);
        if (got >= 0 || errno != EINTR) return got;
    }
}

constexpr char kHexDigits[] = "0123456789abcdef";

}  // namespace

void AppendEscaped(std::string_view text, std::string& out) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F && c != '\\') {
            out += c;
            continue;
        }
        out += '\\';
        switch (c) {
            case '\\':
                out += '\\';
                break;
            case '\t':
                out += 't';
                break;
            case '\r':
                out += 'r';
                break;
            case '\n':
                out += 'n';
                break;
            default:
                out += 'x';
                out += kHexDigits[byte >> 4];
                out += kHexDigits[byte & 0xF];
        }
    }
}

CaseResult WorkOutCase(std::string_view first, std::string_view base, unsigned flags) {
    if ((flags & kBatchGross) == 0) return {calc::TryWorkOutTax(first, base), std::nullopt};
    calc::GrossOutcome gross = calc::TryGrossForNet(first, base);
    return {{gross.failure, gross.working}, std::move(gross.salary_text)};
}

bool AnswerCase(std::string_view line, unsigned flags, std::string& out) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    std::string_view salary = line;
    std::string_view base = kDefaultBase;
    if (const std::size_t tab = line.find('\t'); tab != std::string_view::npos) {
        salary = line.substr(0, tab);
        base = line.substr(tab + 1);
    }

    const auto [outcome, salary_found] = WorkOutCase(salary, base, flags);
    const bool accepted = outcome.failure == calc::TaxFailure::kNone;
    if ((flags & kBatchJson) != 0) {
        if (accepted) {
            out += ExplainTaxJson(outcome.working, salary_found);
        } else {
            out += ErrorJson(calc::TaxFailureClassName(outcome.failure),
                             calc::TaxFailureMessage(outcome.failure, salary, base));
        }
    } else if (accepted) {
        out += "OK\t";
        if (salary_found) {
            out += *salary_found;
        } else {
            char number[calc::kMaxGeneralNumberLength];
            out.append(number, calc::WriteGeneralNumber(outcome.working.tax, number));
        }
        if ((flags & kBatchBracket) != 0) {
            out += '\t';
            out += static_cast<char>('1' + outcome.working.bracket);
        }
    } else {
        out += "ERR\t";
        out += calc::TaxFailureClassName(outcome.failure);
        out += '\t';
        AppendEscaped(calc::TaxFailureMessage(outcome.failure, salary, base), out);
    }
    out += '\n';
    return accepted;
}

BatchOutcome RunBatch(int in, int out, unsigned flags) {
    BatchOutcome outcome;
    const auto fail = [&outcome](BatchOutcome::Failure failure) {
        outcome.failure = failure;
        outcome.error_number = errno;
        return outcome;
    };
    // A buffer of known size, so that the fortified read checks its length.
    char chunk[kChunkSize];
    std::string pending;  // a line that continues into the next chunk
    std::string answers;
    answers.reserve(kFlushThreshold + 256);
    const auto answer = [&](std::string_view line) {
        if (!AnswerCase(line, flags, answers)) outcome.rejected = true;
    };

    for (;;) {
        // Whoever sent the lines answered so far may be waiting for them.
        if (!answers.empty() && !InputWaiting(in)) {
            if (!WriteAll(out, answers)) return fail(BatchOutcome::Failure::kWrite);
            answers.clear();
        }
        const ssize_t got = ReadSome(in, chunk);
        if (got < 0) return fail(BatchOutcome::Failure::kRead);
        if (got == 0) break;

        const char* p = chunk;
        const char* const end = p + got;
        while (p != end) {
            const auto* newline =
                static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
            if (newline == nullptr) {
                pending.append(p, end);
                break;
            }
            if (pending.empty()) {
                answer(std::string_view(p, static_cast<std::size_t>(newline - p)));
            } else {
                pending.append(p, newline);
                answer(pending);
                pending.clear();
            }
            p = newline + 1;
            if (answers.size() >= kFlushThreshold) {
                if (!WriteAll(out, answers)) return fail(BatchOutcome::Failure::kWrite);
                answers.clear();
            }
        }
        // A very long line may have grown the carry; give the memory back.
        if (pending.empty() && pending.capacity() > kChunkSize) pending.shrink_to_fit();
    }
    // A last line without its newline is still a case.
    if (!pending.empty()) answer(pending);
    if (!WriteAll(out, answers)) return fail(BatchOutcome::Failure::kWrite);
    return outcome;
}

}  // namespace cli
