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
    // Leading zeros do not count towards the size.
    while (i < text.size() && text[i] == '0') ++i;
    const std::size_t significant = i;
    Fen yuan = 0;
    for (; i < text.size(); ++i) {
        const unsigned digit = static_cast<unsigned>(static_cast<unsigned char>(text[i])) - unsigned{'0'};
        if (digit > 9) break;
        if (i - significant == kMaxAmountDigits) return {AmountProblem::kTooLarge, 0};
        yuan = yuan * 10 + digit;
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
    for (std::size_t i = 0; i < 100; ++i) {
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

// The number of digits of a number (one for zero): from its highest bit
// set (log10 2 is about 1233 / 4096), one more where it reaches the next
// power of ten.
int DigitsOf(std::uint64_t n) noexcept {
    const int estimate = (std::bit_width(n | 1) * 1233) >> 12;
    return estimate + ((n | 1) >= kPowersOfTen[static_cast<std::size_t>(estimate)] ? 1 : 0);
}

// The eight digits of a number below 10^8 in the bytes of one word, the
// first in its lowest byte (characters once kZeroCharacters is added): split into halves of four digits,
// those into pairs, the pairs into digits, each step on every part of the word at once (a part never
// overflows into the next).
constexpr std::uint64_t kZeroCharacters = 0x3030'3030'3030'3030;
std::uint64_t EightDigits(std::uint32_t n) noexcept {
    std::uint64_t x = (n / 10'000) | std::uint64_t{n % 10'000} << 32;
    const std::uint64_t hundreds = ((x * 10'486) >> 20) & 0x0000'007F'0000'007F;  // a part / 100
    x = hundreds | (x - hundreds * 100) << 16;
    const std::uint64_t tens = ((x * 103) >> 10) & 0x000F'000F'000F'000F;  // a part / 10
    x = tens | (x - tens * 10) << 8;
    return x;
}

}  // namespace

char* PutYuan(Fen fen, char* to) noexcept {
    if (fen < 0) {
        *to++ = '-';
        fen = -fen;
    }
    const auto value = static_cast<std::uint64_t>(fen);
    std::uint64_t yuan = value / kFenPerYuan;
    const std::uint64_t cents = value - yuan * kFenPerYuan;
    // Every figure a payroll writes goes through here: below a hundred
    // million yuan, the digits in one word stored at once, the leading
    // zeros (the low bytes still zero) shifted out; the buffer has room for
    // the word.
    char* end;
    if (std::endian::native == std::endian::little && yuan < 100'000'000) {
        const std::uint64_t digits = EightDigits(static_cast<std::uint32_t>(yuan));
        // The last digit counts even when it is zero.
        const int zeros = std::countr_zero(digits | std::uint64_t{1} << 56) / 8;
        const std::uint64_t word = (digits >> (8 * zeros)) | kZeroCharacters;
        std::memcpy(to, &word, sizeof word);
        end = to + (8 - zeros) + 3;
    } else {
        end = to + DigitsOf(yuan) + 3;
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
    }
    end[-3] = '.';
    PutPair(cents, end - 2);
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
