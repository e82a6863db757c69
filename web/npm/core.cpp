// The engine for JavaScript: the C functions the npm package's module
// calls, a request's JSON in and the answer's JSON out, in WebAssembly.
//
// The module instance answers one request at a time (JavaScript calls it
// from one thread), so the answer is kept in one string, read in place by
// the package and written over by the next request: no copy and no
// allocation once the string has grown to the answers' size.

#include <emscripten/emscripten.h>

#include <cstddef>
#include <string>

#include "engine/engine.h"

namespace {

std::string kept_answer;

}  // namespace

extern "C" {

// Answers the request of length bytes at request and returns where its
// answer starts; taxlaw_answer_length tells its length.
EMSCRIPTEN_KEEPALIVE const char* taxlaw_answer(const char* request, std::size_t length) {
    kept_answer.clear();
    engine::Answer(std::string_view(request, request == nullptr ? 0 : length), kept_answer);
    return kept_answer.data();
}

EMSCRIPTEN_KEEPALIVE std::size_t taxlaw_answer_length() { return kept_answer.size(); }

EMSCRIPTEN_KEEPALIVE const char* taxlaw_version() { return TAXLAW_VERSION; }

}  // extern "C"
