#!/usr/bin/env bash
# The static checks, run by CI after the tests: the C++ sources' format and
# clang-tidy with the checked-in .clang-tidy over the default build's
# compile commands (built first if needed, as the generated headers must
# exist).
set -euo pipefail
cd "$(dirname "$0")/.."

step() { printf '\n=== %s  [%d:%02d]\n' "$*" $((SECONDS / 60)) $((SECONDS % 60)); }

step "format"
scripts/format.sh --check

step "clang-tidy"
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" >/dev/null
scripts/tidy.sh build

step "lint passed"
