#!/usr/bin/env bash
# Installs what is missing, builds the calculator and runs it.
# Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
$SUDO scripts/install-deps.sh >/dev/null

cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target taxcalc >/dev/null
exec build/cli/taxcalc "$@"
