#pragma once
// A JSON object written member by member, in the order given: names are
// ours, texts are escaped, figures are strings in yuan with a point.
//   JsonObject().Text("kind", "labour").Yuan("tax", 80000).Null("edge").Done()
//   -> {"kind":"labour","tax":"800.00","edge":null}

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "law/money.h"
#include "messages/escape.h"

namespace answers {

class JsonObject {
public:
    // Room for an answer's usual size, so that it is written without growing.
    JsonObject() : out_(own_) {
        own_.reserve(kUsualSize);
        Open();
    }
    // Written at the end of out instead, as an answer is appended to what
    // goes before it without a copy.
    explicit JsonObject(std::string& out) : out_(out) { Open(); }
    JsonObject(const JsonObject&) = delete;
    JsonObject& operator=(const JsonObject&) = delete;

    JsonObject& Text(std::string_view name, std::string_view value) {
        if (value.size() <= kValueRoom && Plain(value)) {
            Member member(*this, name);
            *member.at++ = '"';
            member.at = std::copy(value.begin(), value.end(), member.at);
            *member.at++ = '"';
            return *this;
        }
        Name(name);
        messages::AppendJsonString(value, out_);
        return *this;
    }
    // Figures are digits, a point and a minus: written as they are, unescaped.
    JsonObject& Yuan(std::string_view name, law::Fen fen) {
        Member member(*this, name);
        *member.at++ = '"';
        member.at = law::PutYuan(fen, member.at);
        *member.at++ = '"';
        return *this;
    }
    // An amount that may be missing: null then.
    JsonObject& Yuan(std::string_view name, std::optional<law::Fen> fen) {
        return fen ? Yuan(name, *fen) : Null(name);
    }
    JsonObject& Number(std::string_view name, long long value) {
        Member member(*this, name);
        *member.at++ = '"';
        member.at = std::to_chars(member.at, member.at + kValueRoom, value).ptr;
        *member.at++ = '"';
        return *this;
    }
    JsonObject& Bool(std::string_view name, bool value) { return Raw(name, value ? "true" : "false"); }
    JsonObject& Raw(std::string_view name, std::string_view json) {
        if (json.size() <= kValueRoom) {
            Member member(*this, name);
            member.at = std::copy(json.begin(), json.end(), member.at);
            return *this;
        }
        Name(name);
        out_ += json;
        return *this;
    }
    JsonObject& Null(std::string_view name) { return Raw(name, "null"); }
    // The object closed, and its text (none when it was written into a
    // string given).
    std::string Done() {
        out_ += '}';
        return std::move(own_);
    }

private:
    // A member's name and short value laid out on the stack and appended at
    // once: an answer has a few dozen members, and each append is a call
    // into the standard library (in WebAssembly too).
    static constexpr std::size_t kNameRoom = 48;
    static constexpr std::size_t kValueRoom = law::kYuanChars + 2;
    struct Member {
        Member(JsonObject& object, std::string_view name) : object(object) {
            if (name.size() > kNameRoom) {
                object.Name(name);  // a long name on its own; none of ours is
            } else {
                if (!object.First()) *at++ = ',';
                *at++ = '"';
                at = std::copy(name.begin(), name.end(), at);
                *at++ = '"';
                *at++ = ':';
            }
        }
        ~Member() { object.out_.append(text, static_cast<std::size_t>(at - text)); }
        Member(const Member&) = delete;
        Member& operator=(const Member&) = delete;

        JsonObject& object;
        char text[kNameRoom + 4 + kValueRoom];
        char* at = text;
    };

    // Printable ASCII without a quote or a backslash: nothing to escape.
    static bool Plain(std::string_view text) noexcept {
        return std::all_of(text.begin(), text.end(),
                           [](char c) { return c >= 0x20 && c < 0x7F && c != '"' && c != '\\'; });
    }
    void Open() {
        start_ = out_.size();
        out_ += '{';
    }
    bool First() const { return out_.size() == start_ + 1; }
    void Name(std::string_view name) {
        out_ += First() ? "\"" : ",\"";
        out_ += name;
        out_ += "\":";
    }
    static constexpr std::size_t kUsualSize = 384;
    std::string own_;
    std::string& out_;
    std::size_t start_ = 0;
};

}  // namespace answers
