#include "engine/words.h"

namespace engine::words {
namespace {

std::string Say(Language language, std::string english, std::string chinese) {
    return language == Language::kChinese ? std::move(chinese) : std::move(english);
}

// A name or text as the message quotes it.
std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string Listed(std::span<const std::string_view> names) {
    std::string list;
    for (const std::string_view name : names) list += (list.empty() ? "" : ", ") + std::string(name);
    return list;
}

}  // namespace

std::string TooLarge(Language language) {
    return Say(language, "the request is too large or nests too deeply (at most 1 MiB and 16 levels)",
               "请求过大或嵌套过深（至多 1 MiB、16 层）");
}

std::string NotAnObject(Language language) {
    return Say(language, "the request is not a JSON object", "请求不是一个 JSON 对象");
}

std::string BadLanguage(Language language) {
    return Say(language, "\"language\" is \"en\" or \"zh\"", "“language”只能是“en”或“zh”");
}

std::string NoCommand(Language language) {
    std::vector<std::string_view> names;
    for (const CommandRow& command : Commands()) names.push_back(command.name);
    return Say(language, "the request names no \"command\" (" + Listed(names) + ")",
               "请求没有给出“command”（" + Listed(names) + "）");
}

std::string UnknownCommand(std::string_view name, Language language) {
    std::vector<std::string_view> names;
    for (const CommandRow& command : Commands()) names.push_back(command.name);
    return Say(language, Quoted(name) + " is not a command; the commands are " + Listed(names),
               "“" + std::string(name) + "”不是命令；命令有 " + Listed(names));
}

std::string UnknownInput(std::string_view name, std::string_view command, std::span<const InputRow> inputs,
                         Language language) {
    std::vector<std::string_view> names;
    for (const InputRow& input : inputs) names.push_back(input.name);
    const std::string known = names.empty() ? std::string("none") : Listed(names);
    return Say(
        language, Quoted(name) + " is not an input of " + Quoted(command) + " (its inputs: " + known + ")",
        "“" + std::string(name) + "”不是“" + std::string(command) + "”的输入项（输入项：" + known + "）");
}

std::string Missing(std::string_view name, Language language) {
    return Say(language, Quoted(name) + " is required", "缺少“" + std::string(name) + "”");
}

std::string NotKind(const InputRow& row, Language language) {
    const std::string name(row.name);
    switch (row.kind) {
        case InputKind::kAmount:
            return NotAmount(row.name, language);
        case InputKind::kDate:
            return Say(language, Quoted(name) + " is a date as text, \"YYYY-MM-DD\"",
                       "“" + name + "”应为日期文本“YYYY-MM-DD”");
        case InputKind::kMonth:
            return Say(language, Quoted(name) + " is a month as text, \"YYYY-MM\"",
                       "“" + name + "”应为月份文本“YYYY-MM”");
        case InputKind::kWhole:
            return Say(language,
                       Quoted(name) + " is a whole number from " + std::to_string(row.least) + " to " +
                           std::to_string(row.most),
                       "“" + name + "”应为 " + std::to_string(row.least) + " 到 " + std::to_string(row.most) +
                           " 之间的整数");
        case InputKind::kFlag:
            return Say(language, Quoted(name) + " is true or false", "“" + name + "”应为 true 或 false");
        case InputKind::kText:
            return Say(language,
                       Quoted(name) + " is a text of at most " + std::to_string(row.most) + " bytes",
                       "“" + name + "”应为不超过 " + std::to_string(row.most) + " 字节的文本");
        case InputKind::kChoice:
            return Say(language, Quoted(name) + " is one of " + Listed(row.choices),
                       "“" + name + "”应为以下之一：" + Listed(row.choices));
        case InputKind::kList:
            break;
    }
    return Say(language, Quoted(name) + " is a list", "“" + name + "”应为列表");
}

std::string NotAmount(std::string_view name, Language language) {
    return Say(language, Quoted(name) + " is an amount in yuan as text (\"30000.00\") or a whole number",
               "“" + std::string(name) + "”应为以元为单位的金额文本（如“30000.00”）或整数");
}

std::string BinaryAmount(std::string_view name, std::string_view number, Language language) {
    return Say(language,
               Quoted(name) + " is the binary fraction " + std::string(number) +
                   ", which may already have lost a digit: give amounts as text, \"30000.50\"",
               "“" + std::string(name) + "”是二进制小数 " + std::string(number) +
                   "，可能已丢失数位：请以文本给出金额，如“30000.50”");
}

std::string NotMonth(std::string_view name, std::string_view text, Language language) {
    return Say(language, Quoted(name) + ": '" + std::string(text) + "' is not a month YYYY-MM",
               "“" + std::string(name) + "”：“" + std::string(text) + "”不是 YYYY-MM 格式的月份");
}

std::string NotAChoice(const InputRow& row, std::string_view text, Language language) {
    return Say(
        language, Quoted(row.name) + ": '" + std::string(text) + "' is not one of " + Listed(row.choices),
        "“" + std::string(row.name) + "”：“" + std::string(text) + "”不是以下之一：" + Listed(row.choices));
}

std::string TooManyItems(const InputRow& row, Language language) {
    return Say(language, Quoted(row.name) + " holds at most " + std::to_string(row.most_items) + " items",
               "“" + std::string(row.name) + "”至多 " + std::to_string(row.most_items) + " 项");
}

std::string NotAnItem(std::string_view list, Language language) {
    return Say(language, "each item of " + Quoted(list) + " is an object",
               "“" + std::string(list) + "”的每一项应为对象");
}

std::string GivenTwice(std::string_view key, Language language) {
    return Say(language, "this " + Quoted(key) + " is given twice; give each once",
               "这个“" + std::string(key) + "”重复出现，每个只能给出一次");
}

std::string OneOf(std::string_view first, std::string_view second, Language language) {
    return Say(language, Quoted(first) + " and " + Quoted(second) + " exclude each other; give one",
               "“" + std::string(first) + "”与“" + std::string(second) + "”只能给出一个");
}

std::string Needs(std::string_view name, std::string_view needed, Language language) {
    return Say(language, Quoted(name) + " goes with " + Quoted(needed),
               "“" + std::string(name) + "”须与“" + std::string(needed) + "”一起给出");
}

std::string EitherOf(std::string_view first, std::string_view second, Language language) {
    return Say(language, "give " + Quoted(first) + " or " + Quoted(second),
               "请给出“" + std::string(first) + "”或“" + std::string(second) + "”");
}

}  // namespace engine::words
