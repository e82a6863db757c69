#!/usr/bin/env bash
# The real program on real desktops: under Xvfb with openbox and with xfwm4,
# at 96, 120 and 144 dpi (the Xft.dpi a desktop publishes), read from outside
# as a user's desktop sees it. For each: the client size that the window's
# own scaling rule gives (and no magnification by the toolkit on top of it),
# the frame's outer corner where it was designed, the actions the window
# manager offers, a minimize request that does not lose the window, and the
# error box of a long message centred on the screen.
# Usage: BUILD-DIR
set -uo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
export PROGRAM="$build/app/Tax_Project"
export GRAB="$build/tests/ui/grab_screen"
export PIXELS="$here/window_pixels.py"
total_failed=0

for wm in openbox xfwm4; do
    for dpi in 96 120 144; do
        echo "--- $wm at $dpi dpi"
        XVFB_WM=$wm XVFB_DPI=$dpi "$here/../../scripts/with-xvfb.sh" bash -s "$dpi" <<'SCRIPT' || total_failed=$((total_failed + 1))
dpi=$1
passed=0 failed=0
check() {  # NAME CONDITION...
    local name=$1; shift
    if "$@"; then passed=$((passed + 1)); echo "ok   $name"
    else failed=$((failed + 1)); echo "FAIL $name"; fi
}
# The client size by the window's rule: the form font follows the resolution
# and the layout the height of "0" in it (13, 16 and 20 pixels in the fonts
# the package depends on), so 273 x 237 becomes 336 x 292 and 420 x 365.
declare -A expected_size=([96]="273x237" [120]="336x292" [144]="420x365")

"$PROGRAM" 2>/dev/null & pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name "Ver1.0" 2>/dev/null | head -n1)
check "window appears" test -n "$window"
# Managed once the window manager has framed it and said what it offers.
for _ in $(seq 200); do
    xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '=' &&
        xprop -id "$window" _NET_WM_ALLOWED_ACTIONS 2>/dev/null | grep -q '=' && break
    sleep 0.05
done
info=$(xwininfo -id "$window")
x=$(awk '/Absolute upper-left X/ {print $4}' <<< "$info")
y=$(awk '/Absolute upper-left Y/ {print $4}' <<< "$info")
size="$(awk '/Width:/ {print $2}' <<< "$info")x$(awk '/Height:/ {print $2}' <<< "$info")"
check "client size $size is ${expected_size[$dpi]}" test "$size" = "${expected_size[$dpi]}"
extents=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
read -r left _ top _ <<< "$extents"
check "outer corner $((x - left)),$((y - top)) is 192,106" test "$((x - left)),$((y - top))" = "192,106"

# What the user sees, in device pixels: a frame line one pixel wide and the
# picture at its own size, not resampled.
shot=$(mktemp --suffix=.png)
QT_ENABLE_HIGHDPI_SCALING=0 "$GRAB" "$shot" "$window"
check "frame lines are one pixel wide" python3 "$PIXELS" "$shot" "$dpi" frame-line
check "the picture is drawn at its own size, 81 pixels wide" python3 "$PIXELS" "$shot" "$dpi" picture-width
rm -f "$shot"

actions=$(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS)
check "the window manager offers Move" grep -q _NET_WM_ACTION_MOVE <<< "$actions"
check "the window manager offers Close" grep -q _NET_WM_ACTION_CLOSE <<< "$actions"
check "no resizing offered" test -z "$(grep -o '_NET_WM_ACTION_RESIZE' <<< "$actions")"
check "no maximizing offered" test -z "$(grep -o '_NET_WM_ACTION_MAXIMIZE_[A-Z]*' <<< "$actions")"

# A minimize request, as the title bar's button or the window menu makes it
# (openbox offers them whatever the window asks): the window stays on screen.
xdotool windowminimize "$window"
sleep 1
check "a minimize request leaves the window on screen" \
    grep -q 'Map State: IsViewable' <(xwininfo -id "$window")
check "and in the normal state" grep -q 'Normal' <(xprop -id "$window" WM_STATE)

# A long message's error box opens centred on the screen (1024 x 768),
# frame and all, at its final size.
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
xdotool key ctrl+a
xdotool type --delay 2 "$(printf '12345abcde%.0s' $(seq 25))"
xdotool key Return
box=$(timeout 20 xdotool search --sync --onlyvisible --name '^Tax_project$' 2>/dev/null | head -n1)
check "a long bad salary opens the error box" test -n "$box"
if [ -n "$box" ]; then
    for _ in $(seq 100); do xprop -id "$box" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '=' && break; sleep 0.05; done
    sleep 0.3
    info=$(xwininfo -id "$box")
    bx=$(awk '/Absolute upper-left X/ {print $4}' <<< "$info")
    by=$(awk '/Absolute upper-left Y/ {print $4}' <<< "$info")
    bw=$(awk '/Width:/ {print $2}' <<< "$info")
    bh=$(awk '/Height:/ {print $2}' <<< "$info")
    read -r fl fr ft fb <<< "$(xprop -id "$box" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')"
    cx=$(( (bx - fl) + (bw + fl + fr) / 2 ))
    cy=$(( (by - ft) + (bh + ft + fb) / 2 ))
    check "the box's centre $cx,$cy is the screen's, 512,384" test $(( (cx - 512) ** 2 + (cy - 384) ** 2 )) -le 8
    xdotool windowfocus --sync "$box" 2>/dev/null; xdotool key Return
fi

kill -TERM "$pid"; wait "$pid"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
SCRIPT
    done
done
echo "desktops: $total_failed of 6 failed"
[ "$total_failed" -eq 0 ]
