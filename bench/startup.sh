#!/usr/bin/env bash
# Start-up cost of the calculator window beside plain Qt Widgets windows of
# the same size, measured in turn in the same run under Xvfb: the time from
# process start to the first frame on screen, and the peak resident memory by
# then. Prints the medians and the calculator's ratios to each yardstick:
# the plain window showing the same texts in the same fonts with stock
# widgets (what the calculator's own machinery adds), and the empty one.
# The year window (taxyear) is measured in the same turns, beside the
# calculator window, in Chinese, under an English locale, and as a launcher
# with start-up notification starts it (a token in DESKTOP_STARTUP_ID).
#   bench/startup.sh [RUNS]      (default 21)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-21}
build=build-bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAX_BUILD_BENCH=ON \
      -DTAX_BUILD_TESTS=OFF -DTAX_BUILD_GUI=ON >/dev/null
cmake --build "$build" --target Tax_Project taxyear plain_window first_frame >/dev/null

exec scripts/with-xvfb.sh bash -s "$build" "$runs" <<'SCRIPT'
build=$1 runs=$2
calc=$(mktemp) texts=$(mktemp) empty=$(mktemp) year=$(mktemp) english=$(mktemp) launched=$(mktemp)
trap 'rm -f "$calc" "$texts" "$empty" "$year" "$english" "$launched"' EXIT
# The year window starts from nothing remembered, as on a first run.
export XDG_CONFIG_HOME=$(mktemp -d)
measure() { "$build/bench/first_frame" "$@"; }
# One warm-up each, so that all start from a warm file cache.
measure "$build/app/Tax_Project" >/dev/null
measure "$build/bench/plain_window" --with-texts >/dev/null
measure "$build/bench/plain_window" >/dev/null
measure "$build/year_window/taxyear" >/dev/null
LANG=en_US.UTF-8 measure "$build/year_window/taxyear" >/dev/null
for _ in $(seq "$runs"); do
    measure "$build/app/Tax_Project" >>"$calc"
    measure "$build/bench/plain_window" --with-texts >>"$texts"
    measure "$build/bench/plain_window" >>"$empty"
    measure "$build/year_window/taxyear" >>"$year"
    LANG=en_US.UTF-8 measure "$build/year_window/taxyear" >>"$english"
    DESKTOP_STARTUP_ID=launcher-1_TIME0 measure "$build/year_window/taxyear" >>"$launched"
done
python3 - "$calc" "$texts" "$empty" "$runs" "$year" "$english" "$launched" <<'PY'
import statistics, sys
def medians(path):
    rows = [tuple(map(float, line.split())) for line in open(path) if line.strip()]
    return statistics.median(r[0] for r in rows), statistics.median(r[1] for r in rows)
calc, texts, empty = (medians(p) for p in sys.argv[1:4])
print("median of %s runs                    first frame   peak RSS" % sys.argv[4])
for name, (ms, kb) in (("calculator window", calc), ("plain window, same texts and fonts", texts),
                       ("plain window, empty", empty)):
    print("%-36s %8.1f ms %8.0f kB" % (name, ms, kb))
for name, (ms, kb) in (("same texts and fonts", texts), ("empty", empty)):
    print("ratio to the plain window, %-20s %5.2f      %5.2f" % (name + ":", calc[0] / ms, calc[1] / kb))
year = medians(sys.argv[5])
print("%-36s %8.1f ms %8.0f kB" % ("year window", *year))
print("ratio of the year window to the calculator window: %5.2f      %5.2f" % (year[0] / calc[0], year[1] / calc[1]))
english = medians(sys.argv[6])
print("%-36s %8.1f ms %8.0f kB" % ("year window, English", *english))
print("ratio of the English year window to the calculator:   %5.2f      %5.2f" % (english[0] / calc[0], english[1] / calc[1]))
launched = medians(sys.argv[7])
print("%-36s %8.1f ms %8.0f kB" % ("year window, started by a launcher", *launched))
print("ratio of the launched year window to the calculator:  %5.2f      %5.2f" % (launched[0] / calc[0], launched[1] / calc[1]))
PY
SCRIPT
