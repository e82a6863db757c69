#include "engine/schema.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/commands.h"
#include "messages/escape.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// The forms of the values, once: what a request may give and what an
// answer writes.
Json Definitions() {
    Json defs;
    defs["amount"] = {{"description", "yuan as text with at most two decimals, or a whole number of yuan"},
                      {"oneOf", Json::array({{{"type", "string"}, {"pattern", "^[0-9]+(\\.[0-9]{1,2})?$"}},
                                             {{"type", "integer"}, {"minimum", 0}}})}};
    defs["date"] = {{"description", "YYYY-MM-DD, or YYYY-MM for its first day"},
                    {"type", "string"},
                    {"pattern", "^[0-9]{4}-[0-9]{2}(-[0-9]{2})?$"}};
    defs["answer_date"] = {{"type", "string"}, {"pattern", "^[0-9]{4}-[0-9]{2}-[0-9]{2}$"}};
    defs["month"] = {{"type", "string"}, {"pattern", "^[0-9]{4}-[0-9]{2}$"}};
    defs["answer_amount"] = {{"description", "yuan with two decimals and a point"},
                             {"type", "string"},
                             {"pattern", "^-?[0-9]+\\.[0-9]{2}$"}};
    defs["error"] = {
        {"type", "object"},
        {"required", Json::array({"error"})},
        {"properties",
         {{"error",
           {{"type", "object"},
            {"required", Json::array({"class", "message"})},
            {"properties",
             {{"class", {{"type", "string"}}},
              {"message", {{"type", "string"}}},
              {"field", {{"type", "string"}, {"description", "the input concerned"}}},
              {"line", {{"type", "integer"}, {"description", "the item of a list, from 1"}}}}}}}}}};
    return defs;
}

Json InputSchema(const InputRow& row) {
    Json schema;
    switch (row.kind) {
        case InputKind::kAmount:
            schema["$ref"] = "#/$defs/amount";
            break;
        case InputKind::kDate:
            schema["$ref"] = "#/$defs/date";
            break;
        case InputKind::kMonth:
            schema["$ref"] = "#/$defs/month";
            break;
        case InputKind::kWhole:
            schema["oneOf"] =
                Json::array({{{"type", "integer"}, {"minimum", row.least}, {"maximum", row.most}},
                             {{"type", "string"}, {"pattern", "^[0-9]+$"}}});
            break;
        case InputKind::kFlag:
            schema["type"] = "boolean";
            break;
        case InputKind::kText:
            schema["type"] = "string";
            schema["maxLength"] = row.most;
            break;
        case InputKind::kChoice:
            schema["enum"] = Json::array();
            for (const std::string_view choice : row.choices) schema["enum"].push_back(choice);
            break;
        case InputKind::kList: {
            schema["type"] = "array";
            if (row.most_items > 0) schema["maxItems"] = row.most_items;
            if (row.items.size() == 1 && row.items.front().name.empty()) {
                schema["items"] = InputSchema(row.items.front());
            } else {
                Json item = {{"type", "object"}, {"additionalProperties", false}};
                Json required = Json::array();
                for (const InputRow& member : row.items) {
                    item["properties"][std::string(member.name)] = InputSchema(member);
                    if (member.required) required.push_back(member.name);
                }
                item["required"] = required;
                schema["items"] = item;
            }
            break;
        }
    }
    if (!row.meaning.empty()) schema["description"] = row.meaning;
    if (!row.otherwise.empty())
        schema["description"] = std::string(row.meaning) + " (otherwise " + std::string(row.otherwise) + ")";
    return schema;
}

Json FieldSchema(const FieldRow& field) {
    Json schema;
    if (field.kind == "amount") {
        schema["$ref"] = "#/$defs/answer_amount";
    } else if (field.kind == "date") {
        schema["$ref"] = "#/$defs/answer_date";
    } else if (field.kind == "whole") {
        schema["type"] = "string";
        schema["pattern"] = "^-?[0-9]+$";
    } else if (field.kind == "text") {
        schema["type"] = "string";
    } else if (field.kind == "flag") {
        schema["type"] = "boolean";
    } else if (field.kind == "list") {
        schema["type"] = "array";
    } else {
        schema["type"] = "object";
    }
    if (field.may_be_null) schema = {{"oneOf", Json::array({schema, {{"type", "null"}}})}};
    schema["description"] = field.meaning;
    return schema;
}

}  // namespace

std::string RequestSchema() {
    Json schema = {{"$schema", "https://json-schema.org/draft/2020-12/schema"},
                   {"$id", "https://chenglan.invalid/schema/requests.schema.json"},
                   {"title", "A request of the income tax law"},
                   {"$defs", Definitions()}};
    Json commands = Json::array();
    for (const CommandRow& command : Commands()) {
        Json one = {{"type", "object"}, {"description", command.summary}, {"additionalProperties", false}};
        Json required = Json::array({"command"});
        one["properties"]["command"] = {{"const", command.name}};
        one["properties"]["language"] = InputSchema(CommonInputs()[1]);
        for (const InputRow& input : command.inputs) {
            one["properties"][std::string(input.name)] = InputSchema(input);
            if (input.required) required.push_back(input.name);
        }
        one["required"] = required;
        commands.push_back(one);
    }
    schema["oneOf"] = commands;
    return schema.dump(2) + "\n";
}

std::string AnswerSchema() {
    Json schema = {{"$schema", "https://json-schema.org/draft/2020-12/schema"},
                   {"$id", "https://chenglan.invalid/schema/answers.schema.json"},
                   {"title", "An answer of the income tax law, by the request's command"},
                   {"$defs", Definitions()}};
    for (const CommandRow& command : Commands()) {
        Json one = {{"type", "object"}, {"description", command.summary}};
        for (const FieldRow& field : command.fields) {
            one["properties"][std::string(field.name)] = FieldSchema(field);
        }
        schema["$defs"][std::string(command.name)] = one;
    }
    Json kinds = Json::array({{{"$ref", "#/$defs/error"}}});
    for (const CommandRow& command : Commands())
        kinds.push_back({{"$ref", "#/$defs/" + std::string(command.name)}});
    schema["anyOf"] = kinds;
    return schema.dump(2) + "\n";
}

std::string Synopsis() {
    std::string out =
        "Usage: taxcalc answer [FILE]\n"
        "Read requests of today's law, one JSON object a line, from FILE or standard\n"
        "input, and answer each by one line of JSON, in order: the object that\n"
        "'taxcalc COMMAND --json' prints for the same inputs, or\n"
        "{\"error\":{\"class\":...,\"message\":...,\"field\":...}} (with \"line\", the item\n"
        "of a list). A request that cannot be answered does not stop the next.\n"
        "\n"
        "Every request names its \"command\" and may say \"language\": \"en\" (the\n"
        "default) or \"zh\", the language of an error's words. Amounts are text in\n"
        "yuan with at most two decimals (\"30000.00\") or whole numbers of yuan, never\n"
        "binary fractions; dates \"YYYY-MM-DD\", months \"YYYY-MM\"; a flag true or false.\n"
        "\n"
        "Commands and their inputs:\n";
    for (const CommandRow& command : Commands()) {
        out += "  " + std::string(command.name) + ": " + std::string(command.summary) + "\n";
        for (const InputRow& input : command.inputs) {
            std::string line = "    " + std::string(input.name);
            line.resize(std::max<std::size_t>(line.size() + 1, 22), ' ');
            line += KindName(input.kind);
            if (input.kind == InputKind::kList && !input.items.empty()) {
                if (input.items.size() == 1 && input.items.front().name.empty()) {
                    line += " of " + std::string(KindName(input.items.front().kind)) + "s";
                } else {
                    line += " of {";
                    for (const InputRow& member : input.items) {
                        if (line.back() != '{') line += ", ";
                        line += std::string(member.name);
                    }
                    line += "}";
                }
            }
            if (input.kind == InputKind::kChoice) {
                line += ":";
                for (const std::string_view choice : input.choices) line += " " + std::string(choice);
            }
            if (input.kind == InputKind::kWhole) {
                line += " " + std::to_string(input.least) + "-" + std::to_string(input.most);
            }
            if (input.required) line += ", required";
            if (!input.otherwise.empty()) line += ", otherwise " + std::string(input.otherwise);
            out += line + "\n";
        }
    }
    out +=
        "\n"
        "Example:\n"
        "  echo '{\"command\":\"pay\",\"kind\":\"labour\",\"amount\":\"30000.00\",\"on\":\"2026-03-01\"}' |\n"
        "    taxcalc answer\n"
        "\n"
        "Exit status:\n"
        "  0  every request was answered\n"
        "  1  some request was refused (every one is still answered), or reading or\n"
        "     writing failed\n"
        "  2  wrong usage\n";
    return out;
}

namespace {

// Text for roff: a hyphen as \- and a backslash doubled, so that names and
// options are copied as typed; a character beyond ASCII as \[uXXXX], which
// groff reads whatever the page's encoding.
std::string Roff(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        char32_t code = 0;
        const std::size_t length =
            static_cast<unsigned char>(c) < 0x80 ? 0 : messages::Utf8Sequence(text.substr(i), code);
        if (length != 0) {
            char escape[16];
            std::snprintf(escape, sizeof escape, "\\[u%04X]", static_cast<unsigned>(code));
            out += escape;
            i += length;
            continue;
        }
        if (c == '-') {
            out += "\\-";
        } else if (c == '\\') {
            out += "\\e";
        } else {
            out += c;
        }
        ++i;
    }
    if (!out.empty() && (out.front() == '.' || out.front() == '\'')) out.insert(0, "\\&");
    return out;
}

}  // namespace

std::string ManualCommands() {
    std::string out;
    for (const CommandRow& command : Commands()) {
        out += ".SS \"" + Roff(command.name) + "\": " + Roff(command.summary) + "\n";
        out += "Inputs:\n";
        for (const InputRow& input : command.inputs) {
            out += ".TP\n.B " + Roff(input.name) + "\n";
            std::string kind(KindName(input.kind));
            if (input.kind == InputKind::kChoice) {
                kind += ":";
                for (const std::string_view choice : input.choices) kind += " " + std::string(choice);
            }
            if (input.kind == InputKind::kWhole) {
                kind += " from " + std::to_string(input.least) + " to " + std::to_string(input.most);
            }
            if (input.kind == InputKind::kList && !input.items.empty()) {
                if (input.items.size() == 1 && input.items.front().name.empty()) {
                    kind += " of " + std::string(KindName(input.items.front().kind)) + "s";
                } else {
                    kind += " of objects:";
                    for (const InputRow& member : input.items) {
                        kind += " " + std::string(member.name) + " (" + std::string(KindName(member.kind)) +
                                (member.required ? ", required)" : ")");
                    }
                }
            }
            if (input.required) kind += ", required";
            if (!input.otherwise.empty()) kind += ", otherwise " + std::string(input.otherwise);
            out += Roff(kind) + ": " + Roff(input.meaning) + ".\n";
        }
        out += ".PP\nAnswer fields:\n";
        for (const FieldRow& field : command.fields) {
            out +=
                ".TP\n.B " + Roff(field.name) + "\n" + Roff(field.kind) + ": " + Roff(field.meaning) + ".\n";
        }
    }
    return out;
}

}  // namespace engine
