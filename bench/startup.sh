#!/usr/bin/env bash
# Start-up cost of the calculator window beside a plain Qt Widgets window of
# the same size, measured alternately in the same run under Xvfb: the time
# from process start to the first frame on screen, and the peak resident
# memory by then. Prints the medians and their ratios.
#   bench/startup.sh [RUNS]      (default 21)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-21}
build=build-bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAX_BUILD_BENCH=ON \
      -DTAX_BUILD_TESTS=OFF -DTAX_BUILD_GUI=ON >/dev/null
cmake --build "$build" --target Tax_Project plain_window first_frame >/dev/null

exec scripts/with-xvfb.sh bash -s "$build" "$runs" <<'SCRIPT'
build=$1 runs=$2
calc_file=$(mktemp) plain_file=$(mktemp)
trap 'rm -f "$calc_file" "$plain_file"' EXIT
# One warm-up each, so that both start from a warm file cache.
"$build/bench/first_frame" "$build/app/Tax_Project" >/dev/null
"$build/bench/first_frame" "$build/bench/plain_window" >/dev/null
for _ in $(seq "$runs"); do
    "$build/bench/first_frame" "$build/app/Tax_Project" >>"$calc_file"
    "$build/bench/first_frame" "$build/bench/plain_window" >>"$plain_file"
done
python3 - "$calc_file" "$plain_file" "$runs" <<'PY'
import statistics, sys
def medians(path):
    rows = [tuple(map(float, line.split())) for line in open(path) if line.strip()]
    return statistics.median(r[0] for r in rows), statistics.median(r[1] for r in rows)
calc_ms, calc_kb = medians(sys.argv[1])
plain_ms, plain_kb = medians(sys.argv[2])
print("median of %s runs    first frame    peak RSS" % sys.argv[3])
print("calculator window    %8.1f ms   %7.0f kB" % (calc_ms, calc_kb))
print("plain Qt window      %8.1f ms   %7.0f kB" % (plain_ms, plain_kb))
print("ratio                %8.2f      %7.2f" % (calc_ms / plain_ms, calc_kb / plain_kb))
PY
SCRIPT
