#pragma once
// Money under today's law: whole fen (hundredths of a yuan) in 64-bit
// integers, never binary floating point.
//
// An amount is read from yuan with at most two decimals and written back
// with exactly two, whatever the locale:
//   ReadYuan("10000")  -> 1000000 fen      WriteYuan(1000000)  -> "10000.00"
//   ReadYuan("0.5")    -> 50 fen           WriteYuan(-5)       -> "-0.05"
//   ReadYuan("1.234")  -> kTooManyDecimals ReadYuan("-1")      -> kNegative
//
// The largest amount read, 999999999999.99 yuan, keeps every figure of a year
// (twelve months summed, times a rate in percent) far inside 64 bits.

#include <cstdint>
#include <string>
#include <string_view>

namespace law {

using Fen = std::int64_t;

inline constexpr Fen kFenPerYuan = 100;
inline constexpr int kMaxAmountDigits = 12;  // whole yuan
inline constexpr Fen kMaxAmount = 99'999'999'999'999;

enum class AmountProblem {
    kNone,
    kEmpty,
    kNotAnAmount,      // not digits with an optional point and decimals
    kNegative,         // a minus sign before an amount
    kTooManyDecimals,  // more than two digits after the point
    kTooLarge,         // more than kMaxAmountDigits whole yuan
    kComma,            // a comma, as a decimal or thousands separator where none may be
};

struct AmountRead {
    AmountProblem problem = AmountProblem::kNone;
    Fen fen = 0;
};

// Digits, optionally a point and one or two decimals ("5000", "5000.5",
// "0.05"); no sign, exponent, blank or grouping.
AmountRead ReadYuan(std::string_view text) noexcept;

// The amount in yuan with two decimals and a point.
void AppendYuan(Fen fen, std::string& out);
std::string WriteYuan(Fen fen);
// The same text into a buffer of at least kYuanChars, returning its end;
// what follows the end in the buffer may be written over.
inline constexpr std::size_t kYuanChars = 24;
char* PutYuan(Fen fen, char* to) noexcept;

// An amount in hundredths of a fen (an amount in fen times a rate in
// percent) rounded half up to the fen: 0.5 fen and more goes up.
constexpr Fen RoundHalfUpToFen(std::int64_t hundredths) noexcept {
    const std::int64_t shifted = hundredths + 50;
    // Floor division, so that negative values round half up too.
    return shifted >= 0 ? shifted / 100 : -((-shifted + 99) / 100);
}

// amount x percent / 100, half up to the fen.
constexpr Fen PercentOf(Fen amount, int percent) noexcept { return RoundHalfUpToFen(amount * percent); }

// An amount in ten-thousandths of a fen (an amount in fen times a rate in
// hundredths of a percent, or times two rates in percent) rounded half up
// to the fen; the amount is not negative.
constexpr Fen RoundHalfUpFromTenThousandths(std::int64_t ten_thousandths) noexcept {
    constexpr std::int64_t kTenThousand = 10000;
    return (ten_thousandths + kTenThousand / 2) / kTenThousand;
}

// The smallest amount from low to high whose reaches(amount) holds, where
// it holds for high and, once it holds, for every larger amount (a pay
// that never falls as the salary rises): a halving search, about 47 steps
// over the whole range of amounts.
template <typename Reaches>
constexpr Fen SmallestReaching(Fen low, Fen high, Reaches reaches) {
    while (low < high) {
        const Fen middle = low + (high - low) / 2;
        if (reaches(middle)) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return low;
}

}  // namespace law
