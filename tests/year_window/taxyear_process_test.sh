#!/usr/bin/env bash
# The real taxyear under Xvfb with a window manager (openbox): it appears,
# keys reach its fields, Enter fills the table, the CSV saved through its
# file dialog holds what taxcalc year answers for the same year, the inputs
# come back on the next start, Ctrl+Q ends it with 0, and started by a
# launcher it tells the launcher when it is up. In a Wayland-only
# session (Weston, no X11) it shows itself natively and ends with the
# session. Without a display it says so and ends with 1.
# Usage: taxyear_process_test.sh BUILD-DIR
set -uo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export PROGRAM="$build/year_window/taxyear" TAXCALC="$build/cli/taxcalc" WORK="$work"
export LISTENER="$build/tests/year_window/startup_listener"
export XDG_CONFIG_HOME="$work/config"
# The window as designed, in Chinese, on a machine set to English too (the
# language preferred first decides; the rest of the locale stays).
export LANGUAGE=zh_CN

passed=0 failed=0
check() {
    local name=$1; shift
    if "$@"; then passed=$((passed + 1)); echo "ok   $name"
    else failed=$((failed + 1)); echo "FAIL $name"; fi
}

# No display at all.
message=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$PROGRAM" 2>&1); code=$?
check "without a display it ends with 1 ($code)" test "$code" = 1
check "and says what to use instead" grep -q 'taxcalc year' <<< "$message"

XVFB_WM=openbox "$here/../../scripts/with-xvfb.sh" bash -c '
passed=0 failed=0
check() {
    local name=$1; shift
    if "$@"; then passed=$((passed + 1)); echo "ok   $name"
    else failed=$((failed + 1)); echo "FAIL $name"; fi
}
within() {  # STEPS COMMAND...: whether COMMAND succeeds within STEPS twentieths of a second
    local _
    for _ in $(seq "$1"); do "${@:2}" && return 0; sleep 0.05; done
    return 1
}
framed() { xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q "="; }
start() {
    "$PROGRAM" 2>/dev/null & pid=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --name "^个人所得税全年预扣$" 2>/dev/null | head -n1)
    [ -n "$window" ] && within 200 framed "$window" && xdotool windowactivate --sync "$window"
}
start
check "the window appears, framed by the window manager" test -n "$window"

# The salary field has the focus at start; the rest by Tab, Enter computes.
year=$(date +%Y)
xdotool type --delay 5 "30000"; xdotool key Tab; xdotool type --delay 5 "4500"
xdotool key Tab; xdotool type --delay 5 "2000"; xdotool key Return
# Saved through the dialog: Ctrl+S, the path typed over the proposed name.
xdotool key ctrl+s
dialog=$(timeout 20 xdotool search --sync --onlyvisible --name "^保存为 CSV$" 2>/dev/null | head -n1)
check "Ctrl+S opens the save dialog" test -n "$dialog"
within 100 framed "$dialog"
xdotool windowactivate --sync "$dialog" 2>/dev/null || true
xdotool key ctrl+a; xdotool type --delay 5 "$WORK/year.csv"; xdotool key Return
within 200 test -s "$WORK/year.csv"
check "the CSV is saved" test -s "$WORK/year.csv"

# What taxcalc year answers for the same months, as the window writes it.
for m in $(seq -w 1 12); do echo "$year-$m 30000 4500 2000"; done | "$TAXCALC" year |
    awk -F "\t" -v OFS="," "{ \$1 = (\$1 == \"total\" ? \"全年\" : (\$1 + 0 == 0 ? \$1 : substr(\$1, 6) + 0 \"月\")); \$7 = \$7 \"%\"; print }" > "$WORK/expected.csv"
# The table follows the heading (the year, the inputs, the day) and its
# column names.
tail -c +4 "$WORK/year.csv" | tr -d "\r" | tail -n +6 > "$WORK/saved.csv"
made=$(tail -c +4 "$WORK/year.csv" | tr -d "\r" | sed -n 3p)
check "the CSV names the day it was made" test "$made" = "计算日期：$(date +%F)"
check "the CSV holds taxcalc year'"'"'s figures" diff "$WORK/expected.csv" "$WORK/saved.csv"
check "the CSV begins with a byte-order mark" \
    test "$(head -c 3 "$WORK/year.csv" | od -An -tx1 | tr -d " ")" = "efbbbf"

xdotool windowactivate --sync "$window" 2>/dev/null || true
xdotool key ctrl+q
timeout 10 tail --pid="$pid" -f /dev/null; wait "$pid"; code=$?
check "Ctrl+Q ends it with 0 ($code)" test "$code" = 0

# The next start has the inputs back: Enter alone gives the same table.
start
check "it appears again" test -n "$window"
xdotool key Return ctrl+s
dialog=$(timeout 20 xdotool search --sync --onlyvisible --name "^保存为 CSV$" 2>/dev/null | head -n1)
within 100 framed "$dialog"
xdotool windowactivate --sync "$dialog" 2>/dev/null || true
xdotool key ctrl+a; xdotool type --delay 5 "$WORK/again.csv"; xdotool key Return
within 200 test -s "$WORK/again.csv"
check "the inputs came back: the same table" cmp "$WORK/year.csv" "$WORK/again.csv"
kill -TERM "$pid"; wait "$pid"; code=$?
check "the session'"'"'s end ends it with 0 ($code)" test "$code" = 0

# Started by a launcher with start-up notification, it tells the launcher
# once its window is shown: the protocol'"'"'s "remove" with the token.
"$LISTENER" 60 > "$WORK/startup" & listener=$!
within 200 grep -q "^listening$" "$WORK/startup"
DESKTOP_STARTUP_ID="launcher-7 \"menu\"_TIME42" "$PROGRAM" 2>/dev/null & pid=$!
told() { grep -qxF "remove: ID=\"launcher-7 \\\"menu\\\"_TIME42\"" "$WORK/startup"; }
within 400 told
check "started by a launcher, it tells the launcher it is up" told
kill -TERM "$pid"; wait "$pid"; kill "$listener"; wait "$listener" 2>/dev/null
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
'
x11=$?

# Weston alone: the compositor's scene graph is its report of the window.
runtime=$(mktemp -d)
chmod 700 "$runtime"
XVFB_DPI=96 "$here/../../scripts/with-xvfb.sh" bash -c '
    export XDG_RUNTIME_DIR=$1 WAYLAND_DISPLAY=taxyear-weston
    weston --backend=x11-backend.so --width=1024 --height=768 --socket="$WAYLAND_DISPLAY" \
        --idle-time=0 --debug >/dev/null 2>&1 & compositor=$!
    for _ in $(seq 200); do [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && break; sleep 0.05; done
    env -u DISPLAY -u QT_QPA_PLATFORM XDG_SESSION_TYPE=wayland "$PROGRAM" 2>/dev/null & pid=$!
    shown() { timeout 5 weston-debug scene-graph 2>/dev/null | grep -q "role xdg_toplevel.*window .个人所得税全年预扣"; }
    for _ in $(seq 200); do shown && break; sleep 0.05; done
    status=0
    if shown; then echo "ok   on Weston the window shows itself natively"; else echo "FAIL on Weston the window shows itself natively"; status=1; fi
    kill -TERM "$pid"
    if timeout 10 tail --pid="$pid" -f /dev/null && wait "$pid"; then
        echo "ok   the session'"'"'s end ends it with 0"
    else
        echo "FAIL the session'"'"'s end ends it with 0"; kill -KILL "$pid" 2>/dev/null; status=1
    fi
    kill "$compositor"; wait "$compositor"
    exit "$status"' _ "$runtime"
wayland=$?
rm -rf "$runtime"
echo "without display: $passed passed, $failed failed"
[ "$x11" -eq 0 ] && [ "$wayland" -eq 0 ] && [ "$failed" -eq 0 ]
