#include "engine/json_reader.h"

#include "messages/escape.h"

namespace engine {
namespace {

bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }

int HexDigit(char c) noexcept {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool JsonDocument::Read(std::string_view text, int most_depth) {
    text_ = text;
    at_ = 0;
    most_depth_ = most_depth;
    failure_ = Problem::kNone;
    values_.clear();
    decoded_.clear();
    SkipSpace();
    if (!Value(0)) return false;
    SkipSpace();
    return at_ == text_.size() || Fail();
}

const JsonValue* JsonDocument::Find(const JsonValue& object, std::string_view name) noexcept {
    for (const JsonValue& member : Of(object)) {
        if (SameName(member.name, name)) return &member;
    }
    return nullptr;
}

void JsonDocument::SkipSpace() noexcept {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r')) {
        ++at_;
    }
}

bool JsonDocument::Value(int depth) {
    if (at_ >= text_.size()) return Fail();
    const std::size_t index = values_.size();
    values_.emplace_back();
    const char c = text_[at_];
    const auto word = [&](std::string_view literal, JsonKind kind) {
        if (text_.substr(at_, literal.size()) != literal) return Fail();
        at_ += literal.size();
        values_[index].kind = kind;
        return true;
    };
    switch (c) {
        case 'n':
            return word("null", JsonKind::kNull);
        case 't':
            return word("true", JsonKind::kTrue);
        case 'f':
            return word("false", JsonKind::kFalse);
        case '"': {
            std::string_view text;
            if (!String(text)) return false;
            values_[index].kind = JsonKind::kString;
            values_[index].text = text;
            return true;
        }
        case '[':
        case '{': {
            if (depth + 1 > most_depth_) return Fail(Problem::kTooDeep);
            const bool object = c == '{';
            const char close = object ? '}' : ']';
            values_[index].kind = object ? JsonKind::kObject : JsonKind::kArray;
            ++at_;
            SkipSpace();
            std::uint32_t count = 0;
            if (at_ < text_.size() && text_[at_] == close) {
                ++at_;
            } else {
                for (;;) {
                    std::string_view name;
                    if (object) {
                        if (at_ >= text_.size() || text_[at_] != '"' || !String(name)) return Fail();
                        SkipSpace();
                        if (at_ >= text_.size() || text_[at_] != ':') return Fail();
                        ++at_;
                        SkipSpace();
                    }
                    const std::size_t member = values_.size();
                    if (!Value(depth + 1)) return false;
                    values_[member].name = name;
                    ++count;
                    SkipSpace();
                    if (at_ >= text_.size()) return Fail();
                    if (text_[at_] == ',') {
                        ++at_;
                        SkipSpace();
                        continue;
                    }
                    if (text_[at_] != close) return Fail();
                    ++at_;
                    break;
                }
            }
            values_[index].count = count;
            values_[index].size = static_cast<std::uint32_t>(values_.size() - index);
            return true;
        }
        default:
            return Number();
    }
}

bool JsonDocument::Number() {
    const std::size_t start = at_;
    const std::size_t index = values_.size() - 1;
    if (at_ < text_.size() && text_[at_] == '-') ++at_;
    if (at_ >= text_.size() || !IsDigit(text_[at_])) return Fail();
    if (text_[at_] == '0') {
        ++at_;
    } else {
        while (at_ < text_.size() && IsDigit(text_[at_])) ++at_;
    }
    bool fraction = false;
    if (at_ < text_.size() && text_[at_] == '.') {
        fraction = true;
        ++at_;
        if (at_ >= text_.size() || !IsDigit(text_[at_])) return Fail();
        while (at_ < text_.size() && IsDigit(text_[at_])) ++at_;
    }
    if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
        fraction = true;
        ++at_;
        if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
        if (at_ >= text_.size() || !IsDigit(text_[at_])) return Fail();
        while (at_ < text_.size() && IsDigit(text_[at_])) ++at_;
    }
    values_[index].kind = fraction ? JsonKind::kFraction : JsonKind::kInteger;
    values_[index].text = text_.substr(start, at_ - start);
    return true;
}

// A string at text_[at_] (its opening quote): a view of the request where
// it holds no escape, else its characters written out.
bool JsonDocument::String(std::string_view& out) {
    const std::size_t start = ++at_;
    std::string* decoded = nullptr;
    std::size_t copied = start;  // the bytes before it are in decoded
    while (at_ < text_.size()) {
        // A run of plain characters (printable ASCII but the quote and the
        // backslash: every character of most requests) passed at once.
        {
            const char* at = text_.data() + at_;
            const char* const end = text_.data() + text_.size();
            while (at != end && static_cast<unsigned char>(*at) >= 0x20 &&
                   static_cast<unsigned char>(*at) < 0x80 && *at != '"' && *at != '\\')
                ++at;
            at_ = static_cast<std::size_t>(at - text_.data());
            if (at == end) break;
        }
        const auto c = static_cast<unsigned char>(text_[at_]);
        if (c == '"') {
            if (decoded == nullptr) {
                out = text_.substr(start, at_ - start);
            } else {
                decoded->append(text_.substr(copied, at_ - copied));
                out = *decoded;
            }
            ++at_;
            return true;
        }
        if (c < 0x20) return Fail();
        if (c >= 0x80) {
            char32_t code = 0;
            const std::size_t length = messages::Utf8Sequence(text_.substr(at_), code);
            if (length == 0) return Fail();
            at_ += length;
            continue;
        }
        if (decoded == nullptr) decoded = &decoded_.emplace_back();
        decoded->append(text_.substr(copied, at_ - copied));
        if (++at_ >= text_.size()) return Fail();
        const char escape = text_[at_++];
        switch (escape) {
            case '"':
            case '\\':
            case '/':
                *decoded += escape;
                break;
            case 'b':
                *decoded += '\b';
                break;
            case 'f':
                *decoded += '\f';
                break;
            case 'n':
                *decoded += '\n';
                break;
            case 'r':
                *decoded += '\r';
                break;
            case 't':
                *decoded += '\t';
                break;
            case 'u': {
                const auto hex4 = [&](std::uint32_t& code) {
                    if (at_ + 4 > text_.size()) return false;
                    code = 0;
                    for (int i = 0; i < 4; ++i) {
                        const int digit = HexDigit(text_[at_++]);
                        if (digit < 0) return false;
                        code = code * 16 + static_cast<std::uint32_t>(digit);
                    }
                    return true;
                };
                std::uint32_t code = 0;
                if (!hex4(code)) return Fail();
                if (code >= 0xDC00 && code <= 0xDFFF) return Fail();  // a second half alone
                if (code >= 0xD800 && code <= 0xDBFF) {
                    std::uint32_t low = 0;
                    if (text_.substr(at_, 2) != "\\u") return Fail();
                    at_ += 2;
                    if (!hex4(low) || low < 0xDC00 || low > 0xDFFF) return Fail();
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                }
                messages::AppendUtf8(code, *decoded);
                break;
            }
            default:
                return Fail();
        }
        copied = at_;
    }
    return Fail();
}

}  // namespace engine
