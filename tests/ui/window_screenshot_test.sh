#!/usr/bin/env bash
# The real program under Xvfb: its window appears with the designed client
# size and a picture of it can be taken. Usage: BUILD-DIR
set -euo pipefail
build=$1
out="$build/window-screenshot.png"
rm -f "$out"
"$(dirname "$0")/../../scripts/screenshot.sh" "$build" "$out"
python3 - "$out" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG file"
width, height = struct.unpack(">II", data[16:24])
assert (width, height) == (273, 237), "window picture is %dx%d, not 273x237" % (width, height)
print("window screenshot: 1 passed, 0 failed (%dx%d)" % (width, height))
PY
