#pragma once
// The words for a request's own problems, in English and in Chinese (the
// law's problems are answers/law_messages.h's).

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "answers/law_messages.h"
#include "engine/commands.h"

namespace engine::words {

using answers::Language;

std::string TooLarge(Language language);
std::string NotAnObject(Language language);
std::string BadLanguage(Language language);
std::string NoCommand(Language language);
std::string UnknownCommand(std::string_view name, Language language);
std::string UnknownInput(std::string_view name, std::string_view command, std::span<const InputRow> inputs,
                         Language language);
std::string Missing(std::string_view name, Language language);
// An input of the wrong kind, or a whole number outside its limits.
std::string NotKind(const InputRow& row, Language language);
std::string NotAmount(std::string_view name, Language language);
std::string BinaryAmount(std::string_view name, std::string_view number, Language language);
std::string NotMonth(std::string_view name, std::string_view text, Language language);
std::string NotAChoice(const InputRow& row, std::string_view text, Language language);
std::string TooManyItems(const InputRow& row, Language language);
std::string NotAnItem(std::string_view list, Language language);
// A list's item given a second time (its key named).
std::string GivenTwice(std::string_view key, Language language);
// Two inputs that exclude each other, or one that needs another.
std::string OneOf(std::string_view first, std::string_view second, Language language);
std::string Needs(std::string_view name, std::string_view needed, Language language);
std::string EitherOf(std::string_view first, std::string_view second, Language language);

}  // namespace engine::words
