#!/usr/bin/env bash
# Starts the real program under Xvfb, waits for its window and saves a
# picture of it: scripts/screenshot.sh [BUILD-DIR] [OUT.png]
# (defaults: build, docs/screenshot.png)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=${2:-docs/screenshot.png}
mkdir -p "$(dirname "$out")"
exec scripts/with-xvfb.sh bash -c '
    set -euo pipefail
    "$0/app/Tax_Project" & program=$!
    trap "kill $program 2>/dev/null || true" EXIT
    window=$(timeout 20 xdotool search --sync --onlyvisible --name "Ver1.0" | head -n1)
    # No window manager runs, so the program is given the input focus
    # directly, as a desktop would on start; its first field then shows the
    # selected prompt.
    xdotool windowfocus --sync "$window"
    sleep 0.3  # let the frame be drawn
    "$0/tests/ui/grab_screen" "$1" "$window"
    echo "screenshot: $1 (window $window)"
' "$build" "$out"
