#!/usr/bin/env bash
# Reproduces the Performance figures of the README: the conversions and the
# whole calculation beside their C-library baselines, in the x87 build and
# the software-type build; the software type's operations beside the x87's;
# and the tool's batch throughput on one core over a generated file of a
# million lines (plain and JSON Lines answers, and gross from net), in both
# builds.
set -euo pipefail
cd "$(dirname "$0")/.."

# Two builds measured in the same run: the default one, which computes on
# the x87, and one that computes in the software extended type (as on every
# other processor).
build=build-bench
soft=build-bench-soft
for tree in "$build:OFF" "$soft:ON"; do
    cmake -S . -B "${tree%%:*}" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAX_BUILD_BENCH=ON \
          -DTAX_BUILD_TESTS=OFF -DTAX_BUILD_GUI=OFF -DTAX_SOFT_EXTENDED="${tree##*:}" >/dev/null
done
cmake --build "$build" --target conversions_bench ext80_bench taxcalc >/dev/null
cmake --build "$soft" --target conversions_bench taxcalc >/dev/null

pin=()
command -v taskset >/dev/null && pin=(taskset -c 0)

results=$(mktemp -d)
lines=$(mktemp)
nets=$(mktemp)
trap 'rm -rf "$results" "$lines" "$nets"' EXIT

bench() {  # PROGRAM OUTPUT
    "${pin[@]}" "$1" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
        --benchmark_out="$2" --benchmark_out_format=json >/dev/null
}
# The two builds take turns, three rounds each, and each figure is the best
# round's median: the machine's speed drifts, and alternating keeps the
# drift out of the ratios.
for round in 1 2 3; do
    bench "$build/bench/conversions_bench" "$results/x87.$round.json"
    bench "$soft/bench/conversions_bench" "$results/soft.$round.json"
done
python3 - "$results" <<'PY'
import glob, json, sys
def best_medians(pattern):
    best = {}
    for path in glob.glob(pattern):
        for b in json.load(open(path))["benchmarks"]:
            if b.get("aggregate_name") == "median":
                best[b["run_name"]] = min(best.get(b["run_name"], float("inf")), b["cpu_time"])
    return best
x87 = best_medians(sys.argv[1] + "/x87.*.json")
soft = best_medians(sys.argv[1] + "/soft.*.json")
pairs = [("ReadRealText", "BM_ReadRealText", "BM_Baseline_strtold"),
         ("WriteGeneralNumber", "BM_WriteGeneralNumber", "BM_Baseline_snprintf"),
         ("whole calculation", "BM_Calculation", "BM_Baseline_strtold_plus_snprintf")]
print("%-20s %9s %9s %9s %9s %9s" % ("CPU ns", "x87", "software", "C library", "sw/x87", "sw/C lib"))
for name, ours, base in pairs:
    print("%-20s %9.1f %9.1f %9.1f %9.2f %9.2f" % (name, x87[ours], soft[ours], x87[base],
                                                    soft[ours] / x87[ours], soft[ours] / x87[base]))
PY

# The software extended type beside the x87, operation by operation.
bench "$build/bench/ext80_bench" "$results/ext80.json"
python3 - "$results/ext80.json" <<'PY'
import json, sys
rows = {b["run_name"]: b["cpu_time"] for b in json.load(open(sys.argv[1]))["benchmarks"]
        if b.get("aggregate_name") == "median"}
print("%-20s %10s %10s %7s" % ("", "Ext80 ns", "x87 ns", "ratio"))
for op in ("Add", "Multiply", "Divide", "RoundToInteger", "ToDouble"):
    soft, hard = rows["BM_Ext80_" + op], rows["BM_X87_" + op]
    print("%-20s %10.1f %10.1f %7.2f" % (op, soft, hard, soft / hard))
PY

# A million cases of mixed kinds, some of them failures.
python3 - "$lines" <<'PY'
import random, sys
rng = random.Random(1)
with open(sys.argv[1], "w") as f:
    for i in range(1_000_000):
        k = i % 10
        if k < 6:
            f.write("%d.%02d\t1000\n" % (rng.randrange(0, 150000), rng.randrange(100)))
        elif k < 9:
            f.write("%d\n" % rng.randrange(0, 150000))
        else:
            f.write("%dx\t1000\n" % rng.randrange(0, 150000))
PY
# Gross from net over a million after-tax pays spread across every bracket.
python3 - "$nets" <<'PY'
import random, sys
rng = random.Random(2)
with open(sys.argv[1], "w") as f:
    for i in range(1_000_000):
        f.write("%d.%02d\t%d\n" % (rng.randrange(-1000, 120000), rng.randrange(100), rng.choice([1000, 3500, 5000])))
PY

# The best of five runs of a shell command, in seconds. Exit status 1 from
# taxcalc only says that some lines were rejected (a tenth of them are).
best_of_five() {  # COMMAND
    local best="" t start end
    for _ in 1 2 3 4 5; do
        start=$(date +%s.%N)
        bash -c "$1" || [ $? -eq 1 ]
        end=$(date +%s.%N)
        t=$(python3 -c "print($end - $start)")
        if [ -z "$best" ] || python3 -c "import sys; sys.exit(0 if $t < $best else 1)"; then best=$t; fi
    done
    echo "$best"
}
report() {  # WHAT SECONDS
    python3 -c "print('%s: %.2f million lines/s (best of 5, one core)' % ('$1', 1.0 / $2))"
}
pinned="${pin[*]}"

# Lines per second of a taxcalc over the mixed file, read from the file and
# through a pipe, where the tool flushes whenever the pipe is momentarily
# empty.
throughput() {  # TAXCALC LABEL
    report "batch mode, $2, from a file" \
        "$(best_of_five "$pinned '$1' --batch --decimal-separator . <'$lines' >/dev/null")"
    report "batch mode with --json, $2, from a file" \
        "$(best_of_five "$pinned '$1' --batch --json --decimal-separator . <'$lines' >/dev/null")"
    report "batch mode, $2, from a pipe" \
        "$(best_of_five "set -o pipefail; cat '$lines' | $pinned '$1' --batch --decimal-separator . | cat >/dev/null")"
}
throughput "$build/cli/taxcalc" "x87 build"
throughput "$soft/cli/taxcalc" "software build"
report "batch gross from net, x87 build, from a file" \
    "$(best_of_five "$pinned '$build/cli/taxcalc' --batch --gross --decimal-separator . <'$nets' >/dev/null")"
report "batch gross from net, software build, from a file" \
    "$(best_of_five "$pinned '$soft/cli/taxcalc' --batch --gross --decimal-separator . <'$nets' >/dev/null")"
# For a before-and-after figure in the same run: BASELINE_TAXCALC=path/to/an/older/taxcalc
if [ -n "${BASELINE_TAXCALC:-}" ]; then throughput "$BASELINE_TAXCALC" "baseline"; fi
