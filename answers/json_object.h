#pragma once
// A JSON object written member by member, in the order given: names are
// ours, texts are escaped, figures are strings in yuan with a point.
//   JsonObject().Text("kind", "labour").Yuan("tax", 80000).Null("edge").Done()
//   -> {"kind":"labour","tax":"800.00","edge":null}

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
    JsonObject() { out_.reserve(kUsualSize); }

    JsonObject& Text(std::string_view name, std::string_view value) {
        Name(name);
        messages::AppendJsonString(value, out_);
        return *this;
    }
    // Figures are digits, a point and a minus: written as they are, unescaped.
    JsonObject& Yuan(std::string_view name, law::Fen fen) {
        Name(name);
        out_ += '"';
        law::AppendYuan(fen, out_);
        out_ += '"';
        return *this;
    }
    // An amount that may be missing: null then.
    JsonObject& Yuan(std::string_view name, std::optional<law::Fen> fen) {
        return fen ? Yuan(name, *fen) : Null(name);
    }
    JsonObject& Number(std::string_view name, long long value) {
        Name(name);
        out_ += '"';
        out_ += std::to_string(value);
        out_ += '"';
        return *this;
    }
    JsonObject& Bool(std::string_view name, bool value) {
        Name(name);
        out_ += value ? "true" : "false";
        return *this;
    }
    JsonObject& Raw(std::string_view name, std::string_view json) {
        Name(name);
        out_ += json;
        return *this;
    }
    JsonObject& Null(std::string_view name) {
        Name(name);
        out_ += "null";
        return *this;
    }
    std::string Done() {
        out_ += '}';
        return std::move(out_);
    }

private:
    void Name(std::string_view name) {
        out_ += out_.size() > 1 ? ",\"" : "\"";
        out_ += name;
        out_ += "\":";
    }
    static constexpr std::size_t kUsualSize = 384;
    std::string out_ = "{";
};

}  // namespace answers
