#pragma once
// The catalogue of words (messages/words.json), its part for the law's
// answers: each problem's words in English and Chinese as a constant named
// by its key ("line.too_few_fields" -> words::kLineTooFewFields), with
// {name} marking a figure filled in.
//
//   Fill(words::kLineRepeated, Language::kChinese, {{"month", "2024-05"}})  -> "2024-05 出现了两次"

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace answers {

enum class Language { kEnglish, kChinese };

// A problem's words in both languages.
struct Words {
    std::string_view english;
    std::string_view chinese;
};

namespace words {
#include "law_words.inc"
}  // namespace words

using Marks = std::initializer_list<std::pair<std::string_view, std::string_view>>;

// The words in the language with each {name} replaced by its value; a mark
// with no value is left as it stands.
std::string Fill(const Words& words, Language language, Marks marks = {});

inline std::string_view In(const Words& words, Language language) {
    return language == Language::kChinese ? words.chinese : words.english;
}

}  // namespace answers
