#pragma once
// JSON as taxcalc writes it: members in the order they are given, on one
// line, bytes that are not UTF-8 replaced rather than refused.

#include <nlohmann/json.hpp>
#include <string>

namespace cli {

using Json = nlohmann::ordered_json;

inline std::string Dump(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace cli
