#!/usr/bin/env bash
# The year window under Xvfb with a window manager, a year typed in and
# computed, photographed: scripts/screenshot-year.sh [BUILD-DIR] [OUT.png] [DPI]
# (defaults: build, docs/taxyear.png, 96; 192 is a desktop at 200 %)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=${2:-docs/taxyear.png}
dpi=${3:-96}
mkdir -p "$(dirname "$out")"
config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
export XDG_CONFIG_HOME=$config XVFB_DPI=$dpi XVFB_WM=openbox
export XVFB_SCREEN=$((1280 * dpi / 96))x$((800 * dpi / 96))
exec scripts/with-xvfb.sh bash -c '
    set -euo pipefail
    "$0/year_window/taxyear" & program=$!
    trap "kill $program 2>/dev/null || true" EXIT
    window=$(timeout 20 xdotool search --sync --onlyvisible --name "个人所得税全年预扣" | head -n1)
    for _ in $(seq 100); do xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | grep -q = && break; sleep 0.05; done
    xdotool windowactivate --sync "$window"
    xdotool type --delay 5 30000; xdotool key Tab; xdotool type 4500; xdotool key Tab; xdotool type 2000
    xdotool key Tab Tab Tab; xdotool type 36000.01; xdotool key Return
    sleep 0.5  # let the results be drawn
    "$0/tests/ui/grab_screen" "$1" "$window"
    echo "screenshot: $1 (window $window)"
' "$build" "$out"
