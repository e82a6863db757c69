# The calculation needs long double to be the 80-bit x87 extended format
# (a 64-bit significand). Say so at configure time rather than at run time.
include(CheckCXXSourceCompiles)
check_cxx_source_compiles("
#include <limits>
static_assert(std::numeric_limits<long double>::digits == 64);
int main() { return 0; }
" TAX_HAS_X87_EXTENDED)
if(NOT TAX_HAS_X87_EXTENDED)
  message(FATAL_ERROR
    "long double is not the 80-bit x87 extended format on this compiler/target. "
    "The tax calculation is defined in that format; build with GCC or Clang for x86 or x86-64.")
endif()
