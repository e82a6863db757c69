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
#include "messages/failure_messages.h"

namespace cli {

bool InputWaiting(int fd) {
#if defined(__EMSCRIPTEN__)
    // Under node the streams cannot be polled: answers are flushed before
    // every read instead.
    (void)fd;
    return false;
#else
    pollfd p{fd, POLLIN, 0};
    for (;;) {
        const int ready = ::poll(&p, 1, 0);
        if (ready >= 0) return ready > 0;
        if (errno != EINTR) return false;
    }
#endif
}

CaseResult TaxCase(std::string_view salary, std::string_view base, const CaseSettings& settings) {
    return {calc::WorkOutTax(salary, base, settings.format, settings.schedule), std::nullopt};
}

CaseResult GrossCase(std::string_view net, std::string_view base, const CaseSettings& settings) {
    const calc::GrossOutcome gross = calc::GrossForNet(net, base, settings.format, settings.schedule);
    if (gross.failure) return {{gross.failure, {}}, std::nullopt};
    return {{{}, gross.working}, calc::FoundSalaryText(gross, settings.OutputFormat())};
}

CaseAnswerer::CaseAnswerer(const CaseSettings& settings)
    : settings_(settings), explainer_(settings.schedule, settings.OutputFormat()) {}

bool CaseAnswerer::Answer(std::string_view line, std::string& out) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    std::string_view salary = line;
    std::string_view base = settings_.default_base;
    if (const std::size_t tab = line.find('\t'); tab != std::string_view::npos) {
        salary = line.substr(0, tab);
        base = line.substr(tab + 1);
    }

    const auto [outcome, salary_found] = WorkOutCase(salary, base, settings_);
    const bool accepted = !outcome.failure;
    if (settings_.json) {
        if (accepted) {
            explainer_.Explain(outcome.working, salary_found, explanation_);
            AppendJsonExplanation(explanation_, out);
        } else {
            AppendJsonError(messages::FailureClassName(outcome.failure.failure),
                            messages::FailureMessage(outcome.failure), out);
        }
    } else if (accepted) {
        out += "OK\t";
        if (salary_found) {
            out += *salary_found;
        } else {
            char number[calc::kMaxGeneralNumberLength];
            out.append(number, calc::WriteGeneralNumber(outcome.working.tax, settings_.format, number));
        }
        if (settings_.bracket) {
            out += '\t';
            out += std::to_string(outcome.working.bracket + 1);
        }
    } else {
        out += "ERR\t";
        out += messages::FailureClassName(outcome.failure.failure);
        out += '\t';
        AppendEscaped(messages::FailureMessage(outcome.failure), out);
    }
    out += '\n';
    return accepted;
}

bool CaseAnswerer::AnswerTooLong(std::string& out) {
    const std::string message = "the line is longer than " + std::to_string(kMaxBatchLineLength) +
                                " bytes; the rest of it was skipped";
    if (settings_.json) {
        AppendJsonError(kLineTooLongClass, message, out);
    } else {
        out += "ERR\t";
        out += kLineTooLongClass;
        out += '\t';
        out += message;
    }
    out += '\n';
    return false;
}

BatchOutcome RunBatch(int in, int out, const CaseSettings& settings) {
    CaseAnswerer answerer(settings);
    return AnswerLines(in, out, kMaxBatchLineLength,
                       [&answerer](std::string_view line, bool too_long, std::string& answers) {
                           return too_long ? answerer.AnswerTooLong(answers) : answerer.Answer(line, answers);
                       });
}

}  // namespace cli
