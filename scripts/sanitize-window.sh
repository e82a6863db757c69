#!/usr/bin/env bash
# The window under the sanitizers: builds everything, the window, its
# toolkit and their tests included, with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs every test. CI runs it after the test
# command, whose sanitizer step covers the core and taxcalc (what reads
# outside input) and leaves out this second, longer build.
set -euo pipefail
cd "$(dirname "$0")/.."

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
$SUDO scripts/install-deps.sh >/dev/null

cmake --preset sanitize-window >/dev/null
cmake --build --preset sanitize-window -j "$(nproc)"
ctest --preset sanitize-window -j "$(nproc)"
echo "sanitize-window: passed"
