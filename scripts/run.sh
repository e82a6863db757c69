#!/usr/bin/env bash
# Installs what is missing, builds the calculator and opens its window.
# Without a display it says so and points to the command-line tool. The year
# window for today's law is built beside it: build/year_window/taxyear.
set -euo pipefail
cd "$(dirname "$0")/.."

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
$SUDO scripts/install-deps.sh >/dev/null

cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target Tax_Project taxcalc taxyear >/dev/null

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "No display available: the window needs X11 or Wayland. Try build/cli/taxcalc 5000 instead." >&2
    exit 1
fi
echo "Today's law for a whole year (cumulative withholding, the bonus, the settlement): build/year_window/taxyear" >&2
# The program takes no arguments.
exec build/app/Tax_Project
