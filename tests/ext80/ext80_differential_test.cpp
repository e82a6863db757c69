// Ext80 against the x87 itself: the same operands through long double and
// through Ext80, compared bit for bit. Random operands find little; each
// category below exists because some fault of a software float shows up
// only there:
//
//   random        any sign, exponent and significand: a wrong formula at all
//   ties          exact half-way sums and products: ties rounded away from even
//   cancellation  x - x and near-equal differences: the sign of zero, lost
//                 normalisation after a massive cancellation
//   sticky        quotients with a remainder far below the last bit, above
//                 all exact ties in the denormal range and one unit above
//                 them: a dropped sticky bit turns "above half" into "a tie"
//   edges         results at the ends of the extended range: overflow to
//                 infinity, the carry that rounds the largest value up,
//                 gradual underflow into denormals and back out
//   denormals     denormal operands (unnormalised significands), and products
//                 of sparse significands that land in the denormal range
//                 exactly half-way but for one bit far below: a shift into
//                 the denormals that drops that bit rounds to even wrongly
//   narrowing     extended values at double ties, double denormals and the
//                 double overflow threshold: double rounding instead of one
//   integers      values around n + 1/2 for rounding to an integer, large
//                 and negative ones: ties to even, the sign of a zero result
//   shapes        the reader's step acc * 10 + digit and the writer's
//                 scaling by powers of ten: the operands the calculation has
//
// EXT80_DIFFERENTIAL_ROUNDS scales the number of operands (default 1: a few
// seconds); scripts/differential.sh runs a long comparison.

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "ext80/ext80.h"

static_assert(std::numeric_limits<long double>::digits == 64, "the oracle is the x87");

namespace {

using ext80::Ext80;

struct Bits {
    std::uint16_t sign_exponent;
    std::uint64_t significand;
    bool operator==(const Bits&) const = default;
};

Bits BitsOf(long double x) {
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &x, sizeof x);
    Bits b{};
    std::memcpy(&b.significand, bytes, 8);
    std::memcpy(&b.sign_exponent, bytes + 8, 2);
    return b;
}

Bits BitsOf(Ext80 x) {
    return {static_cast<std::uint16_t>((x.Negative() ? 0x8000 : 0) | x.Exponent()), x.Significand()};
}

long double Hardware(Ext80 x) {
    unsigned char bytes[sizeof(long double)] = {};
    const Bits b = BitsOf(x);
    std::memcpy(bytes, &b.significand, 8);
    std::memcpy(bytes + 8, &b.sign_exponent, 2);
    long double value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

bool IsNaNBits(const Bits& b) {
    return (b.sign_exponent & 0x7FFF) == 0x7FFF && b.significand != Ext80::kIntegerBit;
}

std::string Show(const Bits& b) {
    char text[48];
    std::snprintf(text, sizeof text, "%04X:%016llX", b.sign_exponent,
                  static_cast<unsigned long long>(b.significand));
    return text;
}

std::string Show(Ext80 x) { return Show(BitsOf(x)); }

// Same bits, or both NaN (the x87 and Ext80 agree on NaN payloads only
// where the calculation could never tell).
::testing::AssertionResult Same(const char* what, Ext80 a, Ext80 b, Ext80 got, long double want) {
    const Bits g = BitsOf(got);
    const Bits w = BitsOf(want);
    if (g == w || (IsNaNBits(g) && IsNaNBits(w))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << what << " of " << Show(a) << " and " << Show(b) << ": Ext80 " << Show(g) << ", x87 " << Show(w);
}

int Rounds() {
    const char* value = std::getenv("EXT80_DIFFERENTIAL_ROUNDS");
    return value != nullptr ? static_cast<int>(std::max(1L, std::strtol(value, nullptr, 10))) : 1;
}

class Operands {
public:
    // Each category draws its own sequence of operands, numbered here.
    explicit Operands(std::uint64_t sequence) : random_(sequence) {}

    std::uint64_t Bits64() { return random_(); }
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    bool Coin() { return (random_() & 1) != 0; }

    Ext80 Normal(int low_field = 1, int high_field = 0x7FFE) {
        return Ext80::FromBits(Coin(), static_cast<std::uint16_t>(Between(low_field, high_field)),
                               Bits64() | Ext80::kIntegerBit);
    }
    Ext80 Denormal() { return Ext80::FromBits(Coin(), 0, Bits64() >> Between(1, 63)); }
    // Mostly ordinary magnitudes, sometimes anything at all.
    Ext80 Any() {
        switch (Between(0, 9)) {
            case 0:
                return Denormal();
            case 1:
                return Normal();
            case 2:
                return Ext80::FromBits(Coin(), 0x7FFF, Ext80::kIntegerBit);  // infinity
            case 3:
                return Ext80::FromBits(Coin(), 0, 0);  // zero
            default:
                return Normal(16383 - 80, 16383 + 80);
        }
    }

private:
    std::mt19937_64 random_;
};

void CompareAll(const char* category, Ext80 a, Ext80 b) {
    const long double x = Hardware(a);
    const long double y = Hardware(b);
    ASSERT_TRUE(Same("+", a, b, a + b, x + y)) << category;
    ASSERT_TRUE(Same("-", a, b, a - b, x - y)) << category;
    ASSERT_TRUE(Same("*", a, b, a * b, x * y)) << category;
    ASSERT_TRUE(Same("/", a, b, a / b, x / y)) << category;
    ASSERT_EQ(a < b, x < y) << category << " " << Show(a) << " < " << Show(b);
    ASSERT_EQ(a == b, x == y) << category << " " << Show(a) << " == " << Show(b);
    ASSERT_EQ(a <= b, x <= y) << category << " " << Show(a) << " <= " << Show(b);
}

void CompareUnary(const char* category, Ext80 a) {
    const long double x = Hardware(a);
    ASSERT_TRUE(Same("round to integer", a, a, RoundToInteger(a), __builtin_rintl(x))) << category;
    const double narrowed = static_cast<double>(a);
    const double wanted = static_cast<double>(x);
    ASSERT_TRUE(std::bit_cast<std::uint64_t>(narrowed) == std::bit_cast<std::uint64_t>(wanted) ||
                (narrowed != narrowed && wanted != wanted))
        << category << ": to double of " << Show(a) << ": Ext80 " << narrowed << ", x87 " << wanted;
    ASSERT_TRUE(Same("negation", a, a, -a, -x)) << category;
    ASSERT_TRUE(Same("magnitude", a, a, Abs(a), __builtin_fabsl(x))) << category;
}

// Operands per category: 200 000 a round, or EXT80_DIFFERENTIAL_OPERANDS
// where a build runs slowly (the sanitizers'), times the rounds.
int OperandCount() {
    const char* value = std::getenv("EXT80_DIFFERENTIAL_OPERANDS");
    const long per_round = value != nullptr ? std::max(1L, std::strtol(value, nullptr, 10)) : 200'000L;
    return static_cast<int>(per_round) * Rounds();
}

__extension__ using U128 = unsigned __int128;

// The a in [0, b) with a * 2^64 = (b + 1) / 2 (mod b), for an odd b: the
// inverse of 2 is (b + 1) / 2, so a = ((b + 1) / 2)^65 (mod b).
std::uint64_t OneAndZerosAfter(std::uint64_t b) {
    const std::uint64_t half = b / 2 + 1;
    std::uint64_t a = half;
    for (int i = 0; i < 64; ++i) a = static_cast<std::uint64_t>(U128{a} * half % b);
    return a;
}

TEST(Ext80AgainstX87, Random) {
    Operands o(1);
    for (int i = 0; i < OperandCount(); ++i) {
        CompareAll("random", o.Any(), o.Any());
        CompareUnary("random", o.Any());
        if (HasFatalFailure()) return;
    }
}

TEST(Ext80AgainstX87, Ties) {
    Operands o(2);
    for (int i = 0; i < OperandCount(); ++i) {
        const Ext80 a = o.Normal(100, 0x7F00);
        // Half a unit in the last place of a, and a little more or less.
        const int shift = o.Between(60, 70);
        constexpr std::uint64_t kHalfAndAround[] = {Ext80::kIntegerBit, Ext80::kIntegerBit | 1,
                                                    ~std::uint64_t{0}};
        const std::uint64_t half = kHalfAndAround[o.Between(0, 2)];
        const Ext80 b = Ext80::FromBits(o.Coin(), static_cast<std::uint16_t>(a.Exponent() - shift), half);
        CompareAll("ties", a, b);
        // 1.5 * odd significands: products exactly half-way between neighbours.
        const Ext80 three_halves = Ext80::FromBits(
            o.Coin(), static_cast<std::uint16_t>(o.Between(16000, 16700)), 0xC000000000000000);
        const Ext80 odd = Ext80::FromBits(o.Coin(), static_cast<std::uint16_t>(o.Between(16000, 16700)),
                                          o.Bits64() | Ext80::kIntegerBit | 1);
        CompareAll("ties", three_halves, odd);
        if (HasFatalFailure()) return;
    }
}

TEST(Ext80AgainstX87, Cancellation) {
    Operands o(3);
    for (int i = 0; i < OperandCount(); ++i) {
        const Ext80 a = o.Any();
        CompareAll("cancellation", a, a);
        CompareAll("cancellation", a, -a);
        const Ext80 near =
            Ext80::FromBits(a.Negative(), a.Exponent(), a.Significand() ^ (o.Bits64() >> o.Between(1, 63)));
        CompareAll("cancellation", a, near);
        if (HasFatalFailure()) return;
    }
}

TEST(Ext80AgainstX87, Sticky) {
    Operands o(4);
    for (int i = 0; i < OperandCount(); ++i) {
        // Exact quotients (a = b * small integer) and their neighbours.
        const Ext80 b = o.Normal(16000, 16700);
        const Ext80 product = b * Ext80(static_cast<std::uint64_t>(o.Between(1, 1000)));
        const Ext80 above =
            Ext80::FromBits(product.Negative(), product.Exponent(), product.Significand() + 1);
        CompareAll("sticky", product, b);
        CompareAll("sticky", above, b);
        // Exact quotients n * 2^k (n odd) in the denormal range, where only a
        // few bits are kept, are ties; one unit more in the dividend makes
        // them a tie plus a remainder, which only the sticky bit remembers.
        const std::uint64_t n = 2 * (o.Bits64() % 1024) + 1;
        const Ext80 divisor = Ext80::FromBits(false, static_cast<std::uint16_t>(16383 + o.Between(20, 90)),
                                              (o.Bits64() >> 14 << 14) | Ext80::kIntegerBit);
        const Ext80 multiple = divisor * Ext80(n);  // exact: 50 and 11 significant bits
        const Ext80 dividend =
            Ext80::FromBits(o.Coin(), static_cast<std::uint16_t>(o.Between(1, 40)), multiple.Significand());
        CompareAll("sticky", dividend, divisor);
        CompareAll("sticky",
                   Ext80::FromBits(dividend.Negative(), dividend.Exponent(), dividend.Significand() + 1),
                   divisor);
        // Quotients whose bits after the last kept one are a one and then 63
        // zeros, with a remainder after that: only the sticky bit tells them
        // from a tie. For an odd divisor b, a dividend a < b with
        // a * 2^64 = (b + 1) / 2 (mod b) gives exactly that.
        const std::uint64_t odd = o.Bits64() | Ext80::kIntegerBit | 1;
        const std::uint64_t target = OneAndZerosAfter(odd);
        if (target >= Ext80::kIntegerBit) {
            const auto field = static_cast<std::uint16_t>(o.Between(16000, 16700));
            CompareAll("sticky", Ext80::FromBits(o.Coin(), field, target),
                       Ext80::FromBits(o.Coin(), field, odd));
        }
        // Significands that differ only far down.
        const Ext80 close = Ext80::FromBits(b.Negative(), b.Exponent(), b.Significand() ^ 1);
        CompareAll("sticky", close, b);
        if (HasFatalFailure()) return;
    }
}

TEST(Ext80AgainstX87, EdgesOfTheRange) {
    Operands o(5);
    const Ext80 largest = Ext80::FromBits(false, 0x7FFE, ~std::uint64_t{0});
    for (int i = 0; i < OperandCount(); ++i) {
        CompareAll("edges", o.Normal(0x7FF0, 0x7FFE), o.Normal(0x7FF0, 0x7FFE));
        CompareAll("edges", o.Normal(0x7F00, 0x7FFE), o.Normal(16383, 16500));
        CompareAll("edges", o.Normal(1, 40), o.Normal(16300, 16400));
        CompareAll("edges", o.Normal(1, 8200), o.Normal(1, 8200));
        CompareAll("edges", largest,
                   Ext80::FromBits(o.Coin(), static_cast<std::uint16_t>(o.Between(0x7FFE - 70, 0x7FFE)),
                                   o.Bits64() | Ext80::kIntegerBit));
        if (HasFatalFailure()) return;
    }
}

TEST(Ext80AgainstX87, Denormals) {
    Operands o(6);
    for (int i = 0; i < OperandCount(); ++i) {
        CompareAll("denormals", o.Denormal(), o.Denormal());
        CompareAll("denormals", o.Denormal(), o.Normal(1, 200));
        CompareAll("denormals", o.Normal(16300, 16500), o.Denormal());
        CompareUnary("denormals", o.Denormal());
        // (2^63 + 2^p) * (2^63 + 2^q) = 2^126 + 2^(63+p) + 2^(63+q) + 2^(p+q):
        // for p = q = 0 the last bit lies 63 zeros below a half-way bit, and
        // a product just below the smallest normal shifts it out.
        const auto sparse = [&](int field) {
            const int bit = o.Coin() ? 0 : o.Between(0, 62);
            return Ext80::FromBits(o.Coin(), static_cast<std::uint16_t>(field),
                                   Ext80::kIntegerBit | (std::uint64_t{1} << bit));
        };
        const int field = o.Between(1, 16383);
        CompareAll("denormals", sparse(field), sparse(16384 - field - o.Between(0, 3)));
        if (HasFatalFailure()) return;
    }
}

TEST(Ext80AgainstX87, NarrowingToDouble) {
    Operands o(7);
    for (int i = 0; i < OperandCount(); ++i) {
        // The 11 bits below a double's last place at, just above and just
        // below half, across the double range, its denormals and its top.
        const std::uint64_t low = std::uint64_t{0x400} + static_cast<std::uint64_t>(o.Between(-2, 2));
        const std::uint64_t significand = ((o.Bits64() | Ext80::kIntegerBit) & ~std::uint64_t{0x7FF}) | low;
        const int field =
            o.Coin() ? o.Between(16383 - 1080, 16383 - 1020) : o.Between(16383 + 1020, 16383 + 1025);
        CompareUnary("narrowing", Ext80::FromBits(o.Coin(), static_cast<std::uint16_t>(field), significand));
        CompareUnary("narrowing", o.Normal(16383 - 1200, 16383 + 1100));
        // Widening from double and back is exact.
        const double d = std::bit_cast<double>(o.Bits64());
        if (d == d) {
            const long double wanted = d;
            ASSERT_TRUE(Same("from double", Ext80(d), Ext80(d), Ext80(d), wanted));
            ASSERT_EQ(std::bit_cast<std::uint64_t>(static_cast<double>(Ext80(d))),
                      std::bit_cast<std::uint64_t>(d));
        }
        if (HasFatalFailure()) return;
    }
}

TEST(Ext80AgainstX87, RoundingToIntegers) {
    Operands o(8);
    for (int i = 0; i < OperandCount(); ++i) {
        const double n = static_cast<double>(o.Between(-1000000, 1000000));
        const double offsets[] = {0.5, -0.5, 0.25, 0.75, 0.4999999999999999, 0.5000000000000001};
        for (const double offset : offsets) CompareUnary("integers", Ext80(n) + Ext80(offset));
        CompareUnary("integers", o.Normal(16383 - 3, 16383 + 66));
        const std::uint64_t u = o.Bits64() >> o.Between(0, 63);
        ASSERT_TRUE(Same("from uint64", Ext80(u), Ext80(u), Ext80(u), static_cast<long double>(u)));
        ASSERT_EQ(Ext80(u).TruncateToUint64(), u);
        const auto s = static_cast<std::int32_t>(o.Bits64());
        ASSERT_TRUE(Same("from int32", Ext80(s), Ext80(s), Ext80(s), static_cast<long double>(s)));
        if (HasFatalFailure()) return;
    }
}

TEST(Ext80AgainstX87, TheCalculationsShapes) {
    Operands o(9);
    const Ext80 ten(std::int32_t{10});
    for (int i = 0; i < OperandCount(); ++i) {
        // The reader: acc * 10 + digit, exact at first, then rounded.
        Ext80 accumulator;
        long double hardware = 0;
        const int digits = o.Between(1, 40);
        for (int d = 0; d < digits; ++d) {
            const Ext80 digit(static_cast<std::int32_t>(o.Between(0, 9)));
            accumulator = accumulator * ten + digit;
            hardware = hardware * 10.0L + Hardware(digit);
        }
        ASSERT_TRUE(Same("reader", accumulator, ten, accumulator, hardware));
        // The writer: scale by a power of ten, take the nearest integer.
        Ext80 power(std::int32_t{1});
        const int k = o.Between(0, 27);
        for (int j = 0; j < k; ++j) power = power * ten;
        const Ext80 value = o.Normal(16383 - 60, 16383 + 60);
        CompareAll("writer", value, power);
        CompareUnary("writer", value * power);
        CompareUnary("writer", value / power);
        if (HasFatalFailure()) return;
    }
}

}  // namespace
