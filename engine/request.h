#pragma once
// A request read and checked by the command table: its values by input
// name, each of its input's kind, or the problem with it.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "answers/law_messages.h"
#include "engine/commands.h"
#include "law/date.h"
#include "law/money.h"

namespace engine {

// The classes of a request's problems: the request itself (not JSON, not
// an object, an unknown command or input, an input of the wrong kind, one
// missing), an amount that cannot be read, a rule the law does not have
// on that date, a line of a year that cannot be used, a pay after tax no
// salary leaves.
inline constexpr std::string_view kRequestClass = "ERequest";
inline constexpr std::string_view kAmountClass = "EAmount";
inline constexpr std::string_view kNoRuleClass = "ENoRule";
inline constexpr std::string_view kInputLineClass = "EInputLine";
inline constexpr std::string_view kRangeClass = "ERangeError";

// A request's JSON is at most this long and this deep: a payroll's year is
// a few kilobytes, and the reader must not be led into deep recursion.
inline constexpr std::size_t kMaxRequestBytes = 1 << 20;
inline constexpr int kMaxRequestDepth = 16;

struct Problem {
    std::string_view class_name = kRequestClass;
    std::string message;
    std::string field;     // the input concerned; empty for the whole request
    std::size_t line = 0;  // a list's item, from 1 (a year's month); 0 for none
};

// The values of a request (or of one item of a list), by input name.
class Values {
public:
    bool Has(std::string_view name) const noexcept { return Find(name) != nullptr; }
    std::optional<law::Fen> Amount(std::string_view name) const noexcept;
    law::Fen AmountOr(std::string_view name, law::Fen otherwise) const noexcept {
        return Amount(name).value_or(otherwise);
    }
    std::optional<law::Date> Date(std::string_view name) const noexcept;  // a date or a month
    std::optional<long long> Whole(std::string_view name) const noexcept;
    bool Flag(std::string_view name) const noexcept;
    std::string_view Choice(std::string_view name) const noexcept;  // empty when not given
    // A text as given; empty when not given. A view of the request, valid
    // while it is answered.
    std::string_view Text(std::string_view name) const noexcept { return Choice(name); }
    std::span<const Values> Items(std::string_view name) const noexcept;
    std::span<const law::Fen> Amounts(std::string_view name) const noexcept;

    answers::Language Language() const noexcept { return language_; }

private:
    friend class RequestReader;
    friend bool ReadRequest(std::string_view json, struct Request& request, struct Problem& problem);
    struct Entry {
        const InputRow* row = nullptr;
        law::Fen fen = 0;
        law::Date date;
        long long whole = 0;
        bool flag = false;
        std::string_view text;  // a choice, one of the row's own; a text
        std::vector<Values> items;
        std::vector<law::Fen> amounts;
    };
    const Entry* Find(std::string_view name) const noexcept;
    std::vector<Entry> entries_;
    answers::Language language_ = answers::Language::kEnglish;
};

// Reads a request's JSON: its command and its values, or the problem (in
// the request's language where it could be read).
struct Request {
    const CommandRow* command = nullptr;
    Values values;
};
bool ReadRequest(std::string_view json, Request& request, Problem& problem);

}  // namespace engine
