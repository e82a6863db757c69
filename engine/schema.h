#pragma once
// What the command table says, in the forms others read: JSON Schemas of
// the requests and of the answers (installed, and kept beside the law's
// data in schedules/schema/), and the synopsis of taxcalc answer.

#include <string>

namespace engine {

std::string RequestSchema();
std::string AnswerSchema();
std::string Synopsis();
// The commands and their inputs and fields as a manual page's section
// (roff), for taxlaw(3).
std::string ManualCommands();

}  // namespace engine
