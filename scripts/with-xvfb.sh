#!/usr/bin/env bash
# Runs a command with DISPLAY set to a private Xvfb server, which is stopped
# afterwards: scripts/with-xvfb.sh COMMAND [ARG]...
#   XVFB_DPI=120   the screen's resolution and the desktop's Xft.dpi setting
#                  (default 96), as a desktop at another resolution has them
#   XVFB_SCREEN=2560x1600  the screen's size in pixels (default 1024x768)
#   XVFB_WM=openbox | xfwm4 | mutter
#                  a window manager started on the server before the command
set -euo pipefail
dpi=${XVFB_DPI:-96}
fd_file=$(mktemp)
# -noreset: the server keeps its root properties (the resources below) when
# its last client goes.
Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1024x768}x24" -dpi "$dpi" -nolisten tcp -noreset 3>"$fd_file" >/dev/null 2>&1 &
xvfb=$!
wm=""
cleanup() {
    local status=$?
    if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; wait "$wm" 2>/dev/null || true; fi
    kill $xvfb 2>/dev/null || true
    wait $xvfb 2>/dev/null || true
    rm -f "$fd_file"
    exit "$status"
}
trap cleanup EXIT
for _ in $(seq 100); do
    [ -s "$fd_file" ] && break
    sleep 0.05
done
[ -s "$fd_file" ] || { echo "with-xvfb: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$fd_file")"
# Desktops publish their resolution to toolkits as the Xft.dpi resource.
xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$(printf 'Xft.dpi:\t%s\n' "$dpi")"
if [ -n "${XVFB_WM:-}" ]; then
    if [ "$XVFB_WM" = xfwm4 ]; then
        # xfwm4 reads its settings from xfconfd, which D-Bus starts.
        dbus-run-session -- xfwm4 --compositor=off >/dev/null 2>&1 &
    elif [ "$XVFB_WM" = mutter ]; then
        # GNOME's window manager, as it runs in a GNOME session on X11.
        dbus-run-session -- mutter --x11 --replace --sm-disable >/dev/null 2>&1 &
    else
        "$XVFB_WM" >/dev/null 2>&1 &
    fi
    wm=$!
    # A window manager announces itself on the root window when it is ready.
    for _ in $(seq 200); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.05
    done
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
        { echo "with-xvfb: $XVFB_WM did not start" >&2; exit 1; }
fi
# The program must really talk to that server, whatever the caller set.
export QT_QPA_PLATFORM=xcb
"$@"
