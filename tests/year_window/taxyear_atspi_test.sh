#!/usr/bin/env bash
# The year window through AT-SPI: a private D-Bus session (its accessibility
# bus started on demand), Xvfb with a window manager, and the Python test
# that reads the tree and hears the announcements.
#   taxyear_atspi_test.sh BUILD-DIR
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
export XDG_CONFIG_HOME
XDG_CONFIG_HOME=$(mktemp -d)
trap 'rm -rf "$XDG_CONFIG_HOME"' EXIT
export XVFB_WM=openbox
exec dbus-run-session -- "$here/../../scripts/with-xvfb.sh" \
    /usr/bin/python3 "$here/taxyear_atspi_test.py" "$build/year_window/taxyear"
