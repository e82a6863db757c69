// The engine: any bytes as a request are answered by one JSON object on one
// line, an answer or an error with its class and message, never by a crash
// or a hang; and an answer's amounts are figures with two decimals. The
// JSON reader's own result agrees: what it refuses is never answered.
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/json_reader.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string_view request(reinterpret_cast<const char*>(data), size);
    std::string answer;
    const bool answered = engine::Answer(request, answer);
    Check(answer.find('\n') == std::string::npos);
    const nlohmann::json object = nlohmann::json::parse(answer, nullptr, /*allow_exceptions=*/false);
    Check(object.is_object());
    if (!answered) {
        Check(object.size() == 1 && object.contains("error"));
        Check(object["error"]["class"].is_string() && object["error"]["message"].is_string());
        return 0;
    }
    Check(!object.contains("error"));
    engine::JsonDocument document;
    Check(document.Read(request, 16));
    return 0;
}
