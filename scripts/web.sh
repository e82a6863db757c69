#!/usr/bin/env bash
# Builds the calculator's web page and serves it on this machine for a
# quick look at the printed address (the installable page, which works
# offline once loaded); the self-contained file opens straight from disk.
#   scripts/web.sh [PORT]      (default 8765)
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-8765}

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
$SUDO scripts/install-deps.sh >/dev/null

cmake --preset wasm >/dev/null
cmake --build --preset wasm >/dev/null
echo "The calculator: http://127.0.0.1:$port/"
echo "As one file that opens from disk: $(pwd)/build-wasm/web/tax-calculator.html"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-wasm/web/site
