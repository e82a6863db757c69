// The schedule file reader: any bytes either make a usable schedule or a
// message naming the file; a usable schedule then computes, explains and
// lists itself with finite figures (every figure of an explanation from the
// most negative to the largest salary), and prints a file that reads back (where
// its limits and rates have no more digits than the 15 it prints).
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "calc/gross.h"
#include "calc/tax.h"
#include "cli/explain.h"
#include "cli/schedule_file.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string_view contents(reinterpret_cast<const char*>(data), size);
    cli::ScheduleFile file;
    const std::string problem = cli::ReadScheduleText("fuzz.json", contents, file);
    if (!problem.empty()) {
        // Bytes from the file (a key it names) are escaped where the message is shown.
        Check(problem.rfind("fuzz.json: ", 0) == 0);
        return 0;
    }
    const calc::TaxScheduleView schedule = file.View();
    Check(schedule.size() >= 1);
    // Printed, it reads back; only where a limit or rate has more digits
    // than the 15 printed can a base amount printed from the exact one
    // disagree with the one worked out from the printed figures.
    cli::ScheduleFile again;
    const std::string reread = cli::ReadScheduleText("again.json", cli::ScheduleJson(schedule), again);
    Check(reread.empty() || reread.find("\"base_amount\" must be the tax") != std::string::npos);
    Check(!reread.empty() || again.brackets.size() == file.brackets.size());

    const cli::Explainer explainer(schedule, calc::kMachineFormat);
    cli::Explanation explanation;
    for (const char* salary :
         {"-1.7e308", "-1e6", "0", "1500", "123456.78", "1e300", "1.7976931348623157e308"}) {
        const calc::TaxOutcome outcome = calc::WorkOutTax(salary, "1000", calc::kMachineFormat, schedule);
        Check(!outcome.failure && outcome.working.schedule.size() == schedule.size());
        // Every figure shown is finite: no infinity, no wrapped exponent.
        Check(std::isfinite(outcome.working.tax));
        explainer.Explain(outcome.working, std::nullopt, explanation);
        for (std::size_t figure = 0; figure < cli::kFigureCount; ++figure) {
            if (!explanation.present[figure]) continue;
            const std::string_view text = explanation.text[figure];
            Check(text.find("INF") == std::string_view::npos && text.find("NAN") == std::string_view::npos);
            Check(text.find("E309") == std::string_view::npos);
        }
        const calc::GrossOutcome gross = calc::GrossForNet(salary, "1000", calc::kMachineFormat, schedule);
        Check(!gross.failure || gross.failure.failure == calc::TaxFailure::kNetUnreachable);
    }
    const std::string table = cli::ScheduleTable(schedule, calc::kMachineFormat);
    Check(table.find("INF") == std::string::npos && table.find("NAN") == std::string::npos);
    for (const calc::TaxBracket& bracket : schedule) {
        Check(std::isfinite(static_cast<double>(bracket.base_amount)));
        Check(static_cast<double>(bracket.rate) >= 0 && static_cast<double>(bracket.rate) <= 1);
    }
    return 0;
}
