#pragma once
// taxcalc answer: JSON Lines of requests (any mix of commands), one answer
// line for each, in order (engine/engine.h). A request that cannot be
// answered gets its error line and the next is answered; a blank line is
// passed over.

#include "cli/batch.h"

namespace cli {

BatchOutcome RunAnswers(int in, int out);

}  // namespace cli
