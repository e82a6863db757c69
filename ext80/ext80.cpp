#include "ext80/ext80.h"

#include <utility>

#include "ext80/bit_cast.h"
#include "ext80/uint128.h"

namespace ext80 {
namespace {

// Products, dividends and significands with guard bits take 128 bits: the
// compiler's own type where it has one, two 64-bit halves elsewhere (and
// when EXT80_PORTABLE_UINT128 asks for them, so that they can be tested).
#if defined(__SIZEOF_INT128__) && !defined(EXT80_PORTABLE_UINT128)
// __extension__ keeps -Wpedantic quiet about the compiler's own type.
__extension__ using U128 = unsigned __int128;

std::uint64_t High(U128 x) { return static_cast<std::uint64_t>(x >> 64); }
std::uint64_t Low(U128 x) { return static_cast<std::uint64_t>(x); }
U128 MultiplyWide(std::uint64_t a, std::uint64_t b) { return U128{a} * b; }
detail::QuotientAndRemainder DivideWide(std::uint64_t high, std::uint64_t low, std::uint64_t divisor) {
    const U128 dividend = (U128{high} << 64) | low;
    return {static_cast<std::uint64_t>(dividend / divisor), static_cast<std::uint64_t>(dividend % divisor)};
}
#else
using U128 = detail::Uint128;
using detail::DivideWide;
using detail::MultiplyWide;

std::uint64_t High(U128 x) { return x.High(); }
std::uint64_t Low(U128 x) { return x.Low(); }
#endif

int CountLeadingZeros(U128 x) {
    return High(x) != 0 ? std::countl_zero(High(x)) : 64 + std::countl_zero(Low(x));
}

constexpr int kBias = Ext80::kExponentBias;
constexpr int kMinExponent = 1 - kBias;  // of the smallest normal, and the scale of denormals
constexpr int kMaxFiniteExponent = kBias;
constexpr std::uint64_t kIntegerBit = Ext80::kIntegerBit;
// The x87's "real indefinite": the NaN an invalid operation gives.
constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;

Ext80 Infinity(bool negative) { return Ext80::FromBits(negative, Ext80::kMaxExponent, kIntegerBit); }
Ext80 Zero(bool negative) { return Ext80::FromBits(negative, 0, 0); }
Ext80 DefaultNaN() { return Ext80::FromBits(true, Ext80::kMaxExponent, kIntegerBit | kQuietBit); }

bool IsZero(Ext80 x) { return x.Exponent() == 0 && x.Significand() == 0; }

// A finite value as sign * significand * 2^(exponent - 63); denormals keep
// their unnormalised significand at the smallest exponent.
struct Unpacked {
    bool negative;
    int exponent;
    std::uint64_t significand;
};

Unpacked Unpack(Ext80 x) {
    const int field = x.Exponent();
    return {x.Negative(), field == 0 ? kMinExponent : field - kBias, x.Significand()};
}

// A NaN operand passes through quieted; of two, the one with the larger
// significand (as the x87 chooses).
Ext80 PropagateNaN(Ext80 a, Ext80 b) {
    const auto quiet = [](Ext80 x) {
        return Ext80::FromBits(x.Negative(), x.Exponent(), x.Significand() | kQuietBit);
    };
    if (IsNaN(a) && IsNaN(b)) {
        const std::uint64_t sa = a.Significand() | kQuietBit;
        const std::uint64_t sb = b.Significand() | kQuietBit;
        if (sa != sb) return quiet(sa > sb ? a : b);
        return quiet(a.Negative() ? b : a);
    }
    return quiet(IsNaN(a) ? a : b);
}

// Shifts right, keeping a one in the lowest bit if any one bit fell out, so
// that rounding still sees that the value lies above the kept bits.
U128 ShiftRightSticky(U128 m, int shift) {
    if (shift <= 0) return m;
    if (shift >= 128) return m != 0 ? 1 : 0;
    const U128 lost = m & ((U128{1} << shift) - 1);
    return (m >> shift) | (lost != 0 ? 1 : 0);
}

// The one rounding step every operation ends in: the exact (or sticky)
// value sign * m * 2^(exponent - 127), rounded to the extended format.
Ext80 RoundAndPack(bool negative, int exponent, U128 m) {
    if (m == 0) return Zero(negative);
    const int leading = CountLeadingZeros(m);
    m <<= leading;
    exponent -= leading;
    if (exponent > kMaxFiniteExponent) return Infinity(negative);
    if (exponent < kMinExponent) {
        // Gradual underflow: a denormal at the smallest exponent.
        m = ShiftRightSticky(m, kMinExponent - exponent);
        exponent = kMinExponent;
    }
    std::uint64_t significand = High(m);
    const std::uint64_t rest = Low(m);
    constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
    if (rest > kHalf || (rest == kHalf && (significand & 1) != 0)) {
        ++significand;
        if (significand == 0) {  // carried out of the top: 1.000... at the next exponent
            significand = kIntegerBit;
            ++exponent;
            if (exponent > kMaxFiniteExponent) return Infinity(negative);
        }
    }
    if ((significand & kIntegerBit) == 0) return Ext80::FromBits(negative, 0, significand);  // denormal
    return Ext80::FromBits(negative, static_cast<std::uint16_t>(exponent + kBias), significand);
}

Ext80 AddMagnitudes(Ext80 a, Ext80 b, bool negate_b) {
    const bool b_negative = b.Negative() != negate_b;
    if (IsNaN(a) || IsNaN(b)) return PropagateNaN(a, b);
    if (IsInf(a)) {
        if (IsInf(b) && a.Negative() != b_negative) return DefaultNaN();
        return a;
    }
    if (IsInf(b)) return Infinity(b_negative);
    if (IsZero(a) && IsZero(b)) return Zero(a.Negative() && b_negative);
    if (IsZero(b)) return a;
    if (IsZero(a)) return Ext80::FromBits(b_negative, b.Exponent(), b.Significand());

    Unpacked x = Unpack(a);
    Unpacked y = Unpack(b);
    y.negative = b_negative;
    if (x.exponent < y.exponent || (x.exponent == y.exponent && x.significand < y.significand))
        std::swap(x, y);
    // Both significands at bit 126, the smaller shifted into line with sticky
    // bits: far more guard bits than rounding needs.
    const U128 mx = U128{x.significand} << 63;
    const U128 my = ShiftRightSticky(U128{y.significand} << 63, x.exponent - y.exponent);
    if (x.negative == y.negative) return RoundAndPack(x.negative, x.exponent + 1, mx + my);
    // An exact zero difference is positive when rounding to nearest.
    const U128 difference = mx - my;
    if (difference == 0) return Zero(false);
    return RoundAndPack(x.negative, x.exponent + 1, difference);
}

// The significand moved up to its integer bit, and the exponent down by as
// much (denormal operands of * and /).
Unpacked Normalised(Unpacked u) {
    const int shift = std::countl_zero(u.significand);
    return {u.negative, u.exponent - shift, u.significand << shift};
}

}  // namespace

Ext80::Ext80(double value) {
    const auto bits = BitCast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const auto field = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (field == 0x7FF) {
        *this = fraction == 0 ? Infinity(negative)
                              : FromBits(negative, kMaxExponent, kIntegerBit | kQuietBit | (fraction << 11));
    } else if (field == 0) {
        // Zero, or a double denormal: normal in the wider exponent range.
        *this = fraction == 0 ? Zero(negative) : RoundAndPack(negative, -1074 + 127, U128{fraction});
    } else {
        *this = FromBits(negative, static_cast<std::uint16_t>(field - 1023 + kBias),
                         kIntegerBit | (fraction << 11));
    }
}

Ext80::Ext80(std::int32_t value) {
    const bool negative = value < 0;
    const std::uint64_t magnitude = negative
                                        ? 0 - static_cast<std::uint64_t>(static_cast<std::int64_t>(value))
                                        : static_cast<std::uint64_t>(value);
    *this = RoundAndPack(negative, 127 - 64, U128{magnitude} << 64);
}

Ext80::Ext80(std::uint64_t value) { *this = RoundAndPack(false, 127 - 64, U128{value} << 64); }

Ext80::operator double() const {
    const bool negative = Negative();
    const std::uint64_t sign = negative ? std::uint64_t{1} << 63 : 0;
    if (IsNaN(*this))
        return BitCast<double>(sign | 0x7FF8000000000000 | ((significand_ & ~kIntegerBit) >> 11));
    if (IsInf(*this)) return BitCast<double>(sign | 0x7FF0000000000000);
    if (IsZero(*this)) return BitCast<double>(sign);
    const Unpacked u = Normalised(Unpack(*this));
    // Keep 53 bits, fewer below the smallest normal double (2^-1022).
    constexpr int kDoubleMinExponent = -1022;
    const int dropped = 11 + (u.exponent < kDoubleMinExponent ? kDoubleMinExponent - u.exponent : 0);
    std::uint64_t kept = 0;
    U128 rest = 0;
    U128 half = 0;
    if (dropped < 64) {
        kept = u.significand >> dropped;
        rest = u.significand & ((std::uint64_t{1} << dropped) - 1);
        half = U128{1} << (dropped - 1);
    } else {
        rest = u.significand;
        half = dropped < 128 ? U128{1} << (dropped - 1) : ~U128{0};
    }
    if (rest > half || (rest == half && (kept & 1) != 0)) ++kept;
    int exponent = u.exponent < kDoubleMinExponent ? kDoubleMinExponent : u.exponent;
    if (kept == (std::uint64_t{1} << 53)) {  // carried into the next binade
        kept >>= 1;
        ++exponent;
    }
    if (exponent > 1023) return BitCast<double>(sign | 0x7FF0000000000000);
    const bool normal = (kept >> 52) != 0;
    const std::uint64_t field = normal ? static_cast<std::uint64_t>(exponent + 1023) : 0;
    return BitCast<double>(sign | (field << 52) | (kept & ((std::uint64_t{1} << 52) - 1)));
}

std::uint64_t Ext80::TruncateToUint64() const {
    if (Negative() || IsNaN(*this) || IsInf(*this) || IsZero(*this)) return 0;
    const Unpacked u = Unpack(*this);
    if (u.exponent > 63) return 0;
    if (u.exponent < 0) return 0;
    return u.significand >> (63 - u.exponent);
}

Ext80 operator+(Ext80 a, Ext80 b) { return AddMagnitudes(a, b, false); }
Ext80 operator-(Ext80 a, Ext80 b) { return AddMagnitudes(a, b, true); }

Ext80 operator*(Ext80 a, Ext80 b) {
    const bool negative = a.Negative() != b.Negative();
    if (IsNaN(a) || IsNaN(b)) return PropagateNaN(a, b);
    if (IsInf(a) || IsInf(b)) return IsZero(a) || IsZero(b) ? DefaultNaN() : Infinity(negative);
    if (IsZero(a) || IsZero(b)) return Zero(negative);
    const Unpacked x = Unpack(a);
    const Unpacked y = Unpack(b);
    // sx * 2^(ex - 63) * sy * 2^(ey - 63) = (sx * sy) * 2^((ex + ey + 1) - 127)
    return RoundAndPack(negative, x.exponent + y.exponent + 1, MultiplyWide(x.significand, y.significand));
}

Ext80 operator/(Ext80 a, Ext80 b) {
    const bool negative = a.Negative() != b.Negative();
    if (IsNaN(a) || IsNaN(b)) return PropagateNaN(a, b);
    if (IsInf(a)) return IsInf(b) ? DefaultNaN() : Infinity(negative);
    if (IsInf(b)) return Zero(negative);
    if (IsZero(b)) return IsZero(a) ? DefaultNaN() : Infinity(negative);  // division by zero, masked
    if (IsZero(a)) return Zero(negative);
    const Unpacked x = Normalised(Unpack(a));
    const Unpacked y = Normalised(Unpack(b));
    // 128 bits of the quotient, in two long divisions of 64 bits each, and a
    // sticky bit for what remains: far more than rounding needs. The
    // dividend is shifted one bit less when sx >= sy, so that the first 64
    // quotient bits fit.
    const int shift = x.significand >= y.significand ? 63 : 64;
    const U128 first = U128{x.significand} << shift;
    const auto [high, rest] = DivideWide(High(first), Low(first), y.significand);  // high in [2^63, 2^64)
    const auto [low, remainder] = DivideWide(rest, 0, y.significand);
    const bool inexact = remainder != 0;
    // sx/sy * 2^(ex - ey) = (high * 2^64 + low + sticky) * 2^((ex - ey + 63 - shift) - 127)
    return RoundAndPack(negative, x.exponent - y.exponent + 63 - shift,
                        (U128{high} << 64) | low | (inexact ? 1 : 0));
}

std::partial_ordering operator<=>(Ext80 a, Ext80 b) {
    if (IsNaN(a) || IsNaN(b)) return std::partial_ordering::unordered;
    if (IsZero(a) && IsZero(b)) return std::partial_ordering::equivalent;
    // Sign first; within a sign, exponent field and significand order the
    // magnitudes (denormals sit at field 0, below every normal).
    if (a.Negative() != b.Negative())
        return a.Negative() ? std::partial_ordering::less : std::partial_ordering::greater;
    const auto key = [](Ext80 x) { return (U128{x.Exponent()} << 64) | x.Significand(); };
    const U128 ka = key(a);
    const U128 kb = key(b);
    if (ka == kb) return std::partial_ordering::equivalent;
    const bool a_larger_magnitude = ka > kb;
    return a_larger_magnitude != a.Negative() ? std::partial_ordering::greater : std::partial_ordering::less;
}

Ext80 RoundToInteger(Ext80 x) {
    if (IsNaN(x)) return PropagateNaN(x, x);
    if (IsInf(x) || IsZero(x)) return x;
    const Unpacked u = Unpack(x);
    if (u.exponent >= 63) return x;  // no fraction bits
    const bool negative = u.negative;
    if (u.exponent < -1) return Zero(negative);  // below one half
    // The integer part and the fraction, at bit position (63 - exponent).
    const int fraction_bits = 63 - u.exponent;
    const U128 m = U128{u.significand};
    U128 integer = m >> fraction_bits;
    const U128 fraction = m & ((U128{1} << fraction_bits) - 1);
    const U128 half = U128{1} << (fraction_bits - 1);
    if (fraction > half || (fraction == half && (integer & 1) != 0)) ++integer;
    if (integer == 0) return Zero(negative);
    return RoundAndPack(negative, 127, integer);
}

}  // namespace ext80
