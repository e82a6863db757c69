#include "law/money.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstring>

namespace law {

AmountRead ReadYuan(std::string_view text) noexcept {
    if (text.empty()) return {AmountProblem::kEmpty, 0};
    if (text[0] == '-') {
        return {ReadYuan(text.substr(1)).problem == AmountProblem::kNone ? AmountProblem::kNegative
                                                                         : AmountProblem::kNotAnAmount,
                0};
    }
    std::size_t i = 0;
    Fen yuan = 0;
    int digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        const int digit = text[i] - '0';
        // Leading zeros do not count towards the size.
        if ((yuan != 0 || digit != 0) && ++digits > kMaxAmountDigits) return {AmountProblem::kTooLarge, 0};
        yuan = yuan * 10 + digit;
        ++i;
    }
    if (i == 0) return {AmountProblem::kNotAnAmount, 0};
    Fen fen = yuan * kFenPerYuan;
    if (i < text.size()) {
        if (text[i] != '.') return {AmountProblem::kNotAnAmount, 0};
        ++i;
        const std::size_t first_decimal = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        const std::size_t decimals = i - first_decimal;
        if (decimals == 0 || i != text.size()) return {AmountProblem::kNotAnAmount, 0};
        if (decimals > 2) return {AmountProblem::kTooManyDecimals, 0};
        fen += Fen{text[first_decimal] - '0'} * 10;
        if (decimals == 2) fen += text[first_decimal + 1] - '0';
    }
    return {AmountProblem::kNone, fen};
}

namespace {

// The hundred pairs of digits "00" to "99", so that a number is written two
// digits a division.
constexpr auto kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// 10^0 to 10^19.
constexpr auto kPowersOfTen = [] {
    std::array<std::uint64_t, 20> powers{};
    std::uint64_t power = 1;
    for (std::uint64_t& p : powers) {
        p = power;
        power *= 10;
    }
    return powers;
}();

void PutPair(std::uint64_t pair, char* to) noexcept { std::memcpy(to, &kDigitPairs[2 * pair], 2); }

}  // namespace

char* PutYuan(Fen fen, char* to) noexcept {
    if (fen < 0) {
        *to++ = '-';
        fen = -fen;
    }
    // Every figure a payroll writes goes through here: the number of
    // digits from the highest bit set (log10 2 is about 1233 / 4096), then
    // the digits from the end, two at a time.
    auto yuan = static_cast<std::uint64_t>(fen) / kFenPerYuan;
    const int bits = std::bit_width(yuan | 1);
    int digits = (bits * 1233) >> 12;
    if ((yuan | 1) >= kPowersOfTen[digits]) ++digits;
    char* const end = to + digits + 3;
    PutPair(static_cast<std::uint64_t>(fen) % kFenPerYuan, end - 2);
    end[-3] = '.';
    char* at = end - 3;
    for (; yuan >= 100; yuan /= 100) {
        at -= 2;
        PutPair(yuan % 100, at);
    }
    if (yuan >= 10) {
        PutPair(yuan, at - 2);
    } else {
        at[-1] = static_cast<char>('0' + yuan);
    }
    return end;
}

void AppendYuan(Fen fen, std::string& out) {
    char text[kYuanChars];
    out.append(text, PutYuan(fen, text));
}

std::string WriteYuan(Fen fen) {
    std::string out;
    AppendYuan(fen, out);
    return out;
}

}  // namespace law
