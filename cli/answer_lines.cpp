#include "cli/answer_lines.h"

#include "cli/explain.h"
#include "engine/engine.h"
#include "engine/request.h"

namespace cli {

BatchOutcome RunAnswers(int in, int out) {
    return AnswerLines(
        in, out, engine::kMaxRequestBytes, [](std::string_view line, bool too_long, std::string& written) {
            if (too_long) {
                AppendJsonError(
                    kLineTooLongClass,
                    "the request is longer than " + std::to_string(engine::kMaxRequestBytes) + " bytes",
                    written);
                written += '\n';
                return false;
            }
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            if (line.find_first_not_of(" \t") == std::string_view::npos)
                return true;  // a blank line: no request
            const bool answered = engine::Answer(line, written);
            written += '\n';
            return answered;
        });
}

}  // namespace cli
