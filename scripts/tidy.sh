#!/usr/bin/env bash
# Runs clang-tidy with the checked-in .clang-tidy over the project's own
# sources, using the compile commands of a build tree; fails on any finding.
# Usage: scripts/tidy.sh [BUILD-DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! run-clang-tidy -quiet -p "$build" -j "$(nproc)" "$(pwd)/(answers|app|calc|cli|engine|ext80|forms|input|law|messages|python|taxlaw|ui|user_locale|year_window|tests)/" >"$log" 2>&1; then
    grep -E 'warning:|error:' "$log" | sort -u | head -50
    echo "clang-tidy: findings above"
    exit 1
fi
echo "clang-tidy: $(grep -c '"file"' "$build/compile_commands.json") translation units in the build, no findings in the project's sources"
