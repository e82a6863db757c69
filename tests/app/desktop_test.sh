#!/usr/bin/env bash
# The real program on the desktops people use, read from outside as each
# desktop sees it. One table of desktops and resolutions:
#   openbox, xfwm4, mutter   X11 window managers under Xvfb, at 96, 120 and
#                            144 dpi (the Xft.dpi a desktop publishes)
#   mutter-xwayland          mutter as a headless Wayland compositor with its
#                            Xwayland server, as in a GNOME session: the
#                            window goes to X11 by itself
#   weston                   a Wayland-only session (no X11 at all), at output
#                            scale 1 and 2: the window runs natively
# On X11 (the first two kinds): the client size by the window's own scaling
# rule, the frame's outer corner where it was designed, the whole caption,
# the pixels of a frame line and the picture, the actions the window manager
# offers, a minimize request that does not lose the window, the error box of
# a long message centred on the screen and closed by Enter, the session's
# end, and the exit button by keys. On Wayland: what the compositor reports
# of the window (its caption, its client size in logical pixels, when it has
# the keyboard), the error box and closing it by keys, the session's end, and
# the exit button by keys. What native Wayland forbids a client (its own
# place, a title bar of the compositor's) is in the README.
# Usage: [DESKTOPS=REGEX] [DESKTOP_JOBS=N] desktop_test.sh BUILD-DIR
#   DESKTOPS picks cases; DESKTOP_JOBS cases run at a time (default 3).
set -uo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
export PROGRAM="$build/app/Tax_Project"
export GRAB="$build/tests/ui/grab_screen"
export PIXELS="$here/window_pixels.py"
with_xvfb="$here/../../scripts/with-xvfb.sh"

cases=(
    "openbox 96" "openbox 120" "openbox 144"
    "xfwm4 96" "xfwm4 120" "xfwm4 144"
    "mutter 96" "mutter 120" "mutter 144"
    "mutter-xwayland 96" "mutter-xwayland 144"
    "weston 1" "weston 2"
)

# Checks common to every case, sourced by each case's script.
read -r -d '' COMMON <<'SCRIPT'
passed=0 failed=0
check() {  # NAME CONDITION...
    local name=$1; shift
    if "$@"; then passed=$((passed + 1)); echo "ok   $name"
    else failed=$((failed + 1)); echo "FAIL $name"; fi
}
# A long bad salary: the error box's message is long enough to wrap.
long_salary=$(printf '12345abcde%.0s' $(seq 25))
# Whether the program started as $pid ends by itself within 10 seconds (it
# is killed if not); its exit status is left in $code.
ends_by_itself() {
    if timeout 10 tail --pid="$pid" -f /dev/null; then wait "$pid"; code=$?; return 0; fi
    kill -KILL "$pid"; wait "$pid"; code=killed; return 1
}
# The session's end: SIGTERM ends the program normally.
ends_at_session_end() { kill -TERM "$pid"; ends_by_itself && [ "$code" -eq 0 ]; }
# Whether COMMAND succeeds within STEPS tries, a twentieth of a second apart.
within() {  # STEPS COMMAND...
    local _
    for _ in $(seq "$1"); do "${@:2}" && return 0; sleep 0.05; done
    return 1
}
SCRIPT
export COMMON

# The X11 checks. DPI is the desktop's resolution; the program is started
# as the session would start it (PROGRAM_ENV).
read -r -d '' X11_CHECKS <<'SCRIPT'
eval "$COMMON"
dpi=$1
# The client size by the window's rule: the form font follows the resolution
# and the layout the height of "0" in it (13, 16 and 20 pixels in the fonts
# the package depends on), so 273 x 237 becomes 336 x 292 and 420 x 365.
declare -A expected_size=([96]="273x237" [120]="336x292" [144]="420x365")

start() {
    env $PROGRAM_ENV "$PROGRAM" 2>/dev/null & pid=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --name "Ver1.0" 2>/dev/null | head -n1)
}
start
check "window appears" test -n "$window"
framed() { xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='; }
gone() { ! xwininfo -id "$1" >/dev/null 2>&1; }
# Managed once the window manager has framed it and said what it offers.
managed() { framed "$window" && xprop -id "$window" _NET_WM_ALLOWED_ACTIONS 2>/dev/null | grep -q '='; }
within 200 managed
info=$(xwininfo -id "$window")
x=$(awk '/Absolute upper-left X/ {print $4}' <<< "$info")
y=$(awk '/Absolute upper-left Y/ {print $4}' <<< "$info")
size="$(awk '/Width:/ {print $2}' <<< "$info")x$(awk '/Height:/ {print $2}' <<< "$info")"
check "client size $size is ${expected_size[$dpi]}" test "$size" = "${expected_size[$dpi]}"
extents=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
read -r left _ top _ <<< "$extents"
check "outer corner $((x - left)),$((y - top)) is 192,106" test "$((x - left)),$((y - top))" = "192,106"
check "the caption is whole" grep -q '"澄岚个人所得税计算器 Ver1.0 "' <(xprop -id "$window" -notype _NET_WM_NAME)

# What the user sees, in device pixels: a frame line one pixel wide and the
# picture at its own size, not resampled. (Xwayland gives no window's
# pixels back to other clients; the same X11 drawing is read under Xvfb.)
if [ "$READ_PIXELS" = yes ]; then
    shot=$(mktemp --suffix=.png)
    # A window is mapped before it is painted: the capture is taken again
    # until it shows the painted frame, within the usual limit.
    painted() {
        QT_QPA_PLATFORM=xcb QT_ENABLE_HIGHDPI_SCALING=0 "$GRAB" "$shot" "$window" 2>/dev/null &&
            python3 "$PIXELS" "$shot" "$dpi" frame-line
    }
    within 100 painted
    check "frame lines are one pixel wide" python3 "$PIXELS" "$shot" "$dpi" frame-line
    check "the picture fills its control, scaled with the window" python3 "$PIXELS" "$shot" "$dpi" picture-width
    rm -f "$shot"
fi

actions=$(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS)
check "the window manager offers Move" grep -q _NET_WM_ACTION_MOVE <<< "$actions"
check "the window manager offers Close" grep -q _NET_WM_ACTION_CLOSE <<< "$actions"
check "no resizing offered" test -z "$(grep -o '_NET_WM_ACTION_RESIZE' <<< "$actions")"
check "no maximizing offered" test -z "$(grep -o '_NET_WM_ACTION_MAXIMIZE_[A-Z]*' <<< "$actions")"
# openbox offers Iconify whatever a window asks; the others honour the ask.
[ "$XVFB_WM" = openbox ] ||
    check "no minimizing offered" test -z "$(grep -o '_NET_WM_ACTION_MINIMIZE' <<< "$actions")"

# A minimize request, as the title bar's button or the window menu makes it
# (openbox offers them whatever the window asks): the window stays on screen.
xdotool windowminimize "$window"
# What must not happen cannot be waited for: the window manager is given a
# second to act on the request, then the window must still be there.
sleep 1
check "a minimize request leaves the window on screen" \
    grep -q 'Map State: IsViewable' <(xwininfo -id "$window")
check "and in the normal state" grep -q 'Normal' <(xprop -id "$window" WM_STATE)

# A long message's error box opens centred on the screen (1024 x 768),
# frame and all, at its final size.
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
xdotool key ctrl+a
xdotool type --delay 2 "$long_salary"
xdotool key Return
box=$(timeout 20 xdotool search --sync --onlyvisible --name '^Tax_project$' 2>/dev/null | head -n1)
check "a long bad salary opens the error box" test -n "$box"
if [ -n "$box" ]; then
    within 100 framed "$box"
    # The centre of the box with its frame, once the window manager has
    # placed it: waited for (up to 5 s), then said.
    box_centre() {  # WINDOW -> "X Y"
        local info bx by bw bh fl fr ft fb
        info=$(xwininfo -id "$1")
        bx=$(awk '/Absolute upper-left X/ {print $4}' <<< "$info")
        by=$(awk '/Absolute upper-left Y/ {print $4}' <<< "$info")
        bw=$(awk '/Width:/ {print $2}' <<< "$info")
        bh=$(awk '/Height:/ {print $2}' <<< "$info")
        read -r fl fr ft fb <<< "$(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')"
        echo "$(( (bx - fl) + (bw + fl + fr) / 2 )) $(( (by - ft) + (bh + ft + fb) / 2 ))"
    }
    centred() { local x y; read -r x y <<< "$(box_centre "$1")"; test $(( (x - 512) ** 2 + (y - 384) ** 2 )) -le 8; }
    within 100 centred "$box"
    read -r cx cy <<< "$(box_centre "$box")"
    check "the box's centre $cx,$cy is the screen's, 512,384" test $(( (cx - 512) ** 2 + (cy - 384) ** 2 )) -le 8
    xdotool windowactivate --sync "$box" 2>/dev/null || xdotool windowfocus --sync "$box"
    xdotool key Return
    within 100 gone "$box"
    check "Enter closes the box" test -z "$(xdotool search --onlyvisible --name '^Tax_project$' 2>/dev/null)"
fi
check "the session's end ends the program with 0" ends_at_session_end

# The exit button by keys from the start: Tab to it, Enter; a normal end.
start
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
xdotool key Tab Tab Tab Tab Return
ends_by_itself
check "Enter on the exit button ends the program with 0 (it ended: $code)" test "$code" = 0

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
SCRIPT
export X11_CHECKS

# The Wayland-only checks: Weston's scene graph (its debug stream) is the
# compositor's own report of the window. SCALE is the output's scale. Keys
# reach the window through Weston's seat: Weston runs in an X server of its
# own (its X11 backend), which takes XTest's key presses for a keyboard;
# the program sees only the Wayland socket.
read -r -d '' WAYLAND_CHECKS <<'SCRIPT'
eval "$COMMON"
scale=$1
scene() { timeout 5 weston-debug scene-graph 2>/dev/null; }
# The client area of a top-level window whose title matches, in logical
# pixels: "LEFT TOP RIGHT BOTTOM" from the view's opaque region.
client_area() {
    scene | awk -v title="$1" '
        /role xdg_toplevel/ { found = index($0, "window \x27" title) > 0 }
        found && /opaque: \(/ { gsub(/[(),\[\]]/, " "); print $2, $3, $5, $6; exit }'
}
client_size() { read -r l t r b <<< "$(client_area "$1")"; echo "$((r - l))x$((b - t))"; }
toplevel_count() { scene | grep -c "role xdg_toplevel.*window '$1" ; }
shown() { [ "$(toplevel_count "$1")" -ge 1 ]; }
hidden() { [ "$(toplevel_count "$1")" -eq 0 ]; }
# The compositor's protocol stream tells when a client has the keyboard and
# has taken up the configuration that makes it the active window (the
# toolkit gives its controls the focus only then): keys sent before would be
# lost, so each step waits for both.
caption="澄岚个人所得税计算器 Ver1.0 "
protocol=$(mktemp)
timeout 120 weston-debug proto -o "$protocol" 2>/dev/null & dump=$!
trap 'kill "$dump" 2>/dev/null; rm -f "$protocol"' EXIT
# Whether the newest calculator has had the keyboard N times (its window,
# its box ...) and has acknowledged a configuration since the last time.
keyboard_entered() {  # N
    local client
    client=$(grep -F "set_title(\"$caption\")" "$protocol" | tail -n1 | awk '{print $4}')
    [ -n "$client" ] || return 1
    grep -F "client $client " "$protocol" | awk -v n="$1" '
        /ev wl_keyboard@[0-9]+\.enter\(/ { enters++; acknowledged = 0 }
        /rq xdg_surface@[0-9]+\.ack_configure\(/ { acknowledged = 1 }
        END { exit !(enters >= n && acknowledged) }'
}
start() {
    env -u DISPLAY -u QT_QPA_PLATFORM XDG_SESSION_TYPE=wayland "$PROGRAM" 2>/dev/null & pid=$!
    within 400 shown "$caption"
    check "the window gets the keyboard" within 200 keyboard_entered 1
}
start
check "the window appears with its whole caption" test "$(toplevel_count "$caption")" -eq 1
size=$(client_size "澄岚个人所得税计算器")
check "client size $size is the designed 273x237 at scale $scale" test "$size" = "273x237"

xdotool key ctrl+a
xdotool type --delay 20 "12a"
xdotool key Return
within 600 shown Tax_project
check "a bad salary opens the error box" test "$(toplevel_count Tax_project)" -eq 1
check "which gets the keyboard" within 200 keyboard_entered 2
xdotool key Return
within 200 hidden Tax_project
check "Enter closes the box" test "$(toplevel_count Tax_project)" -eq 0
check "and the window is still there" kill -0 "$pid"
check "the session's end ends the program with 0" ends_at_session_end

start
xdotool key Tab Tab Tab Tab Return
ends_by_itself
check "Enter on the exit button ends the program with 0 (it ended: $code)" test "$code" = 0

# A platform the user chose stands, even where X11 could be reached too.
QT_QPA_PLATFORM=wayland "$PROGRAM" 2>/dev/null & pid=$!
within 400 shown "$caption"
check "QT_QPA_PLATFORM=wayland beside X11 runs natively" test "$(toplevel_count "$caption")" -eq 1
check "the session's end ends the program with 0" ends_at_session_end

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
SCRIPT
export WAYLAND_CHECKS

# Each case has its own servers, so cases run side by side (they mostly wait
# for windows); each one's output is kept apart and shown in order.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
parallel=${DESKTOP_JOBS:-3}

run_case() {  # DESKTOP SETTING
    local desktop=$1 setting=$2
    # A private runtime folder for the compositors' sockets.
    local runtime
    runtime=$(mktemp -d -p "$work")
    chmod 700 "$runtime"
    case $desktop in
    openbox | xfwm4 | mutter)
        PROGRAM_ENV="" READ_PIXELS=yes XVFB_WM=$desktop XVFB_DPI=$setting \
            "$with_xvfb" bash -c "$X11_CHECKS" _ "$setting"
        ;;
    mutter-xwayland)
        # The session's X11 is mutter's Xwayland; the program is started as
        # a Wayland session starts it, with no platform chosen. The desktop
        # publishes its resolution as GNOME's settings daemon does.
        XDG_RUNTIME_DIR=$runtime XVFB_WM=mutter READ_PIXELS=no PROGRAM_ENV="-u QT_QPA_PLATFORM XDG_SESSION_TYPE=wayland" \
            timeout 120 dbus-run-session -- env -u DISPLAY -u WAYLAND_DISPLAY \
            mutter --wayland --headless --virtual-monitor 1024x768 --wayland-display=tax-mutter \
            -- bash -c 'xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$(printf "Xft.dpi:\t%s\n" "$1")"
                        exec bash -c "$X11_CHECKS" _ "$1"' _ "$setting" 2>/dev/null
        ;;
    weston)
        XVFB_DPI=96 "$with_xvfb" bash -c '
            export XDG_RUNTIME_DIR=$1 WAYLAND_DISPLAY=tax-weston
            # On Wayland the client repeats a held key by its own timer: a
            # slow client (under the sanitizers) could take a quick press for
            # a held one, so the seat here repeats nothing.
            printf "[keyboard]\nrepeat-rate=0\n" >"$XDG_RUNTIME_DIR/weston.ini"
            weston --config="$XDG_RUNTIME_DIR/weston.ini" --backend=x11-backend.so \
                --width=$((1024 / $2)) --height=$((768 / $2)) --scale="$2" \
                --socket="$WAYLAND_DISPLAY" --idle-time=0 --debug >/dev/null 2>&1 & compositor=$!
            for _ in $(seq 200); do [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && break; sleep 0.05; done
            for _ in $(seq 200); do
                COMPOSITOR_WINDOW=$(xwininfo -root -children | awk "/Weston Compositor/ {print \$1; exit}")
                [ -n "$COMPOSITOR_WINDOW" ] && break; sleep 0.05
            done
            export COMPOSITOR_WINDOW
            # The keyboard of the X server stays with the window of Weston
            # from here on, so that only Weston moves the focus of its seat.
            xdotool windowfocus --sync "$COMPOSITOR_WINDOW"
            bash -c "$WAYLAND_CHECKS" _ "$2"; status=$?
            kill "$compositor"; wait "$compositor"
            exit "$status"' _ "$runtime" "$setting"
        ;;
    esac
}

ran=()
for entry in "${cases[@]}"; do
    [[ $entry =~ ${DESKTOPS:-.} ]] || continue
    while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n; done
    n=${#ran[@]}
    ran+=("$entry")
    (
        read -r desktop setting <<< "$entry"
        run_case "$desktop" "$setting" >"$work/$n.log" 2>&1
        echo $? >"$work/$n.status"
    ) &
done
wait
total_failed=0
for n in "${!ran[@]}"; do
    read -r desktop setting <<< "${ran[$n]}"
    echo "--- $desktop at $setting"
    cat "$work/$n.log"
    [ "$(cat "$work/$n.status")" = 0 ] || total_failed=$((total_failed + 1))
done
echo "desktops: $total_failed of ${#ran[@]} failed"
[ "$total_failed" -eq 0 ]
