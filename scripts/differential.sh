#!/usr/bin/env bash
# A long comparison of the software extended type with the x87: every
# category of tests/ext80/ext80_differential_test.cpp with ROUNDS times its
# usual operands (default 100: about 1.5 billion operations, a minute and a
# half on one core), once for the type as built with unsigned __int128 and
# once with its 128-bit arithmetic in 64-bit halves. x86 only, as the x87 is
# the oracle.
#   scripts/differential.sh [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-100}
build=build-differential
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAX_BUILD_GUI=OFF >/dev/null
cmake --build "$build" --target ext80_differential_tests ext80_halves_differential_tests >/dev/null
for program in ext80_differential_tests ext80_halves_differential_tests; do
    echo "== $program"
    EXT80_DIFFERENTIAL_ROUNDS=$rounds "$build/tests/ext80/$program"
done
