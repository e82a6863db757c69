#pragma once
// The law's commands as one table: for each, its name, its inputs (name,
// kind, unit, whether required or its default, limits) and its answer's
// fields. Requests are read and checked by it (engine/request.h), the JSON
// Schema of requests and answers is made from it (engine/schema.h), and
// taxcalc's and the manual's synopses are checked against it.
//
// A request is a JSON object naming its command and giving its inputs by
// name, every amount as text with at most two decimals (or a whole number
// of yuan), dates as YYYY-MM-DD, months as YYYY-MM:
//   {"command":"pay","kind":"labour","amount":"30000.00","on":"2026-03-01"}

#include <span>
#include <string>
#include <string_view>

namespace engine {

enum class InputKind {
    kAmount,  // yuan: "30000.00" or 30000; never a binary fraction
    kDate,    // "2026-03-01"
    kMonth,   // "2026-03"
    kWhole,   // a whole number within [least, most]
    kChoice,  // one of choices
    kFlag,    // true or false
    kText,    // a text as a person typed it, at most most bytes
    kList,    // a list of items, each as items describe (one row without a
              // name: the items are values of that kind)
};

struct InputRow {
    std::string_view name;
    InputKind kind;
    std::string_view meaning;
    bool required = false;
    // What an input not given stands for, in words ("0.00", "today").
    std::string_view otherwise = {};
    long long least = 0;  // kWhole
    long long most = 0;   // kWhole; kText: its most bytes
    std::span<const std::string_view> choices = {};
    std::span<const struct InputRow> items = {};
    // A kList's most items.
    long long most_items = 0;
};

// A field of the answer: its name, its kind ("amount", "date", "month",
// "whole", "text", "flag", "object", "list") and what it means.
struct FieldRow {
    std::string_view name;
    std::string_view kind;
    std::string_view meaning;
    bool may_be_null = false;
};

class Values;
struct Problem;

struct CommandRow {
    std::string_view name;
    std::string_view summary;
    std::span<const InputRow> inputs;
    std::span<const FieldRow> fields;
    // Appends the answer (one JSON object) to out, or says the problem and
    // returns false.
    bool (*answer)(const Values& values, std::string& out, Problem& problem);
};

std::span<const CommandRow> Commands() noexcept;
const CommandRow* FindCommand(std::string_view name) noexcept;
// A command's input by name; none when either is not in the table.
const InputRow* FindInput(std::string_view command, std::string_view input) noexcept;

// The inputs every request may carry besides its command's: "command" and
// "language" ("en", the default, or "zh": the language of an error's words).
std::span<const InputRow> CommonInputs() noexcept;

std::string_view KindName(InputKind kind) noexcept;  // "amount", "date", ...

}  // namespace engine
