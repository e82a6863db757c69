#pragma once
// taxcalc's batch mode: one case per input line, one answer per output line.
//
// Input, one case a line (a trailing CR is dropped):
//   SALARY<TAB>BASE     or     SALARY            (the base is then "1000")
// Output, exactly one line per input line:
//   OK<TAB>RESULT
//   ERR<TAB>CLASS<TAB>MESSAGE
// CLASS is the exception class (EConvertError, EOverflow) and MESSAGE its
// message exactly as the window would show it, without the full stop the error
// box adds; MESSAGE is the rest of the line. Scripts rely on this format.
// Asked for, an OK line carries the bracket (1 to 9) as a third column:
//   OK<TAB>RESULT<TAB>BRACKET

#include <string_view>

namespace cli {

inline constexpr std::string_view kDefaultBase = "1000";

// Reads cases from the file descriptor `in` to its end and writes the answers
// to `out`. Memory use does not grow with the number of lines. Returns false
// when reading or writing failed (errno tells why).
enum class BatchColumns { kResult, kResultAndBracket };

bool RunBatch(int in, int out, BatchColumns columns = BatchColumns::kResult);

// The answer line for one input line (without its newline), appended to out.
void AnswerCase(std::string_view line, BatchColumns columns, std::string& out);

}  // namespace cli
