#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every check:
# formatting, the unit, tool and window tests, clang-tidy, the same tests
# under AddressSanitizer and UndefinedBehaviorSanitizer, the Debian package
# (built, installed, run and removed), and a short fuzzing run.
set -euo pipefail
cd "$(dirname "$0")/.."

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
$SUDO scripts/install-deps.sh

jobs=$(nproc)

step() { printf '\n=== %s\n' "$*"; }

step "format"
scripts/format.sh --check

step "build and test"
cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs"
ctest --preset default -j "$jobs"

step "clang-tidy"
scripts/tidy.sh build

step "build and test with AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j "$jobs"
ctest --preset sanitize -j "$jobs"

step "package: build, install, run, remove"
scripts/package-test.sh build

step "fuzz"
scripts/fuzz.sh "${FUZZ_SECONDS:-5}"

step "all checks passed"
