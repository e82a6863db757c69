#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every check:
# formatting, the unit, tool and window tests, clang-tidy, the same tests
# under AddressSanitizer and UndefinedBehaviorSanitizer, the same tests with
# the software extended type, the core and taxcalc cross-built for 64-bit ARM
# and tested under qemu (both giving the x87 build's answers byte for byte),
# the page (its core in WebAssembly under node, with the x87 build's answers,
# and its behaviour in headless Chromium), the Debian package (built,
# installed, run and removed), and a short fuzzing run.
set -euo pipefail
cd "$(dirname "$0")/.."

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
$SUDO scripts/install-deps.sh

jobs=$(nproc)

# Each step's heading carries the time so far, for finding what is slow.
step() { printf '\n=== %s  [%d:%02d]\n' "$*" $((SECONDS / 60)) $((SECONDS % 60)); }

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

step "build and test with the software extended type"
cmake --preset soft >/dev/null
cmake --build --preset soft -j "$jobs"
ctest --preset soft -j "$jobs"
tests/processors/same_output.sh build/cli/taxcalc build-soft/cli/taxcalc

step "cross-build for aarch64, test under qemu-aarch64"
cmake --preset aarch64 >/dev/null
cmake --build --preset aarch64 -j "$jobs"
ctest --preset aarch64 -j "$jobs"
tests/processors/same_output.sh build/cli/taxcalc build-aarch64/taxcalc-under-emulator

step "the page: the core in WebAssembly, its digits under node, its behaviour in headless Chromium"
cmake --preset wasm >/dev/null
cmake --build --preset wasm
tests/processors/same_output.sh build/cli/taxcalc "node build-wasm/cli/taxcalc.js"
(cd web && npm ci --no-audit --no-fund --ignore-scripts --loglevel=error)
(cd web && TAX_PAGE_DIR=../build-wasm/web npm test --silent)

step "package: build, install, run, remove"
scripts/package-test.sh build

step "fuzz"
scripts/fuzz.sh "${FUZZ_SECONDS:-5}"

step "all checks passed"
