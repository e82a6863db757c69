// taxcalc: the calculator's monthly income tax for scripts and payroll runs,
// with exactly the window's results.

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/decimal_separator.h"
#include "calc/tax.h"
#include "cli/batch.h"
#include "cli/explain.h"
#include "rtl/exceptions.h"
#include "rtl/fpu.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

constexpr std::string_view kUsage =
    "Usage: taxcalc [OPTION]... SALARY [BASE]\n"
    "       taxcalc [OPTION]... --explain SALARY [BASE]\n"
    "       taxcalc [OPTION]... --batch [--bracket]\n"
    "Print the monthly income tax on SALARY less the deduction BASE (default 1000),\n"
    "exactly as the calculator's window shows it.\n"
    "\n"
    "  --explain                  show how the tax comes about: the figures as read,\n"
    "                             the taxable amount, the bracket, the base amount,\n"
    "                             the tax, the after-tax pay and the rates\n"
    "  --batch                    read cases from standard input, one a line:\n"
    "                             SALARY<TAB>BASE or SALARY; answer each with\n"
    "                             OK<TAB>TAX or ERR<TAB>CLASS<TAB>MESSAGE\n"
    "  --bracket                  in batch mode, add the bracket as a third column\n"
    "                             of OK lines: OK<TAB>TAX<TAB>BRACKET\n"
    "  --decimal-separator C      use C instead of the locale's decimal separator\n"
    "  --help                     show this help and exit\n"
    "  --version                  show the version and exit\n"
    "\n"
    "A SALARY or BASE that begins with '-' is a number, not an option (taxcalc -800);\n"
    "'--' ends the options.\n"
    "Exit status: 0 on success, 1 when a number cannot be read or the salary\n"
    "overflows, 2 on wrong usage.\n";

constexpr std::string_view kVersion = "taxcalc 1.0.0\n";

struct Options {
    bool batch = false;
    bool bracket = false;
    bool explain = false;
    bool help = false;
    bool version = false;
    std::optional<char> separator;
    std::vector<std::string_view> operands;
};

void Print(std::FILE* stream, std::string_view text) { std::fwrite(text.data(), 1, text.size(), stream); }

int UsageError(std::string_view problem) {
    Print(stderr, "taxcalc: ");
    Print(stderr, problem);
    Print(stderr, "\nTry 'taxcalc --help' for more information.\n");
    return kExitUsage;
}

// Options are long options only, so that "-800" is read as a salary.
bool IsOption(std::string_view arg) { return arg.size() > 2 && arg.substr(0, 2) == "--"; }

// Returns the usage problem, or the empty text when the arguments are fine.
std::string ParseArguments(int argc, char** argv, Options& options) {
    bool options_ended = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (options_ended || !IsOption(arg)) {
            if (arg == "--") {
                options_ended = true;
                continue;
            }
            options.operands.push_back(arg);
            continue;
        }
        std::string_view name = arg;
        std::optional<std::string_view> inline_value;
        if (const auto eq = arg.find('='); eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            inline_value = arg.substr(eq + 1);
        }
        if (name == "--batch" && !inline_value) {
            options.batch = true;
        } else if (name == "--bracket" && !inline_value) {
            options.bracket = true;
        } else if (name == "--explain" && !inline_value) {
            options.explain = true;
        } else if (name == "--help" && !inline_value) {
            options.help = true;
        } else if (name == "--version" && !inline_value) {
            options.version = true;
        } else if (name == "--decimal-separator") {
            std::string_view value;
            if (inline_value) {
                value = *inline_value;
            } else if (i + 1 < argc) {
                value = argv[++i];
            } else {
                return "option '--decimal-separator' needs a character";
            }
            if (value.size() != 1 || !calc::IsUsableDecimalSeparator(value[0])) {
                return "'" + std::string(value) +
                       "' cannot be the decimal separator: give one printable ASCII character "
                       "that is not a digit, sign, blank, 'e' or 'E'";
            }
            options.separator = value[0];
        } else {
            return "unknown option '" + std::string(arg) + "'";
        }
    }
    return {};
}

int RunSingle(const Options& options) {
    const std::string_view salary = options.operands[0];
    const std::string_view base = options.operands.size() > 1 ? options.operands[1] : cli::kDefaultBase;
    try {
        if (options.explain) {
            Print(stdout, cli::ExplainTax(calc::WorkOutTax(salary, base)));
            return kExitOk;
        }
        std::string result = calc::CalculateTax(salary, base);
        result += '\n';
        Print(stdout, result);
        return kExitOk;
    } catch (const rtl::Exception& e) {
        Print(stderr, "taxcalc: ");
        Print(stderr, e.Message());
        Print(stderr, "\n");
        return kExitFailure;
    }
}

}  // namespace

int main(int argc, char** argv) {
    rtl::ResetFloatingPointState();
    calc::ReadDecimalSeparatorFromLocale();

    Options options;
    if (const std::string problem = ParseArguments(argc, argv, options); !problem.empty()) {
        return UsageError(problem);
    }
    if (options.help) {
        Print(stdout, kUsage);
        return kExitOk;
    }
    if (options.version) {
        Print(stdout, kVersion);
        return kExitOk;
    }
    if (options.separator) calc::SetDecimalSeparator(*options.separator);

    if (options.batch) {
        if (!options.operands.empty()) return UsageError("--batch takes no SALARY or BASE");
        if (options.explain) return UsageError("--explain is for a single SALARY, not --batch");
        const auto columns =
            options.bracket ? cli::BatchColumns::kResultAndBracket : cli::BatchColumns::kResult;
        if (!cli::RunBatch(STDIN_FILENO, STDOUT_FILENO, columns)) {
            const std::string reason = std::strerror(errno);
            Print(stderr, "taxcalc: " + reason + "\n");
            return kExitFailure;
        }
        return kExitOk;
    }
    if (options.bracket) return UsageError("--bracket is for --batch");
    if (options.operands.empty()) return UsageError("missing SALARY");
    if (options.operands.size() > 2) return UsageError("too many operands: give SALARY and at most BASE");
    return RunSingle(options);
}
