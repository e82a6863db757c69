#!/usr/bin/env bash
# libtaxlaw installed into a folder as a user's build finds it: the example
# project by find_package(TaxLaw 2), a C program by pkg-config; both run,
# their answers checked against taxcalc's.
#   installed_test.sh BUILD-DIR SOURCE-DIR TAXCALC
set -euo pipefail
build=$(cd "$1" && pwd) source=$(cd "$2" && pwd) taxcalc=$(realpath "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for component in library development; do
    cmake --install "$build" --prefix "$work/usr" --component "$component" >/dev/null
done
libdir=$(dirname "$(find "$work/usr" -name 'libtaxlaw.so.2')")

# C++, the documented example.
cmake -S "$source/examples/cpp" -B "$work/example" -DCMAKE_PREFIX_PATH="$work/usr" >/dev/null
cmake --build "$work/example" >/dev/null
LD_LIBRARY_PATH="$libdir" "$work/example/payroll" >"$work/example.out"
expected_pay=$("$taxcalc" pay labour 30000.00 --on 2026-03-01 --json)
grep -qxF "$expected_pay" "$work/example.out" || { echo "example: pay differs"; cat "$work/example.out"; exit 1; }
for month in 01 02 03 04 05 06 07 08 09 10 11 12; do echo "2026-$month,30000,4500,2000"; done |
    "$taxcalc" year | awk '$1 != "total" { print $1 " withheld " $2 } $1 == "total" { print "the year: withheld " $2 ", take-home " $3 }' \
    >"$work/year.expected"
grep -E '^(2026-|the year)' "$work/example.out" | diff -u "$work/year.expected" - || { echo "example: year differs"; exit 1; }
grep -q '^1970: ENoRule ' "$work/example.out" || { echo "example: no refusal"; exit 1; }
grep -qx "libtaxlaw $("$taxcalc" --version | cut -d' ' -f2)" "$work/example.out" || { echo "example: version"; exit 1; }

# C, by pkg-config, through the functions for other languages.
cat >"$work/ask.c" <<'C'
#include <stdio.h>
#include <taxlaw/taxlaw.h>
int main(int argc, char **argv) {
    char *answer = taxlaw_answer(argc > 1 ? argv[1] : "");
    if (answer == NULL) return 2;
    puts(answer);
    taxlaw_free(answer);
    return 0;
}
C
export PKG_CONFIG_PATH="$libdir/pkgconfig"
# shellcheck disable=SC2046  # pkg-config's flags are separate words
cc -std=c11 -Wall -Wextra -Werror "$work/ask.c" -o "$work/ask" $(pkg-config --cflags --libs taxlaw)
request='{"command":"bonus","amount":"36000.01","on":"2024-12-01"}'
got=$(LD_LIBRARY_PATH="$libdir" "$work/ask" "$request")
[ "$got" = "$("$taxcalc" bonus 36000.01 --on 2024-12-01 --json)" ] || { echo "C: $got"; exit 1; }
[ "$(pkg-config --modversion taxlaw)" = "$("$taxcalc" --version | cut -d' ' -f2)" ] || { echo "pkg-config version"; exit 1; }
echo "the installed library: the C++ example and a C program by pkg-config answer as taxcalc"
