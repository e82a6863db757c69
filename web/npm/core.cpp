// The engine for JavaScript: the C functions the npm package's module
// calls, a request's JSON in and the answer's JSON out, in WebAssembly.

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/engine.h"

extern "C" {

EMSCRIPTEN_KEEPALIVE char* taxlaw_answer(const char* request_json) {
    const std::string answer = engine::Answer(request_json == nullptr ? "" : request_json);
    char* copy = static_cast<char*>(std::malloc(answer.size() + 1));
    if (copy != nullptr) std::memcpy(copy, answer.c_str(), answer.size() + 1);
    return copy;
}

EMSCRIPTEN_KEEPALIVE void taxlaw_free(char* answer) { std::free(answer); }

EMSCRIPTEN_KEEPALIVE const char* taxlaw_version() { return TAXLAW_VERSION; }

}  // extern "C"
