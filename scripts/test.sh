#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the unit,
# tool and window tests, the core's and taxcalc's tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, the core and taxcalc in the software extended
# type cross-built for 64-bit ARM and tested under qemu (giving the x87
# build's answers byte for byte), the page (taxcalc in WebAssembly under
# node, with the x87 build's answers, and the page's behaviour in headless
# Chromium), the Debian package (built, installed, run and removed), and a
# short fuzzing run. The static checks (format, clang-tidy) are
# scripts/lint.sh, and the window's tests under the sanitizers
# scripts/sanitize-window.sh; CI runs all three.
set -euo pipefail
cd "$(dirname "$0")/.."

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
$SUDO scripts/install-deps.sh

jobs=$(nproc)

# The page's test tools come from npm while the programs compile.
npm_log=$(mktemp)
trap 'rm -f "$npm_log"' EXIT
(cd web && npm ci --no-audit --no-fund --ignore-scripts --loglevel=error) >"$npm_log" 2>&1 &
npm_pid=$!

# Each step's heading carries the time so far, for finding what is slow.
step() { printf '\n=== %s  [%d:%02d]\n' "$*" $((SECONDS / 60)) $((SECONDS % 60)); }

step "build and test"
cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs"
ctest --preset default -j "$jobs"

step "the core and taxcalc with AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j "$jobs"
ctest --preset sanitize -j "$jobs"

# The software extended type, as processors without the x87 compute: its
# tests and every batch mode against the x87 build on 64-bit ARM (the same
# sources the "soft" preset builds for this machine) and in WebAssembly.
step "cross-build for aarch64 with the software extended type, test under qemu-aarch64"
cmake --preset aarch64 >/dev/null
cmake --build --preset aarch64 -j "$jobs"
ctest --preset aarch64 -j "$jobs"
tests/processors/same_output.sh build/cli/taxcalc build-aarch64/taxcalc-under-emulator

step "the page: the core in WebAssembly, its digits under node, its behaviour in headless Chromium"
cmake --preset wasm >/dev/null
cmake --build --preset wasm
tests/processors/same_output.sh build/cli/taxcalc "node build-wasm/cli/taxcalc.js"
wait "$npm_pid" || { cat "$npm_log"; exit 1; }
(cd web && TAX_PAGE_DIR=../build-wasm/web npm test --silent)

step "package: build, install, run, remove"
scripts/package-test.sh build

step "fuzz"
scripts/fuzz.sh "${FUZZ_SECONDS:-5}"

step "all checks passed"
