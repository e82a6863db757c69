#include "engine/request.h"

#include <algorithm>
#include <charconv>

#include "engine/json_reader.h"
#include "engine/words.h"

namespace engine {
namespace {}  // namespace

// Reads one object's members by a table of inputs into values.
class RequestReader {
public:
    RequestReader(answers::Language language, Problem& problem) : language_(language), problem_(problem) {}

    bool Object(const JsonValue& object, std::span<const InputRow> inputs, std::string_view command,
                Values& values, std::size_t line) {
        line_ = line;
        values.entries_.reserve(inputs.size());
        for (const JsonValue& value : JsonDocument::Of(object)) {
            const std::string_view name = value.name;
            if (line == 0 && (SameName(name, "command") || SameName(name, "language"))) continue;
            const InputRow* row = nullptr;
            for (const InputRow& input : inputs) {
                if (SameName(input.name, name)) {
                    row = &input;
                    break;
                }
            }
            if (row == nullptr) return Fail(name, words::UnknownInput(name, command, inputs, language_));
            if (value.kind == JsonKind::kNull) continue;  // as if not given
            Values::Entry entry;
            entry.row = row;
            if (!Value(*row, value, entry)) return false;
            values.entries_.push_back(std::move(entry));
        }
        for (const InputRow& input : inputs) {
            const auto given = [&input](const Values::Entry& entry) { return entry.row == &input; };
            if (input.required && std::none_of(values.entries_.begin(), values.entries_.end(), given)) {
                return Fail(input.name, words::Missing(input.name, language_));
            }
        }
        return true;
    }

private:
    bool Fail(std::string_view field, std::string message, std::string_view class_name = kRequestClass) {
        problem_.class_name = class_name;
        problem_.message = std::move(message);
        problem_.field = std::string(field);
        problem_.line = line_;
        return false;
    }

    bool Value(const InputRow& row, const JsonValue& value, Values::Entry& entry) {
        switch (row.kind) {
            case InputKind::kAmount:
                return Amount(row.name, value, entry.fen);
            case InputKind::kDate:
            case InputKind::kMonth: {
                if (value.kind != JsonKind::kString) return Fail(row.name, words::NotKind(row, language_));
                const std::string_view text = value.text;
                const auto date = row.kind == InputKind::kDate ? law::ReadDate(text) : law::ReadMonth(text);
                if (!date) {
                    return Fail(row.name, row.kind == InputKind::kDate
                                              ? answers::DateProblemMessage(text, language_)
                                              : words::NotMonth(row.name, text, language_));
                }
                entry.date = *date;
                return true;
            }
            case InputKind::kWhole:
                return Whole(row, value, entry.whole);
            case InputKind::kFlag:
                if (value.kind != JsonKind::kTrue && value.kind != JsonKind::kFalse) {
                    return Fail(row.name, words::NotKind(row, language_));
                }
                entry.flag = value.kind == JsonKind::kTrue;
                return true;
            case InputKind::kText:
                if (value.kind != JsonKind::kString || value.text.size() > static_cast<std::size_t>(row.most))
                    return Fail(row.name, words::NotKind(row, language_));
                entry.text = value.text;
                return true;
            case InputKind::kChoice: {
                if (value.kind != JsonKind::kString) return Fail(row.name, words::NotKind(row, language_));
                const std::string_view text = value.text;
                for (const std::string_view choice : row.choices) {
                    if (choice == text) {
                        entry.text = choice;
                        return true;
                    }
                }
                return Fail(row.name, words::NotAChoice(row, text, language_));
            }
            case InputKind::kList:
                return List(row, value, entry);
        }
        return false;
    }

    // An amount as text ("30000.00") or a whole number of yuan (30000); a
    // binary fraction (30000.5) may already have lost a digit and is refused.
    bool Amount(std::string_view name, const JsonValue& value, law::Fen& fen) {
        if (value.kind == JsonKind::kFraction) {
            return Fail(name, words::BinaryAmount(name, value.text, language_), kAmountClass);
        }
        if (value.kind != JsonKind::kString && value.kind != JsonKind::kInteger) {
            return Fail(name, words::NotAmount(name, language_));
        }
        const std::string_view text = value.text;
        const law::AmountRead read = law::ReadYuan(text);
        if (read.problem != law::AmountProblem::kNone) {
            return Fail(
                name, std::string(name) + ": " + answers::AmountProblemMessage(read.problem, text, language_),
                kAmountClass);
        }
        fen = read.fen;
        return true;
    }

    // A whole number, or its digits as text.
    bool Whole(const InputRow& row, const JsonValue& value, long long& whole) {
        bool read = false;
        if (value.kind == JsonKind::kInteger || value.kind == JsonKind::kString) {
            const std::string_view text = value.text;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), whole);
            read = error == std::errc{} && end == text.data() + text.size() && !text.empty();
        }
        if (!read || whole < row.least || whole > row.most)
            return Fail(row.name, words::NotKind(row, language_));
        return true;
    }

    bool List(const InputRow& row, const JsonValue& value, Values::Entry& entry) {
        if (value.kind != JsonKind::kArray) return Fail(row.name, words::NotKind(row, language_));
        if (row.most_items > 0 && value.count > static_cast<std::uint64_t>(row.most_items)) {
            return Fail(row.name, words::TooManyItems(row, language_));
        }
        const bool of_values = row.items.size() == 1 && row.items.front().name.empty();
        std::size_t number = 0;
        for (const JsonValue& item : JsonDocument::Of(value)) {
            ++number;
            if (of_values) {
                line_ = number;
                law::Fen fen = 0;
                if (!Amount(row.name, item, fen)) return false;
                entry.amounts.push_back(fen);
                continue;
            }
            if (item.kind != JsonKind::kObject) {
                line_ = number;
                return Fail(row.name, words::NotAnItem(row.name, language_));
            }
            Values values;
            if (!Object(item, row.items, row.name, values, number)) {
                // An item's problem names the list, the item by its number
                // (its words name the item's input).
                problem_.field = std::string(row.name);
                return false;
            }
            entry.items.push_back(std::move(values));
        }
        line_ = 0;
        return true;
    }

    answers::Language language_;
    Problem& problem_;
    std::size_t line_ = 0;
};

const Values::Entry* Values::Find(std::string_view name) const noexcept {
    for (const Entry& entry : entries_) {
        if (SameName(entry.row->name, name)) return &entry;
    }
    return nullptr;
}

std::optional<law::Fen> Values::Amount(std::string_view name) const noexcept {
    const Entry* entry = Find(name);
    return entry ? std::optional(entry->fen) : std::nullopt;
}

std::optional<law::Date> Values::Date(std::string_view name) const noexcept {
    const Entry* entry = Find(name);
    return entry ? std::optional(entry->date) : std::nullopt;
}

std::optional<long long> Values::Whole(std::string_view name) const noexcept {
    const Entry* entry = Find(name);
    return entry ? std::optional(entry->whole) : std::nullopt;
}

bool Values::Flag(std::string_view name) const noexcept {
    const Entry* entry = Find(name);
    return entry != nullptr && entry->flag;
}

std::string_view Values::Choice(std::string_view name) const noexcept {
    const Entry* entry = Find(name);
    return entry ? std::string_view(entry->text) : std::string_view();
}

std::span<const Values> Values::Items(std::string_view name) const noexcept {
    const Entry* entry = Find(name);
    return entry ? std::span<const Values>(entry->items) : std::span<const Values>();
}

std::span<const law::Fen> Values::Amounts(std::string_view name) const noexcept {
    const Entry* entry = Find(name);
    return entry ? std::span<const law::Fen>(entry->amounts) : std::span<const law::Fen>();
}

bool ReadRequest(std::string_view json, Request& request, Problem& problem) {
    problem = Problem{};
    answers::Language language = answers::Language::kEnglish;
    // Each thread reads into its own document, kept for its next request.
    thread_local JsonDocument document;
    if (json.size() > kMaxRequestBytes || !document.Read(json, kMaxRequestDepth)) {
        const bool too_large =
            json.size() > kMaxRequestBytes || document.Failure() == JsonDocument::Problem::kTooDeep;
        problem.message = too_large ? words::TooLarge(language) : words::NotAnObject(language);
        return false;
    }
    const JsonValue& object = document.Root();
    if (object.kind != JsonKind::kObject) {
        problem.message = words::NotAnObject(language);
        return false;
    }
    if (const JsonValue* found = JsonDocument::Find(object, "language")) {
        if (found->kind == JsonKind::kString && found->text == "zh") {
            language = answers::Language::kChinese;
        } else if (found->kind != JsonKind::kString || found->text != "en") {
            problem.message = words::BadLanguage(language);
            problem.field = "language";
            return false;
        }
    }
    const JsonValue* command = JsonDocument::Find(object, "command");
    if (command == nullptr || command->kind != JsonKind::kString) {
        problem.message = words::NoCommand(language);
        problem.field = "command";
        return false;
    }
    request.command = FindCommand(command->text);
    if (request.command == nullptr) {
        problem.message = words::UnknownCommand(command->text, language);
        problem.field = "command";
        return false;
    }
    request.values.language_ = language;
    RequestReader reader(language, problem);
    return reader.Object(object, request.command->inputs, request.command->name, request.values, 0);
}

}  // namespace engine
