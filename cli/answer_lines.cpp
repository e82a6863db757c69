#include "cli/answer_lines.h"

#include <cerrno>

#include "cli/explain.h"
#include "cli/io.h"
#include "engine/engine.h"
#include "engine/request.h"

namespace cli {
namespace {
// Answers are written in blocks of about this size.
constexpr std::size_t kFlushThreshold = 1 << 16;
}  // namespace

BatchOutcome RunAnswers(int in, int out) {
    BatchOutcome outcome;
    LineReader reader(in, engine::kMaxRequestBytes);
    std::string written;
    const auto fail = [&](BatchOutcome::Failure failure) {
        outcome.failure = failure;
        outcome.error_number = errno;
        return outcome;
    };
    for (;;) {
        std::string_view line;
        const LineReader::Status status = reader.Next(line);
        if (status == LineReader::Status::kEnd) break;
        if (status == LineReader::Status::kError) return fail(BatchOutcome::Failure::kRead);
        if (status == LineReader::Status::kTooLong) {
            outcome.rejected = true;
            AppendJsonError(
                kLineTooLongClass,
                "the request is longer than " + std::to_string(engine::kMaxRequestBytes) + " bytes", written);
            written += '\n';
        } else {
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
            if (!engine::Answer(line, written)) outcome.rejected = true;
            written += '\n';
        }
        // Answered as they come: a program that writes a request and waits
        // for its answer gets it before writing the next.
        if (written.size() >= kFlushThreshold || reader.BufferEmpty()) {
            if (!WriteAll(out, written)) return fail(BatchOutcome::Failure::kWrite);
            written.clear();
        }
    }
    if (!WriteAll(out, written)) return fail(BatchOutcome::Failure::kWrite);
    return outcome;
}

}  // namespace cli
