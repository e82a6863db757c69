#!/usr/bin/env bash
# Saves a picture of the web page as a browser shows it, at the window's
# size: scripts/page-screenshot.sh [PAGE.html] [OUT.png]
# (defaults: build-wasm/web/tax-calculator.html, docs/page-screenshot.png)
set -euo pipefail
cd "$(dirname "$0")/.."
page=${1:-build-wasm/web/tax-calculator.html}
out=${2:-docs/page-screenshot.png}
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
# The page's body has a 16-pixel margin; the picture is the form and that
# margin, 273 x 237 plus 2 x 16.
chromium --headless=new --no-sandbox --disable-gpu --no-first-run --disable-background-networking \
    --disable-component-update --disable-sync --hide-scrollbars --user-data-dir="$profile" \
    --window-size=305,269 --screenshot="$(realpath -m "$out")" "file://$(realpath "$page")" 2>/dev/null
echo "screenshot: $out"
