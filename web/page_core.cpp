// The page's entry into the core: two texts and a decimal separator in, the
// tax text or the failure (its class and message) out, through a C ABI that
// the page's script calls. The core reports failures as data and raises
// nothing, so no exception is constructed on the page's path.

#include <emscripten/emscripten.h>

#include <string>
#include <string_view>

#include "calc/number_format.h"
#include "calc/number_text.h"
#include "calc/tax.h"
#include "messages/failure_messages.h"

namespace {

// The last answer, kept until the next call so that the script can read it.
// The page calls from its one thread, one calculation at a time.
struct Answer {
    std::string text;        // the tax, or the failure's message
    std::string class_name;  // empty on success
};
Answer g_answer;

}  // namespace

extern "C" {

// Works out the tax of salary less base (UTF-8 texts) with the separator.
// Returns 1 when there is a tax, 0 for a failure; tax_text() and
// tax_failure_class() then hold the answer.
EMSCRIPTEN_KEEPALIVE int tax_calculate(const char* salary, const char* base, int separator) {
    const calc::NumberFormat format{static_cast<char>(separator)};
    const std::string_view salary_text(salary);
    const std::string_view base_text(base);
    const calc::TaxOutcome outcome = calc::WorkOutTax(salary_text, base_text, format);
    if (outcome.failure) {
        g_answer.class_name = messages::FailureClassName(outcome.failure.failure);
        g_answer.text = messages::FailureMessage(outcome.failure);
        return 0;
    }
    g_answer.class_name.clear();
    g_answer.text = calc::WriteGeneralNumber(outcome.working.tax, format);
    return 1;
}

EMSCRIPTEN_KEEPALIVE const char* tax_text() { return g_answer.text.c_str(); }
EMSCRIPTEN_KEEPALIVE const char* tax_failure_class() { return g_answer.class_name.c_str(); }

// Whether a character can be the separator (the page falls back to "."
// for any other the browser's language gives).
EMSCRIPTEN_KEEPALIVE int tax_usable_separator(int separator) {
    return calc::IsUsableDecimalSeparator(static_cast<char>(separator)) ? 1 : 0;
}
}
