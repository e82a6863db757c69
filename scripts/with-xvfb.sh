#!/usr/bin/env bash
# Runs a command with DISPLAY set to a private Xvfb server (96 dpi), which is
# stopped afterwards: scripts/with-xvfb.sh COMMAND [ARG]...
set -euo pipefail
fd_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1024x768x24 -dpi 96 -nolisten tcp 3>"$fd_file" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null; rm -f "$fd_file"' EXIT
for _ in $(seq 100); do
    [ -s "$fd_file" ] && break
    sleep 0.05
done
[ -s "$fd_file" ] || { echo "with-xvfb: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$fd_file")"
# The program must really talk to that server, whatever the caller set.
export QT_QPA_PLATFORM=xcb
"$@"
