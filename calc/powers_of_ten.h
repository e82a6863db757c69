#pragma once
// The extended powers of ten the calculation multiplies and divides by, as
// exact bit patterns (see tools/gen_extended_constants.py).

#include "calc/extended.h"

namespace calc {

#include "calc/powers_of_ten_table.inc"

inline constexpr Extended kOne = kPowersOfTenUnits[0];
inline constexpr Extended kTen = kPowersOfTenUnits[1];
inline constexpr Extended kHundred = kPowersOfTenUnits[2];

}  // namespace calc
