#include "engine/words.h"

#include "answers/words.h"

namespace engine::words {
namespace {

using answers::Fill;
namespace catalogue = answers::words;

std::string Listed(std::span<const std::string_view> names) {
    std::string list;
    for (const std::string_view name : names) list += (list.empty() ? "" : ", ") + std::string(name);
    return list;
}

std::string CommandNames() {
    std::vector<std::string_view> names;
    for (const CommandRow& command : Commands()) names.push_back(command.name);
    return Listed(names);
}

}  // namespace

std::string TooLarge(Language language) { return Fill(catalogue::kRequestTooLarge, language); }

std::string NotAnObject(Language language) { return Fill(catalogue::kRequestNotAnObject, language); }

std::string BadLanguage(Language language) { return Fill(catalogue::kRequestBadLanguage, language); }

std::string NoCommand(Language language) {
    return Fill(catalogue::kRequestNoCommand, language, {{"commands", CommandNames()}});
}

std::string UnknownCommand(std::string_view name, Language language) {
    return Fill(catalogue::kRequestUnknownCommand, language, {{"name", name}, {"commands", CommandNames()}});
}

std::string UnknownInput(std::string_view name, std::string_view command, std::span<const InputRow> inputs,
                         Language language) {
    std::vector<std::string_view> names;
    for (const InputRow& input : inputs) names.push_back(input.name);
    const std::string known = names.empty() ? std::string("none") : Listed(names);
    return Fill(catalogue::kRequestUnknownInput, language,
                {{"name", name}, {"command", command}, {"inputs", known}});
}

std::string Missing(std::string_view name, Language language) {
    return Fill(catalogue::kRequestMissing, language, {{"name", name}});
}

std::string NotKind(const InputRow& row, Language language) {
    const std::string least = std::to_string(row.least);
    const std::string most = std::to_string(row.most);
    const answers::Words* words = &catalogue::kRequestListKind;
    switch (row.kind) {
        case InputKind::kAmount:
            return NotAmount(row.name, language);
        case InputKind::kDate:
            words = &catalogue::kRequestDateKind;
            break;
        case InputKind::kMonth:
            words = &catalogue::kRequestMonthKind;
            break;
        case InputKind::kWhole:
            words = &catalogue::kRequestWholeKind;
            break;
        case InputKind::kFlag:
            words = &catalogue::kRequestFlagKind;
            break;
        case InputKind::kText:
            words = &catalogue::kRequestTextKind;
            break;
        case InputKind::kChoice:
            words = &catalogue::kRequestChoiceKind;
            break;
        case InputKind::kList:
            break;
    }
    return Fill(*words, language,
                {{"name", row.name}, {"least", least}, {"most", most}, {"choices", Listed(row.choices)}});
}

std::string NotAmount(std::string_view name, Language language) {
    return Fill(catalogue::kRequestAmountKind, language, {{"name", name}});
}

std::string BinaryAmount(std::string_view name, std::string_view number, Language language) {
    return Fill(catalogue::kRequestBinaryAmount, language, {{"name", name}, {"number", number}});
}

std::string NotMonth(std::string_view name, std::string_view text, Language language) {
    return Fill(catalogue::kRequestNotMonth, language, {{"name", name}, {"text", text}});
}

std::string NotAChoice(const InputRow& row, std::string_view text, Language language) {
    return Fill(catalogue::kRequestNotAChoice, language,
                {{"name", row.name}, {"text", text}, {"choices", Listed(row.choices)}});
}

std::string TooManyItems(const InputRow& row, Language language) {
    return Fill(catalogue::kRequestTooManyItems, language,
                {{"name", row.name}, {"most", std::to_string(row.most_items)}});
}

std::string NotAnItem(std::string_view list, Language language) {
    return Fill(catalogue::kRequestNotAnItem, language, {{"name", list}});
}

std::string GivenTwice(std::string_view key, Language language) {
    return Fill(catalogue::kRequestGivenTwice, language, {{"name", key}});
}

std::string OneOf(std::string_view first, std::string_view second, Language language) {
    return Fill(catalogue::kRequestOneOf, language, {{"first", first}, {"second", second}});
}

std::string Needs(std::string_view name, std::string_view needed, Language language) {
    return Fill(catalogue::kRequestNeeds, language, {{"name", name}, {"needed", needed}});
}

std::string EitherOf(std::string_view first, std::string_view second, Language language) {
    return Fill(catalogue::kRequestEitherOf, language, {{"first", first}, {"second", second}});
}

}  // namespace engine::words
