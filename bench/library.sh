#!/usr/bin/env bash
# The law for other programs, on one core: libtaxlaw's typed month and its
# Answer (Google Benchmark), the Python package's helpers, and the npm
# package in node beside the native Answer; and the library's size.
#   bench/library.sh            (builds build-bench, a Release build; the
#                                npm package from build-wasm when it is there)
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAX_BUILD_BENCH=ON -DTAX_BUILD_TESTS=OFF \
      -DTAX_BUILD_GUI=OFF >/dev/null
cmake --build "$build" --target taxlaw_bench _taxlaw taxcalc >/dev/null
pin=()
command -v taskset >/dev/null && pin=(taskset -c 0)

cpp=$("${pin[@]}" "$build/bench/taxlaw_bench" --benchmark_min_time=1 --benchmark_format=json 2>/dev/null)
python3 -c '
import json, sys
for b in json.load(sys.stdin)["benchmarks"]:
    print("  C++ %s: %.2f M a second" % (b["name"], b["items_per_second"] / 1e6))
' <<<"$cpp"
# The native Answer's time for a payment, to set the npm package's beside.
answer_pay=$(python3 -c '
import json, sys
print(next(1 / b["items_per_second"] for b in json.load(sys.stdin)["benchmarks"] if b["name"] == "AnswerPay"))
' <<<"$cpp")
library=$(find "$build/taxlaw" -name 'libtaxlaw.so.*.*.*' | sort -V | tail -n 1)  # the version built, not an older one left
stripped=$(mktemp)
strip -o "$stripped" "$library"
echo "  libtaxlaw.so stripped: $(( $(stat -c %s "$stripped") / 1024 )) KiB"
rm -f "$stripped"

PYTHONPATH="$build/python" "${pin[@]}" /usr/bin/python3 - <<'PY'
import time
import taxlaw
n = 200000
for name, ask in (("month", lambda s: taxlaw.month(s, "2024-03-01")),
                  ("pay", lambda s: taxlaw.pay("labour", s, on="2026-03-01"))):
    salaries = [f"{i * 37 % 9000000 // 100}.{i % 100:02d}" for i in range(n)]
    start = time.perf_counter()
    for salary in salaries:
        ask(salary)
    took = time.perf_counter() - start
    print(f"  Python taxlaw.{name}: {n / took / 1000:.0f} k a second")
PY

package=build-wasm/web/npm/index.js
if [ -f "$package" ]; then
    requests=$(mktemp)
    trap 'rm -f "$requests"' EXIT
    python3 -c "
for i in range(300000):
    print('{\"command\":\"pay\",\"kind\":\"labour\",\"amount\":\"%d.%02d\",\"on\":\"2026-03-01\"}' % (i * 37 % 200000, i % 100))
" >"$requests"
    # The native time: the best of three runs of taxcalc answer over them.
    native=$(for run in 1 2 3; do
                 { /usr/bin/time -f %e "${pin[@]}" "$build/cli/taxcalc" answer "$requests" >/dev/null; } 2>&1 | tail -1
             done | sort -n | head -n 1)
    "${pin[@]}" node --input-type=module - "$requests" "$native" "$(realpath "$package")" "$answer_pay" <<'JS'
import fs from "node:fs";
const { loadTaxLaw } = await import(process.argv[4]);
const law = await loadTaxLaw();
const lines = fs.readFileSync(process.argv[2], "utf8").trimEnd().split("\n");
// The first pass, as a short script meets the package, then the best of
// three more, once node has compiled the package's code for it.
const pass = () => {
  const start = process.hrtime.bigint();
  for (const line of lines) law.answerJson(line);
  return Number(process.hrtime.bigint() - start) / 1e9;
};
const first = pass();
const warm = Math.min(pass(), pass(), pass());
const native = Number(process.argv[3]);
const answer = Number(process.argv[5]) * lines.length;  // the native Answer's time for as many
const rate = (seconds) => `${(lines.length / seconds / 1000).toFixed(0)} k a second`;
const times = (seconds) => `${(seconds / answer).toFixed(2)}x the native Answer's time, ` +
                           `${(seconds / native).toFixed(2)}x taxcalc answer's`;
console.log(`  npm package in node, pay: ${rate(warm)} warm (${times(warm)}); ` +
            `${rate(first)} in its first pass (${times(first)})`);
console.log(`  native, pay: Answer ${rate(answer)}, taxcalc answer ${rate(native)}`);
JS
fi
