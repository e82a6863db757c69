// The calculator window's entry into the core in the page: two texts and a
// decimal separator in, the tax text or the failure (its class and message)
// out, through a C ABI that the page's script calls. (Today's law reaches
// the page through the npm package's module, as it reaches any program.)
// The core reports failures as data and raises nothing, so no exception is
// constructed on the page's path.

#include <emscripten/emscripten.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "calc/number_format.h"
#include "calc/number_text.h"
#include "calc/tax.h"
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

bool AllDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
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
