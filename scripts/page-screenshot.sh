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
# The window view: the way to the year view above the form, the form (273 x
# 237) and the line under it, in the body's 16-pixel margin.
chromium --headless=new --no-sandbox --disable-gpu --no-first-run --disable-background-networking \
    --disable-component-update --disable-sync --hide-scrollbars --user-data-dir="$profile" \
    --window-size=400,440 --screenshot="$(realpath -m "$out")" "file://$(realpath "$page")#window" 2>/dev/null
echo "screenshot: $out"
