#pragma once
// The law's answers as one request and one answer: every door (taxcalc,
// the page, the library for other programs) sends a request and writes the
// answer it gets, and none of them works out a figure itself.
//
//   Answer(R"({"command":"pay","kind":"labour","amount":"30000.00","on":"2026-03-01"})")
//     -> {"date":"2026-03-01","kind":"labour","resident":true,...,"tax":"5200.00",...}
//   Answer(R"({"command":"pay","kind":"labour","amount":"3e4"})")
//     -> {"error":{"class":"EAmount","message":"amount: ...","field":"amount"}}
//
// The answer of each command is the object taxcalc COMMAND --json prints for
// the same inputs (a year's: {"months":[...],"total":{...}}); every amount is
// a string with two decimals and a point. An error is one object, its words
// in the request's "language" ("en" or "zh"), naming the input ("field")
// and, for an item of a list, its number from 1 ("line"). Answer never
// throws and keeps no state between calls: it may be called from several
// threads at once.

#include <string>
#include <string_view>

namespace engine {

// Appends the answer (or the error object) to out, without a newline, and
// says whether the request was answered.
bool Answer(std::string_view request_json, std::string& out);

inline std::string Answer(std::string_view request_json) {
    std::string out;
    Answer(request_json, out);
    return out;
}

}  // namespace engine
