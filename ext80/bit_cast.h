#pragma once
// BitCast: std::bit_cast where the standard library has it, and the
// compiler's own builtin where it does not (the libc++ of Debian's
// Emscripten lacks it). Every layer that reads a value's bits uses this.

#include <bit>

namespace ext80 {

template <typename To, typename From>
constexpr To BitCast(const From& from) noexcept {
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    return __builtin_bit_cast(To, from);
#endif
}

}  // namespace ext80
