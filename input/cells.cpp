#include "input/cells.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace input {
namespace {

constexpr bool IsBlank(char c) noexcept { return c == ' ' || c == '\t'; }
constexpr bool IsSpace(char c) noexcept { return c == ' '; }

// The separator of a line's cells: a tab, a semicolon or a comma outside
// quotes, or else blanks (0); quoted tells whether the line holds a quote
// (a tab before any quote decides without looking further).
char SeparatorOf(std::string_view line, bool& quoted_line) noexcept {
    // One pass for a line without quotes.
    bool semicolon = false;
    bool comma = false;
    quoted_line = false;
    for (const char c : line) {
        if (c == '"') {
            quoted_line = true;
            break;
        }
        if (c == '\t') {
            quoted_line = true;  // not looked for beyond the tab
            return '\t';
        }
        semicolon |= c == ';';
        comma |= c == ',';
    }
    if (!quoted_line) return semicolon ? ';' : comma ? ',' : 0;
    semicolon = false;
    comma = false;
    bool quoted = false;
    for (const char c : line) {
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == '\t') return '\t';
        if (c == ';') semicolon = true;
        if (c == ',') comma = true;
    }
    return semicolon ? ';' : comma ? ',' : 0;
}

// A quoted cell from its opening quote at `at`: its text up to the closing
// quote, `at` moved past it. Not closed: kBadQuote.
Cell QuotedCell(std::string_view line, std::size_t& at, Split& split) noexcept {
    const std::size_t open = at++;
    while (at < line.size()) {
        if (line[at] == '"') {
            if (at + 1 < line.size() && line[at + 1] == '"') {
                at += 2;
                continue;
            }
            const Cell cell{line.substr(open + 1, at - open - 1), true, true};
            ++at;
            return cell;
        }
        ++at;
    }
    if (split.problem == SplitProblem::kNone) split = {SplitProblem::kBadQuote, line.substr(open)};
    return {line.substr(open + 1), true, true};
}

void Refuse(Split& split, SplitProblem problem, std::string_view text) noexcept {
    if (split.problem == SplitProblem::kNone) split = {problem, text};
}

void SplitByBlanks(std::string_view line, std::vector<Cell>& cells, Split& split) {
    std::size_t at = 0;
    for (;;) {
        while (at < line.size() && IsBlank(line[at])) ++at;
        if (at == line.size()) return;
        const std::size_t start = at;
        if (line[at] == '"') {
            cells.push_back(QuotedCell(line, at, split));
            if (at < line.size() && !IsBlank(line[at]))
                Refuse(split, SplitProblem::kBadQuote, line.substr(start));
        } else {
            while (at < line.size() && !IsBlank(line[at])) ++at;
            const std::string_view text = line.substr(start, at - start);
            if (text.find('"') != std::string_view::npos) Refuse(split, SplitProblem::kBadQuote, text);
            cells.push_back({text});
        }
    }
}

// Cells separated by a separator; Blank tells the blanks around a cell
// (between tabs only spaces, elsewhere tabs too).
template <bool (*Blank)(char) noexcept>
void SplitBy(std::string_view line, char separator, bool quoted_line, std::vector<Cell>& cells,
             Split& split) {
    const bool tabs = separator == '\t';
    const std::size_t size = line.size();
    std::size_t at = 0;
    for (;;) {
        while (at < size && Blank(line[at])) ++at;
        const std::size_t start = at;
        if (at < size && line[at] == '"') {
            cells.push_back(QuotedCell(line, at, split));
            while (at < size && Blank(line[at])) ++at;
            if (at < size && line[at] != separator) {
                Refuse(split, SplitProblem::kBadQuote, line.substr(start));
                while (at < size && line[at] != separator) ++at;
            }
        } else {
            std::size_t end = line.find(separator, at);
            if (end == std::string_view::npos) end = size;
            at = end;
            while (end > start && Blank(line[end - 1])) --end;
            const std::string_view text = line.substr(start, end - start);
            // A quote inside an unquoted cell is a quote out of place.
            if (quoted_line && text.find('"') != std::string_view::npos)
                Refuse(split, SplitProblem::kBadQuote, text);
            cells.push_back({text, false, tabs});
        }
        if (at >= size) break;
        ++at;  // the separator
    }
    // Empty cells at the end of a row, as spreadsheets pad rows to the
    // widest one, are no cells.
    while (!cells.empty() && cells.back().text.empty() && !cells.back().quoted) cells.pop_back();
}

// Eight characters at a time, in a word's bytes. The bytes equal to c
// have their top bit set in the result, exactly (no carry crosses a byte).
constexpr std::uint64_t kOnes = 0x0101010101010101;
constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7F;
constexpr std::uint64_t kTop = 0x8080808080808080;
constexpr std::uint64_t BytesEqual(std::uint64_t word, char c) noexcept {
    const std::uint64_t x = word ^ (kOnes * static_cast<unsigned char>(c));
    return ~(((x & kLow7) + kLow7) | x | kLow7);
}
// Whether any byte is below n (at most 128).
constexpr bool AnyByteBelow(std::uint64_t word, unsigned char n) noexcept {
    return ((word - kOnes * n) & ~word & kTop) != 0;
}

// The eight characters from at, the first in the lowest byte; past the
// line's end, letters, which nothing looks for.
std::uint64_t WordAt(std::string_view line, std::size_t at) noexcept {
    const std::size_t rest = line.size() - at;
    std::uint64_t word = 0;
    if (rest >= 8) {
        std::memcpy(&word, line.data() + at, 8);
        if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
        return word;
    }
    for (std::size_t i = 0; i < rest; ++i)
        word |= std::uint64_t{static_cast<unsigned char>(line[at + i])} << (8 * i);
    return word | (kOnes * 'x') << (8 * rest);
}

// The line as most payroll files write it, cells between commas with no
// quote, tab, semicolon or blank, split in one pass; false for any other
// line (cells then left cleared), which the general splitting reads.
bool SplitPlainCsv(std::string_view line, std::vector<Cell>& cells) {
    std::size_t start = 0;
    for (std::size_t at = 0; at < line.size(); at += 8) {
        const std::uint64_t word = WordAt(line, at);
        // A quote, a tab or a blank are below the comma, as few other
        // characters are (those lines are read the general way too).
        static_assert('"' < ',' && '\t' < ',' && ' ' < ',');
        if (AnyByteBelow(word, ',') || BytesEqual(word, ';') != 0) {
            cells.clear();
            return false;
        }
        for (std::uint64_t commas = BytesEqual(word, ','); commas != 0; commas &= commas - 1) {
            const std::size_t comma = at + static_cast<std::size_t>(std::countr_zero(commas)) / 8;
            cells.push_back({line.substr(start, comma - start)});
            start = comma + 1;
        }
    }
    if (cells.empty()) return false;  // no comma: cells between blanks, or one
    cells.push_back({line.substr(start)});
    while (!cells.empty() && cells.back().text.empty()) cells.pop_back();
    return true;
}

}  // namespace

std::string_view WithoutByteOrderMark(std::string_view text) noexcept {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
    return text;
}

Split SplitLine(std::string_view line, std::vector<Cell>& cells) {
    cells.clear();
    line = WithoutByteOrderMark(line);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Blanks and tabs at the end are no cells, whatever separates the rest.
    while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
    Split split;
    if (SplitPlainCsv(line, cells)) return split;
    bool quoted_line = true;
    const char separator = SeparatorOf(line, quoted_line);
    if (separator == 0) {
        SplitByBlanks(line, cells, split);
    } else if (separator == '\t') {
        SplitBy<IsSpace>(line, separator, quoted_line, cells, split);
    } else {
        SplitBy<IsBlank>(line, separator, quoted_line, cells, split);
    }
    return split;
}

std::string Unquoted(const Cell& cell) {
    if (!cell.quoted) return std::string(cell.text);
    std::string text;
    text.reserve(cell.text.size());
    for (std::size_t i = 0; i < cell.text.size(); ++i) {
        text += cell.text[i];
        if (cell.text[i] == '"' && i + 1 < cell.text.size() && cell.text[i + 1] == '"') ++i;
    }
    return text;
}

bool IsEmptyRow(const std::vector<Cell>& cells) noexcept {
    for (const Cell& cell : cells) {
        if (!cell.text.empty()) return false;
    }
    return true;
}

bool IsSkippedLine(std::string_view line) noexcept {
    for (const char c : WithoutByteOrderMark(line)) {
        if (c == '#') return true;
        if (!IsBlank(c) && c != '\r') return false;
    }
    return true;
}

}  // namespace input
