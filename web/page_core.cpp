// The page's entry into the core: two texts and a decimal separator in, the
// tax text or the failure (its class and message) out, through a C ABI that
// the page's script calls; and today's law: a year of withholding and the
// bonus, answered as taxcalc answers them. The core reports failures as data and raises
// nothing, so no exception is constructed on the page's path.

#include <emscripten/emscripten.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "answers/law_json.h"
#include "answers/law_messages.h"
#include "answers/settlement_answer.h"
#include "answers/year_run.h"
#include "calc/number_format.h"
#include "calc/number_text.h"
#include "calc/tax.h"
#include "engine/engine.h"
#include "input/cells.h"
#include "input/values.h"
#include "law/bonus.h"
#include "law/money.h"
#include "law/monthly.h"
#include "law/payments.h"
#include "law/settlement.h"
#include "law/tables.h"
#include "law/year_lines.h"
#include "messages/error_box_texts.h"
#include "messages/failure_messages.h"

namespace {

// The last answer, kept until the next call so that the script can read it.
// The page calls from its one thread, one calculation at a time.
struct Answer {
    std::string text;        // the tax, or the failure's message
    std::string class_name;  // empty on success
};
Answer g_answer;

// The tax, or the failure, into g_answer; true for a tax.
bool AnswerFor(std::string_view salary, std::string_view base, char separator) {
    const calc::NumberFormat format{separator};
    const calc::TaxOutcome outcome = calc::WorkOutTax(salary, base, format);
    if (outcome.failure) {
        g_answer.class_name = messages::FailureClassName(outcome.failure.failure);
        g_answer.text = messages::FailureMessage(outcome.failure);
        return false;
    }
    g_answer.class_name.clear();
    g_answer.text = calc::WriteGeneralNumber(outcome.working.tax, format);
    return true;
}

// An amount of today's law read, or none with what is wrong with it in
// g_answer, in the page's language.
// An amount as typed into the page: grouped, with ¥ or 元, in 万
// (input::ReadTypedAmount); the problem in g_answer when it cannot be read.
std::optional<law::Fen> ReadAmount(std::string_view text, answers::Language words) {
    const law::AmountRead read = input::ReadTypedAmount(text);
    if (read.problem == law::AmountProblem::kNone) return read.fen;
    g_answer.text = answers::AmountProblemMessage(read.problem, text, words);
    return std::nullopt;
}

bool AllDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The lower and upper limits of a contribution base ("" for none) and one
// rate a line in the items' order, each a percent with at most two
// decimals (read as an amount: its hundredths of a percent are the
// amount's fen); false with the problem in g_answer.
bool ReadContributionFields(const char* lower, const char* upper, const char* rate_lines,
                            answers::Language words, std::optional<law::Fen>& lower_fen,
                            std::optional<law::Fen>& upper_fen, std::vector<int>& rates) {
    // An empty field is none; true when it could be read.
    const auto amount = [&](std::string_view text, std::optional<law::Fen>& out) {
        if (text.empty()) return true;
        out = ReadAmount(text, words);
        return out.has_value();
    };
    if (!amount(lower, lower_fen) || !amount(upper, upper_fen)) return false;
    std::string_view text(rate_lines);
    while (!text.empty()) {
        const std::string_view line = input::TakeLine(text);
        std::optional<law::Fen> rate;
        if (!amount(line, rate)) return false;
        rates.push_back(law::RateOfAmount(rate.value_or(0)));
    }
    return true;
}

}  // namespace

extern "C" {

// Works out the tax of salary less base (UTF-8 texts) with the separator.
// Returns 1 when there is a tax, 0 for a failure; tax_text() and
// tax_failure_class() then hold the answer.
//
// The page learns its language's separator on another thread, and the first
// Enter may come before it. Separator 0 stands for the one not known yet:
// the tax is given at once where every separator gives the same answer (texts
// of digits alone are read alike, and a tax written without the separator
// is written alike); otherwise the answer is 2, ask again with the separator.
EMSCRIPTEN_KEEPALIVE int tax_calculate(const char* salary, const char* base, int separator) {
    constexpr int kNeedsSeparator = 2;
    const std::string_view salary_text(salary);
    const std::string_view base_text(base);
    if (separator != 0) return AnswerFor(salary_text, base_text, static_cast<char>(separator)) ? 1 : 0;
    if (!AllDigits(salary_text) || !AllDigits(base_text)) return kNeedsSeparator;
    constexpr char kAny = '.';
    if (!AnswerFor(salary_text, base_text, kAny) || g_answer.text.find(kAny) != std::string::npos) {
        return kNeedsSeparator;
    }
    return 1;
}

EMSCRIPTEN_KEEPALIVE const char* tax_text() { return g_answer.text.c_str(); }

// The error box's caption: the window program's title, from its file name.
EMSCRIPTEN_KEEPALIVE const char* tax_box_caption() {
    static const std::string caption = messages::TitleFromProgramPath(TAX_PROGRAM_NAME);
    return caption.c_str();
}

// The error box's text for a message, as the window's box shows it.
EMSCRIPTEN_KEEPALIVE const char* tax_box_text(const char* message) {
    static std::string text;
    text = messages::WithTerminatingPeriod(message);
    return text.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* tax_failure_class() { return g_answer.class_name.c_str(); }

// The language of the law's words on the page: 1 Chinese, 0 English.
answers::Language WordsIn(int language) {
    return language == 1 ? answers::Language::kChinese : answers::Language::kEnglish;
}

// Whether an amount of today's law as typed can be read: 1 with its reading
// in tax_text() ("1.5万" -> "15000.00"), or 0 with what is wrong with it
// there, in the page's language.
EMSCRIPTEN_KEEPALIVE int tax_amount_problem(const char* text, int language) {
    g_answer.class_name.clear();
    g_answer.text.clear();
    const auto fen = ReadAmount(text, WordsIn(language));
    if (!fen) return 0;
    g_answer.text = law::WriteYuan(*fen);
    return 1;
}

// A person's tax year of cumulative withholding from its lines, as taxcalc
// --year reads them, with the bonus's choice when bonus is not empty; count
// is how the basic deduction is counted: 0 from the first month, 1 from
// January (--from-january), 2 the low earners' year (--low-earner).
// Returns 1 with the answer in tax_text(), exactly as taxcalc --year prints
// it; 0 with the problem there in the page's language, naming the month (the
// page's fields, not the lines it made of them).
//
// With take_home, each line's SALARY is the take-home pay wanted and each
// month is answered for the smallest salary leaving it (taxcalc year
// --gross), "salary" first; with rates too (the limits and rates of the
// contributions' helper, as tax_contributions reads them), each month's
// social insurance and housing fund follow the salary being found, within
// the limits, added to the line's SPECIAL.
EMSCRIPTEN_KEEPALIVE int tax_year(const char* lines, int count, const char* bonus, int take_home,
                                  const char* lower, const char* upper, const char* rate_lines,
                                  int language) {
    g_answer.class_name.clear();
    g_answer.text.clear();
    std::optional<law::Fen> bonus_fen;
    if (*bonus != '\0') {
        bonus_fen = ReadAmount(bonus, WordsIn(language));
        if (!bonus_fen) return 0;
    }
    std::optional<law::ContributionPlan> plan;
    if (take_home != 0 && *rate_lines != '\0') {
        std::optional<law::Fen> lower_fen;
        std::optional<law::Fen> upper_fen;
        std::vector<int> rates;
        if (!ReadContributionFields(lower, upper, rate_lines, WordsIn(language), lower_fen, upper_fen, rates))
            return 0;
        const law::Contributions checked =
            law::MakeContributionPlan(lower_fen, upper_fen, rates, plan.emplace());
        if (checked.problem != law::ContributionProblem::kNone) {
            g_answer.text = answers::ContributionProblemMessage(checked, WordsIn(language));
            return 0;
        }
    }
    answers::YearRunSettings settings;
    settings.form = answers::AnswerForm::kJson;
    settings.language = WordsIn(language);
    settings.count = count == 2   ? law::DeductionCount::kLowEarner
                     : count == 1 ? law::DeductionCount::kFromJanuary
                                  : law::DeductionCount::kFromFirstMonth;
    settings.bonus = bonus_fen;
    settings.take_home = take_home != 0;
    settings.contributions = plan;
    answers::YearRun run(settings);
    std::string written;
    std::string_view text(lines);
    for (std::size_t number = 1; !text.empty() && !run.Refused(); ++number) {
        const std::string_view line = input::TakeLine(text);
        const bool too_long = line.size() > law::kMaxYearLineLength;
        run.Line(number, too_long ? line.substr(0, law::kMaxYearLineLength) : line, too_long, written);
    }
    run.End(written);
    if (run.Refused()) {
        g_answer.text = run.Problem();
        return 0;
    }
    // What the year brings to its settlement, for the settlement's view:
    // the year's wages, each deduction and all withheld (the bonus's own
    // tax too, where it was withheld on its own), as taxcalc year --settle
    // settles them.
    const law::SettlementInput carried = law::SettlementOfYear(run.PersonTotals(), {}, bonus_fen);
    written += "{\"settlement_input\":" + answers::SettlementInputJson(carried) + "}\n";
    g_answer.text = std::move(written);
    return 1;
}

// A request of today's law, answered by the engine every door shares
// (engine/engine.h): the settlement, a payment, a month's wages on a day.
// Returns 1 with the answer's JSON in tax_text(), 0 with the error object
// there, its words in the request's "language".
EMSCRIPTEN_KEEPALIVE int tax_answer(const char* request) {
    g_answer.class_name.clear();
    g_answer.text.clear();
    return engine::Answer(request, g_answer.text) ? 1 : 0;
}

// The sum of amounts, one a line (an empty line counts zero), exact in fen:
// a year's payments of a kind, the tax withheld on them. A line beginning
// with '-' is taken off: a share carried before, replaced by the new one.
// Returns 1 with the sum in tax_text(); 0 with the problem there in the
// page's language (a sum below zero is one).
EMSCRIPTEN_KEEPALIVE int tax_sum(const char* lines, int language) {
    g_answer.class_name.clear();
    law::Fen sum = 0;
    std::string_view text(lines);
    while (!text.empty()) {
        std::string_view line = input::TakeLine(text);
        if (line.empty()) continue;
        const bool less = line.front() == '-';
        if (less) line.remove_prefix(1);
        const auto fen = ReadAmount(line, WordsIn(language));
        if (!fen) return 0;
        if (less ? sum < *fen - law::kMaxAmount : sum > law::kMaxAmount - *fen) {
            g_answer.text =
                answers::AmountProblemMessage(law::AmountProblem::kTooLarge, line, WordsIn(language));
            return 0;
        }
        sum += less ? -*fen : *fen;
    }
    if (sum < 0) {
        g_answer.text = answers::AmountProblemMessage(law::AmountProblem::kNegative, law::WriteYuan(sum),
                                                      WordsIn(language));
        return 0;
    }
    g_answer.text = law::WriteYuan(sum);
    return 1;
}

// Whether a character (its code, as the script has it) can be the separator;
// the page falls back to "." for any other the browser's language gives.
// Only ASCII is read byte for byte: the Arabic separator U+066B must not
// pass as the byte it ends in, "k".
EMSCRIPTEN_KEEPALIVE int tax_usable_separator(int separator) {
    constexpr int kAsciiEnd = 0x80;
    if (separator <= 0 || separator >= kAsciiEnd) return 0;
    return calc::IsUsableDecimalSeparator(static_cast<char>(separator)) ? 1 : 0;
}
}
