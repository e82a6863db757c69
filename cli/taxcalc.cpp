// taxcalc: the calculator's monthly income tax for scripts and payroll runs,
// with exactly the window's results.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/fpu.h"
#include "calc/number_format.h"
#include "calc/number_text.h"
#include "calc/tax.h"
#include "cli/batch.h"
#include "cli/explain.h"
#include "cli/io.h"
#include "cli/law_modes.h"
#include "cli/schedule_file.h"
#include "law/bonus.h"
#include "law/date.h"
#include "law/tables.h"
#include "messages/failure_messages.h"
#include "messages/law_messages.h"
#include "user_locale/decimal_separator.h"

#ifndef TAX_VERSION
#error "TAX_VERSION must name the project version"
#endif

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

constexpr std::string_view kUsage =
    "Usage: taxcalc [OPTION]... SALARY [BASE]\n"
    "       taxcalc [OPTION]... --explain SALARY [BASE]\n"
    "       taxcalc [OPTION]... --gross NET [BASE]\n"
    "       taxcalc [OPTION]... --batch [--gross] [--bracket | --json]\n"
    "       taxcalc [OPTION]... --schedule\n"
    "       taxcalc [--json] [--employees] [--from-january] --year [FILE]\n"
    "       taxcalc [--json] [--from-january] --year [FILE] --bonus AMOUNT\n"
    "       taxcalc [--explain | --json] --bonus AMOUNT --on DATE [--salary S]\n"
    "       taxcalc [--json] --schedules\n"
    "Print the monthly income tax on SALARY less the deduction BASE (default 1000),\n"
    "exactly as the calculator's window shows it; or, by today's law, a year of\n"
    "cumulative withholding and the tax of the annual bonus, exact to the fen.\n"
    "\n"
    "  --explain                  show how the tax comes about: the figures as read,\n"
    "                             the taxable amount, the bracket, the base amount,\n"
    "                             the tax, the after-tax pay (the salary less the tax,\n"
    "                             as shown) and the rates\n"
    "  --gross                    take NET instead of SALARY: print the smallest\n"
    "                             salary in whole cents whose after-tax pay, as shown,\n"
    "                             is at least NET (with --explain, how its tax comes\n"
    "                             about); with --batch, lines are NET<TAB>BASE or NET\n"
    "                             and answers OK<TAB>SALARY\n"
    "  --json                     print the explanation as one JSON object, every\n"
    "                             figure a string with '.' as the decimal point;\n"
    "                             {\"error\": ...} on standard output for a rejected\n"
    "                             case; with --batch, one object a line (JSON Lines)\n"
    "  --schedule                 print the schedule's brackets: limits, rate, base\n"
    "                             amount (with --json, as a schedule file)\n"
    "  --schedule-file FILE       use the progressive schedule in the JSON file FILE\n"
    "                             instead of the built-in one, in every mode\n"
    "  --batch                    read cases from standard input, one a line:\n"
    "                             SALARY<TAB>BASE or SALARY; answer each with\n"
    "                             OK<TAB>TAX or ERR<TAB>CLASS<TAB>MESSAGE, where\n"
    "                             control bytes in MESSAGE are escaped (\\t, \\r, \\n,\n"
    "                             \\\\, \\xHH)\n"
    "  --bracket                  in batch mode, add the bracket (1 for the first)\n"
    "                             as a third column of OK lines: OK<TAB>TAX<TAB>BRACKET\n"
    "                             (with --gross, the bracket of the salary found)\n"
    "  --on DATE                  use the official monthly table in force on DATE\n"
    "                             (YYYY-MM or YYYY-MM-DD, from 1994-01-01) and its\n"
    "                             deduction as the default BASE, in every mode above\n"
    "  --schedules                list the official tables: in force from and to,\n"
    "                             deduction, method, brackets and sources\n"
    "  --year [FILE]              a resident's wages withheld cumulatively over a tax\n"
    "                             year (from 2019), read from FILE or standard input,\n"
    "                             one line a month: YYYY-MM SALARY [SPECIAL\n"
    "                             [ADDITIONAL [OTHER]]] (social insurance and housing\n"
    "                             fund, special additional and other deductions),\n"
    "                             fields separated by blanks, tabs or commas, yuan\n"
    "                             with at most two decimals, months consecutive from\n"
    "                             the first month of wages; '#' lines are comments.\n"
    "                             Prints one line a month, tab-separated: YYYY-MM,\n"
    "                             withheld, take-home pay, then since the first month\n"
    "                             income, deductions, taxable income, rate in percent,\n"
    "                             quick deduction, tax and tax withheld; then a line\n"
    "                             'total' with the year's withholding and take-home pay\n"
    "  --employees                with --year: each line begins with an employee's key;\n"
    "                             an employee's lines come together; a refused year is\n"
    "                             KEY<TAB>ERR<TAB>line N: PROBLEM, the others are answered\n"
    "  --from-january             with --year: count the basic deduction from January\n"
    "                             (first wages of the year, allowed from 2020-07-01)\n"
    "  --bonus AMOUNT             the tax on an annual one-time bonus taxed on its own,\n"
    "                             paid on the DATE of --on (2005 to 2027); with --year,\n"
    "                             after the year, the bonus taxed on its own against\n"
    "                             added to the year's wages at the annual settlement:\n"
    "                             lines bonus, bonus_tax, wages_tax, separately,\n"
    "                             combined, cheaper, and edge when a bonus at the\n"
    "                             bracket's edge below would leave more after tax\n"
    "  --salary S                 with --bonus: the month's salary; until 2018 its\n"
    "                             shortfall below the deduction is taken off the bonus\n"
    "  --decimal-separator C      use C instead of the locale's decimal separator\n"
    "  --help                     show this help and exit\n"
    "  --version                  show the version and exit\n"
    "\n"
    "A SALARY or BASE that begins with '-' is a number, not an option (taxcalc -800);\n"
    "everything after '--' is a SALARY or BASE.\n"
    "\n"
    "Exit status:\n"
    "  0  success; in batch mode, every line was answered with OK\n"
    "  1  a number cannot be read, the salary overflows, or no salary reaches NET;\n"
    "     in batch mode, some line was rejected (every line is still answered);\n"
    "     or reading standard input or writing standard output failed\n"
    "     (with --year, a line that cannot be used: nothing is printed, or with\n"
    "     --employees only that employee's ERR line)\n"
    "  2  wrong usage, a date that has no table or rule, or a schedule file that\n"
    "     cannot be used\n";

constexpr std::string_view kVersion = "taxcalc " TAX_VERSION "\n";

struct Options {
    bool batch = false;
    bool bracket = false;
    bool explain = false;
    bool gross = false;
    bool json = false;
    bool schedule = false;
    bool schedules = false;
    bool year = false;
    bool employees = false;
    bool from_january = false;
    bool help = false;
    bool version = false;
    std::optional<char> separator;
    std::optional<std::string_view> schedule_file;
    std::optional<std::string_view> on;
    std::optional<std::string_view> bonus;
    std::optional<std::string_view> salary;
    std::vector<std::string_view> operands;
};

// A message on standard error, its control bytes escaped as batch mode
// escapes them, so that no text from the command line reaches the terminal
// raw; if even that fails there is nobody to tell.
void Complain(std::string_view problem) {
    std::string line = "taxcalc: ";
    cli::AppendEscaped(problem, line);
    line += '\n';
    (void)cli::WriteAll(STDERR_FILENO, line);
}

// The line after a complaint that points to the help.
void HintAtHelp() { (void)cli::WriteAll(STDERR_FILENO, "Try 'taxcalc --help' for more information.\n"); }

int UsageError(std::string_view problem) {
    Complain(problem);
    HintAtHelp();
    return kExitUsage;
}

int StreamError(std::string_view stream, int error_number) {
    Complain(std::string(stream) + ": " + std::strerror(error_number));
    return kExitFailure;
}

// The whole answer of a single-shot mode, written at once and checked.
int PrintResult(std::string_view text) {
    if (!cli::WriteAll(STDOUT_FILENO, text)) return StreamError("standard output", errno);
    return kExitOk;
}

// Options are long options only, so that "-800" is read as a salary.
bool IsOption(std::string_view arg) { return arg.size() > 2 && arg.substr(0, 2) == "--"; }

// The options that take no value, and where each one is recorded.
struct Flag {
    std::string_view name;
    bool Options::*field;
};
constexpr Flag kFlags[] = {
    {"--batch", &Options::batch},         {"--bracket", &Options::bracket},
    {"--explain", &Options::explain},     {"--gross", &Options::gross},
    {"--json", &Options::json},           {"--schedule", &Options::schedule},
    {"--help", &Options::help},           {"--version", &Options::version},
    {"--schedules", &Options::schedules}, {"--year", &Options::year},
    {"--employees", &Options::employees}, {"--from-january", &Options::from_january},
};

// The options that take a value, what they need, and where it goes.
struct ValueOption {
    std::string_view name;
    std::string_view needs;
    std::optional<std::string_view> Options::*field;
};
constexpr ValueOption kValueOptions[] = {
    {"--schedule-file", "a file name", &Options::schedule_file},
    {"--on", "a date", &Options::on},
    {"--bonus", "an amount", &Options::bonus},
    {"--salary", "an amount", &Options::salary},
};

std::string ReadSeparator(std::string_view value, Options& options) {
    if (value.size() != 1 || !calc::IsUsableDecimalSeparator(value[0])) {
        return "'" + std::string(value) +
               "' cannot be the decimal separator: give one printable ASCII character "
               "that is not a digit, sign, blank, 'e' or 'E'";
    }
    options.separator = value[0];
    return {};
}

// Returns the usage problem, or the empty text when the arguments are fine.
std::string ParseArguments(int argc, char** argv, Options& options) {
    bool options_ended = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (options_ended || !IsOption(arg)) {
            if (!options_ended && arg == "--") {
                options_ended = true;
            } else {
                options.operands.push_back(arg);
            }
            continue;
        }
        std::string_view name = arg;
        std::optional<std::string_view> inline_value;
        if (const auto eq = arg.find('='); eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            inline_value = arg.substr(eq + 1);
        }
        const ValueOption* valued = nullptr;
        for (const ValueOption& option : kValueOptions) {
            if (name == option.name) valued = &option;
        }
        if (valued != nullptr || name == "--decimal-separator") {
            std::string_view value;
            if (inline_value) {
                value = *inline_value;
            } else if (i + 1 < argc) {
                value = argv[++i];
            } else {
                return "option '" + std::string(name) + "' needs " +
                       std::string(valued != nullptr ? valued->needs : "a character");
            }
            if (valued != nullptr) {
                options.*valued->field = value;
            } else if (auto problem = ReadSeparator(value, options); !problem.empty()) {
                return problem;
            }
            continue;
        }
        bool known = false;
        for (const Flag& flag : kFlags) {
            if (name != flag.name) continue;
            if (inline_value) return "option '" + std::string(name) + "' takes no value";
            options.*flag.field = true;
            known = true;
        }
        if (!known) return "unknown option '" + std::string(arg) + "'";
    }
    return {};
}

// An operand such as "-h" or "-v" that was meant as an option.
bool LooksLikeAShortOption(std::string_view text) {
    return text.size() >= 2 && text[0] == '-' &&
           ((text[1] >= 'a' && text[1] <= 'z') || (text[1] >= 'A' && text[1] <= 'Z'));
}

int RunSingle(const Options& options, const cli::CaseSettings& settings, std::string_view note) {
    const std::string_view first = options.operands[0];
    const std::string_view base = options.operands.size() > 1 ? options.operands[1] : settings.default_base;
    const auto [outcome, salary_found] = cli::WorkOutCase(first, base, settings);
    if (outcome.failure) {
        const std::string message = messages::FailureMessage(outcome.failure);
        if (options.json) {
            std::string json;
            cli::AppendJsonError(messages::FailureClassName(outcome.failure.failure), message, json);
            json += '\n';
            const int status = PrintResult(json);
            return status == kExitOk ? kExitFailure : status;
        }
        Complain(message);
        if (LooksLikeAShortOption(outcome.failure.text)) HintAtHelp();
        return kExitFailure;
    }
    const calc::TaxWorking& working = outcome.working;
    if (options.json || options.explain) {
        const cli::Explainer explainer(settings.schedule, settings.OutputFormat());
        cli::Explanation explanation;
        explainer.Explain(working, salary_found, explanation);
        if (!options.json) return PrintResult(cli::PlainExplanation(explanation) + std::string(note));
        std::string json;
        cli::AppendJsonExplanation(explanation, json);
        return PrintResult(json + "\n");
    }
    if (salary_found) return PrintResult(*salary_found + "\n");
    return PrintResult(calc::WriteGeneralNumber(working.tax, settings.format) + "\n");
}

int RunBatch(const cli::CaseSettings& settings) {
    const cli::BatchOutcome outcome = cli::RunBatch(STDIN_FILENO, STDOUT_FILENO, settings);
    switch (outcome.failure) {
        case cli::BatchOutcome::Failure::kRead:
            return StreamError("standard input", outcome.error_number);
        case cli::BatchOutcome::Failure::kWrite:
            return StreamError("standard output", outcome.error_number);
        case cli::BatchOutcome::Failure::kNone:
            break;
    }
    return outcome.rejected ? kExitFailure : kExitOk;
}

// The modes of today's law go with few options; what they do not take is
// told before anything is read.
std::string LawModeUsageProblem(const Options& o) {
    if ((o.employees || o.from_january) && !o.year) return "--employees and --from-january go with --year";
    if (o.salary && !o.bonus) return "--salary goes with --bonus";
    if (o.on && o.schedule_file) {
        return "--on chooses an official table; it does not go with --schedule-file";
    }
    if (o.schedules) {
        if (o.year || o.bonus || o.on || o.batch || o.gross || o.explain || o.bracket || o.schedule ||
            o.schedule_file || !o.operands.empty()) {
            return "--schedules goes only with --json";
        }
    }
    if (o.year) {
        if (o.bonus && o.employees) return "--bonus with --year is for one person's year, not --employees";
        if (o.salary) return "--salary goes with --bonus alone, not with --year";
        if (o.on || o.batch || o.gross || o.explain || o.bracket || o.schedule || o.schedule_file) {
            return "--year goes only with --json, --employees, --from-january and --bonus";
        }
        if (o.operands.size() > 1) return "--year reads one FILE (or standard input)";
    }
    if (o.bonus && !o.year) {
        if (!o.on) return "--bonus needs the date it is paid: --on DATE";
        if (o.batch || o.gross || o.bracket || o.schedule || !o.operands.empty()) {
            return "--bonus goes only with --on, --salary, --explain or --json";
        }
        if (o.explain && o.json) return "--json carries the explanation already; drop --explain";
    }
    return {};
}

// An amount of --bonus or --salary, or the complaint.
std::optional<law::Fen> ReadOptionAmount(std::string_view option, std::string_view text) {
    const law::AmountRead read = law::ReadYuan(text);
    if (read.problem == law::AmountProblem::kNone) return read.fen;
    Complain(std::string(option) + ": " + messages::AmountProblemMessage(read.problem, text));
    return std::nullopt;
}

int RunYear(const Options& options) {
    cli::YearSettings settings;
    settings.employees = options.employees;
    settings.json = options.json;
    settings.count =
        options.from_january ? law::DeductionCount::kFromJanuary : law::DeductionCount::kFromFirstMonth;
    if (options.bonus) {
        settings.bonus = ReadOptionAmount("--bonus", *options.bonus);
        if (!settings.bonus) return kExitFailure;
    }
    int in = STDIN_FILENO;
    std::string name = "standard input";
    if (!options.operands.empty() && options.operands[0] != "-") {
        name = std::string(options.operands[0]);
        in = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
        if (in < 0) return StreamError(name, errno);
    }
    const cli::YearOutcome outcome = cli::RunYear(in, STDOUT_FILENO, settings);
    const int error_number = outcome.error_number;
    if (in != STDIN_FILENO) ::close(in);
    switch (outcome.failure) {
        case cli::YearOutcome::Failure::kRead:
            return StreamError(name, error_number);
        case cli::YearOutcome::Failure::kWrite:
            return StreamError("standard output", error_number);
        case cli::YearOutcome::Failure::kNone:
            break;
    }
    if (!outcome.problem.empty()) {
        if (options.json) {
            std::string json = R"({"error":)";
            cli::AppendJsonString(outcome.problem, json);
            json += "}\n";
            const int status = PrintResult(json);
            if (status != kExitOk) return status;
        }
        Complain(name + ": " + outcome.problem);
    }
    return outcome.rejected ? kExitFailure : kExitOk;
}

int RunBonus(const Options& options, law::Date paid) {
    const auto bonus = ReadOptionAmount("--bonus", *options.bonus);
    if (!bonus) return kExitFailure;
    std::optional<law::Fen> salary;
    if (options.salary) {
        salary = ReadOptionAmount("--salary", *options.salary);
        if (!salary) return kExitFailure;
    }
    const law::BonusTax tax = law::TaxBonus(paid, *bonus, salary);
    if (tax.problem != law::BonusProblem::kNone) {
        const auto rules = law::BonusRules();
        return UsageError("the annual bonus is taxed on its own only from " +
                          law::DateText(rules.front().from) + " to " + law::DateText(rules.back().to) +
                          ", not on " + law::DateText(paid));
    }
    const cli::BonusForm form = options.json      ? cli::BonusForm::kJson
                                : options.explain ? cli::BonusForm::kExplain
                                                  : cli::BonusForm::kTax;
    return PrintResult(cli::BonusAnswer(paid, tax, form));
}

}  // namespace

int main(int argc, char** argv) {
    calc::ResetFloatingPointState();

    Options options;
    if (const std::string problem = ParseArguments(argc, argv, options); !problem.empty()) {
        return UsageError(problem);
    }
    if (options.help) return PrintResult(kUsage);
    if (options.version) return PrintResult(kVersion);

    if (const std::string problem = LawModeUsageProblem(options); !problem.empty()) {
        return UsageError(problem);
    }
    if (options.schedules) return PrintResult(options.json ? cli::SchedulesJson() : cli::SchedulesTable());
    if (options.year) return RunYear(options);

    std::optional<law::Date> on;
    const law::LawTable* table = nullptr;
    if (options.on) {
        on = law::ReadDate(*options.on);
        if (!on)
            return UsageError("'" + std::string(*options.on) + "' is not a date: give YYYY-MM or YYYY-MM-DD");
        table = law::TableInForce(*on, law::Method::kMonthly);
        if (table == nullptr && !options.bonus) {
            const law::LawTable* first = law::FirstTable(law::Method::kMonthly);
            return UsageError("no monthly table is in force on " + law::DateText(*on) +
                              ": the first is from " + law::DateText(first->from));
        }
    }
    if (options.bonus) return RunBonus(options, *on);

    // Checked before any schedule file is read: wrong usage is told first.
    if (options.schedule) {
        if (options.batch || options.gross || options.explain || options.bracket ||
            !options.operands.empty()) {
            return UsageError("--schedule takes no SALARY or BASE and goes only with --json");
        }
    } else if (options.batch) {
        if (!options.operands.empty()) {
            return UsageError(options.gross ? "--batch takes no NET or BASE"
                                            : "--batch takes no SALARY or BASE");
        }
        if (options.explain) return UsageError("--explain is for a single SALARY, not --batch");
        if (options.bracket && options.json)
            return UsageError("--json carries the bracket already; drop --bracket");
    } else {
        if (options.bracket) return UsageError("--bracket is for --batch");
        if (options.operands.empty()) return UsageError(options.gross ? "missing NET" : "missing SALARY");
        if (options.operands.size() > 2) {
            return UsageError(options.gross ? "too many operands: give NET and at most BASE"
                                            : "too many operands: give SALARY and at most BASE");
        }
    }

    cli::CaseSettings settings;
    settings.format.decimal_separator = options.separator.value_or(user_locale::DecimalSeparator());
    settings.bracket = options.bracket;
    settings.gross = options.gross;
    settings.json = options.json;
    // A table by date: its brackets as the schedule, its deduction as the
    // default base, and the window's own arithmetic.
    cli::ScheduleFile dated;
    std::string dated_base;
    std::string note;
    if (table != nullptr) {
        dated = cli::OfficialSchedule(*table);
        settings.schedule = dated.View();
        dated_base = std::to_string(table->deduction / law::kFenPerYuan);
        settings.default_base = dated_base;
        note = cli::OnDateNote(*on, *table);
    }
    cli::ScheduleFile file;
    if (options.schedule_file) {
        if (std::string problem = cli::ReadScheduleFile(*options.schedule_file, file); !problem.empty()) {
            Complain(problem);
            return kExitUsage;
        }
        settings.schedule = file.View();
    }

    if (options.schedule) {
        return PrintResult(options.json ? cli::ScheduleJson(settings.schedule) + "\n"
                                        : cli::ScheduleTable(settings.schedule, settings.format));
    }
    if (options.batch) return RunBatch(settings);
    return RunSingle(options, settings, note);
}
