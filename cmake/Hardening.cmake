# Release builds get the flags Debian builds its packages with: fortified
# library calls, a strong stack protector, stack-clash and control-flow
# protection, a position-independent executable, and a read-only, eagerly
# bound relocation table. They are taken from dpkg-buildflags where it
# exists, so they follow the distribution, with the same set written out for
# machines without it. None of them touches floating-point code generation.
include(CheckPIESupported)

set(hardening_default ON)
if(TAX_SANITIZE OR CMAKE_BUILD_TYPE STREQUAL "Debug")
  # Sanitizers bring their own checks; fortification needs optimisation.
  set(hardening_default OFF)
endif()
if(EMSCRIPTEN)
  # WebAssembly has no stack to smash or relocations to protect, and
  # Emscripten's libraries have no stack-protector support to link.
  set(hardening_default OFF)
endif()
option(TAX_HARDENING "Build with Debian's hardening flags" ${hardening_default})
if(NOT TAX_HARDENING)
  return()
endif()

set(CMAKE_POSITION_INDEPENDENT_CODE ON)
check_pie_supported(LANGUAGES CXX)

find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(DPKG_BUILDFLAGS)
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all ${DPKG_BUILDFLAGS} --get ${kind}
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(hardening_${kind} UNIX_COMMAND "${flags}")
  endforeach()
else()
  set(hardening_CPPFLAGS -Wdate-time -D_FORTIFY_SOURCE=2)
  set(hardening_CXXFLAGS -fstack-protector-strong -Wformat -Werror=format-security)
  set(hardening_LDFLAGS -Wl,-z,relro -Wl,-z,now)
endif()
# Newer dpkg adds these two with hardening=+all; older ones (Debian 12) do not.
list(APPEND hardening_CXXFLAGS -fstack-clash-protection)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i.86)$")
  list(APPEND hardening_CXXFLAGS -fcf-protection)
endif()
# The build type already chooses optimisation and debug information.
list(REMOVE_ITEM hardening_CXXFLAGS -g -O2)
list(REMOVE_DUPLICATES hardening_CXXFLAGS)

add_compile_options(${hardening_CPPFLAGS} ${hardening_CXXFLAGS})
add_link_options(${hardening_LDFLAGS})
message(STATUS "Hardening: ${hardening_CPPFLAGS} ${hardening_CXXFLAGS} ${hardening_LDFLAGS}")
