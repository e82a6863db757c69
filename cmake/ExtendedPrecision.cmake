# The calculation is defined in the 80-bit x87 extended format. Where long
# double is that format (GCC or Clang on x86 and x86-64) the hardware computes
# it; everywhere else, or when asked, the software type in ext80/ does, with
# the same bits.
option(TAX_SOFT_EXTENDED "Compute in the software extended type even where the x87 is available" OFF)

# TAX_HAS_X87_EXTENDED also tells whether the differential test and the
# benchmark have the hardware to compare the software type with.
include(CheckCXXSourceCompiles)
check_cxx_source_compiles("
#include <limits>
#if !defined(__i386__) && !defined(__x86_64__)
#error not an x87 target
#endif
static_assert(std::numeric_limits<long double>::digits == 64);
static_assert(std::numeric_limits<long double>::max_exponent == 16384);
int main() { return 0; }
" TAX_HAS_X87_EXTENDED)
if(NOT TAX_HAS_X87_EXTENDED AND NOT TAX_SOFT_EXTENDED)
  message(STATUS "long double is not the x87 extended format here: computing it in software")
  set(TAX_SOFT_EXTENDED ON CACHE BOOL "" FORCE)
endif()

# Every translation unit sees the same choice: calc::Extended is a type in
# the calculation's interface.
if(TAX_SOFT_EXTENDED)
  add_compile_definitions(TAX_SOFT_EXTENDED=1)
endif()
