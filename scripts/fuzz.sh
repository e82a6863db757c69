#!/usr/bin/env bash
# Builds the libFuzzer targets with AddressSanitizer and UndefinedBehavior-
# Sanitizer and runs each for SECONDS seconds (default 5).
#   scripts/fuzz.sh          a short run, as the tests do
#   scripts/fuzz.sh 3600     an hour each
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-5}
build=build-fuzz
CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTAX_BUILD_FUZZ=ON -DTAX_BUILD_TESTS=OFF -DTAX_BUILD_GUI=OFF \
    -DTAX_SANITIZE="fuzzer-no-link,address,undefined" >/dev/null
targets=(read_real_fuzz read_integer_fuzz tax_fuzz explain_fuzz schedule_fuzz year_fuzz workbook_fuzz answer_fuzz)
if ! log=$(cmake --build "$build" --target "${targets[@]}" 2>&1); then echo "$log" | tail -n 30; exit 1; fi
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
fuzz() {
    local target=$1
    local corpus="$build/corpus-$target"
    mkdir -p "$corpus"
    # The schedule reader starts from the example schedules, the year
    # reader from a few years, the others from the cases in fuzz/corpus.
    local inputs=fuzz/corpus
    local dict=()
    local max_len=4096
    [ "$target" = schedule_fuzz ] && inputs="examples fuzz/inputs/schedule" && dict=(-dict=fuzz/schedule.dict)
    [ "$target" = year_fuzz ] && inputs=fuzz/inputs/year
    # The engine from requests of every command, good and bad.
    [ "$target" = answer_fuzz ] && inputs=fuzz/inputs/answer
    # The workbook reader from LibreOffice's exports of a payroll.
    [ "$target" = workbook_fuzz ] && inputs=fuzz/inputs/workbook && max_len=16384
    # shellcheck disable=SC2086  # the schedule reader starts from two folders
    "$build/fuzz/$target" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 \
        -max_len="$max_len" -print_final_stats=0 "${dict[@]}" "$corpus" $inputs >"$logs/$target" 2>&1
}
# One target per processor at a time; libFuzzer exits non-zero on any
# finding, which fails this script after the target's log is shown.
failed=0
pids=()
for target in "${targets[@]}"; do
    echo "fuzzing $target for ${seconds}s"
    fuzz "$target" &
    pids+=("$!:$target")
    if [ "${#pids[@]}" -ge "$(nproc)" ] || [ "$target" = "${targets[-1]}" ]; then
        for entry in "${pids[@]}"; do
            if ! wait "${entry%%:*}"; then
                tail -n 40 "$logs/${entry#*:}"
                failed=$((failed + 1))
            fi
        done
        pids=()
    fi
done
echo "fuzz: $((${#targets[@]} - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
