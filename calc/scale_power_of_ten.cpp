#include <iterator>

#include "calc/number_text.h"
#include "calc/powers_of_ten.h"

namespace calc {
namespace {

constexpr unsigned kUnitSteps = 32;        // 10^0 ... 10^31
constexpr unsigned kThirtyTwoSteps = 16;   // 10^0, 10^32 ... 10^480
constexpr unsigned kFiveTwelveStep = 512;  // 10^512, 10^1024 ... 10^4608

static_assert(std::size(kPowersOfTenUnits) == kUnitSteps);
static_assert(std::size(kPowersOfTenThirtyTwos) == kThirtyTwoSteps);
static_assert(std::size(kPowersOfTenFiveTwelves) * kFiveTwelveStep >= -kScaleUnderflowExponent);

}  // namespace

Extended ScaleByPowerOfTen(Extended x, int n) noexcept {
    if (n == 0) return x;
    if (n <= kScaleUnderflowExponent) return Extended{};

    const unsigned m = n < 0 ? -static_cast<unsigned>(n) : static_cast<unsigned>(n);
    const unsigned thirty_twos = (m / kUnitSteps) % kThirtyTwoSteps;
    const unsigned five_twelves = m / kFiveTwelveStep;

    // Each factor is applied separately and rounded, in this order; folding
    // them into one power first would round differently.
    const auto apply = [n](Extended value, Extended factor) {
        return n > 0 ? value * factor : value / factor;
    };
    x = apply(x, kPowersOfTenUnits[m % kUnitSteps]);
    if (thirty_twos != 0) x = apply(x, kPowersOfTenThirtyTwos[thirty_twos]);
    if (five_twelves != 0) x = apply(x, kPowersOfTenFiveTwelves[five_twelves]);
    return x;
}

}  // namespace calc
