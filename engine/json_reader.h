#pragma once
// A request's JSON read into a flat list of values, strictly (RFC 8259, in
// UTF-8), without an allocation for most requests: texts without escapes
// are views of the request itself, and the list is reused by the next
// request of the same thread. Nesting is limited, so that a request of a
// million '[' is refused rather than followed.
//
//   {"command":"pay","amount":"30000.00","on":"2026-03-01"}
//   -> [object(3): command="pay", amount="30000.00", on="2026-03-01"]

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Whether two names are the same, compared in place: names are short, and
// in WebAssembly a comparison through memcmp is a call into a byte loop.
constexpr bool SameName(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) return false;
    }
    return true;
}

enum class JsonKind : std::uint8_t { kNull, kFalse, kTrue, kInteger, kFraction, kString, kArray, kObject };

struct JsonValue {
    JsonKind kind = JsonKind::kNull;
    std::string_view name;  // a member's name; empty for an item of a list
    std::string_view text;  // a string's characters, a number as written
    // Objects and lists: their members follow, each with what it holds;
    // count is the number of members, size the values it spans, itself
    // included, so that the next member is at this one + size.
    std::uint32_t count = 0;
    std::uint32_t size = 1;
};

class JsonDocument {
public:
    // Reads text; false when it is not one JSON value (or nests deeper than
    // most_depth), with what is wrong in Problem().
    bool Read(std::string_view text, int most_depth);
    enum class Problem { kNone, kSyntax, kTooDeep };
    Problem Failure() const noexcept { return failure_; }

    const JsonValue& Root() const noexcept { return values_.front(); }
    // The members of an object or the items of a list, one after another.
    class Members {
    public:
        Members(const JsonValue* first, std::uint32_t count) : first_(first), count_(count) {}
        class Iterator {
        public:
            explicit Iterator(const JsonValue* at) : at_(at) {}
            const JsonValue& operator*() const noexcept { return *at_; }
            Iterator& operator++() noexcept {
                at_ += at_->size;
                return *this;
            }
            bool operator!=(const Iterator& other) const noexcept { return at_ != other.at_; }

        private:
            const JsonValue* at_;
        };
        Iterator begin() const noexcept { return Iterator(first_); }
        Iterator end() const noexcept {
            const JsonValue* at = first_;
            for (std::uint32_t i = 0; i < count_; ++i) at += at->size;
            return Iterator(at);
        }

    private:
        const JsonValue* first_;
        std::uint32_t count_;
    };
    static Members Of(const JsonValue& value) noexcept { return {&value + 1, value.count}; }
    // An object's member by name; none when absent.
    static const JsonValue* Find(const JsonValue& object, std::string_view name) noexcept;

private:
    bool Value(int depth);
    bool String(std::string_view& out);
    bool Number();
    void SkipSpace() noexcept;
    bool Fail(Problem problem = Problem::kSyntax) noexcept {
        failure_ = problem;
        return false;
    }

    std::string_view text_;
    std::size_t at_ = 0;
    int most_depth_ = 0;
    Problem failure_ = Problem::kNone;
    std::vector<JsonValue> values_;
    std::deque<std::string> decoded_;  // strings with escapes, written out
};

}  // namespace engine
