#!/usr/bin/env bash
# The engine's throughput: `taxcalc answer` over 1 000 000 `pay` requests
# and 1 000 000 `month` requests (JSON Lines) on one core, beside the batch
# mode of the law (`taxcalc --on DATE --batch`) over as many salaries in the
# same run. Each figure is the best of three runs.
#   bench/answer.sh [BUILD-DIR]     (default build-bench, a Release build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
if [ ! -x "$build/cli/taxcalc" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAX_BUILD_TESTS=OFF -DTAX_BUILD_GUI=OFF >/dev/null
fi
cmake --build "$build" --target taxcalc >/dev/null
pin=()
command -v taskset >/dev/null && pin=(taskset -c 0)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$work" <<'PY'
import random, sys
rng = random.Random(1)
kinds = ["labour", "author", "royalty"]
with open(sys.argv[1] + "/pay", "w") as pay, open(sys.argv[1] + "/month", "w") as month, \
        open(sys.argv[1] + "/batch", "w") as batch:
    for _ in range(1000000):
        amount = f"{rng.randrange(0, 10000000) / 100:.2f}"
        pay.write(f'{{"command":"pay","kind":"{rng.choice(kinds)}","amount":"{amount}","on":"2026-03-01"}}\n')
        month.write(f'{{"command":"month","salary":"{amount}","on":"2024-03-01"}}\n')
        batch.write(f"{amount}\n")
PY
best() {  # COMMAND: the best wall time of three runs, in seconds
    local best=999999
    for _ in 1 2 3; do
        local start end
        start=$(date +%s.%N)
        sh -c "$1" > /dev/null || [ $? -eq 1 ]
        end=$(date +%s.%N)
        best=$(python3 -c "print(min($best, $end - $start))")
    done
    echo "$best"
}
taxcalc="${pin[*]} $build/cli/taxcalc"
pay=$(best "$taxcalc answer $work/pay")
month=$(best "$taxcalc answer $work/month")
batch=$(best "$taxcalc --on 2024-03-01 --batch < $work/batch")
batch_json=$(best "$taxcalc --on 2024-03-01 --batch --json < $work/batch")
python3 - "$pay" "$month" "$batch" "$batch_json" <<'PY'
import sys
pay, month, batch, batch_json = map(float, sys.argv[1:])
n = 1e6
print(f"1000000 requests a kind, one core:")
print(f"  answer, pay:   {n / pay / 1e3:.0f} k/s ({pay:.2f} s)")
print(f"  answer, month: {n / month / 1e3:.0f} k/s ({month:.2f} s)")
print(f"  --on --batch:        {n / batch / 1e3:.0f} k/s ({batch:.2f} s); answer, month, at {batch / month:.2f} of it")
print(f"  --on --batch --json: {n / batch_json / 1e3:.0f} k/s ({batch_json:.2f} s); answer, month, at {batch_json / month:.2f} of it")
PY
