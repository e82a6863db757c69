#!/usr/bin/env bash
# Builds the Debian package from a build tree, has lintian check it, installs
# it on this machine, checks the installed files and runs the installed
# programs, then removes the package again. Needs root (or sudo).
# Usage: scripts/package-test.sh [BUILD-DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo

out="$build/package"
rm -rf "$out"
(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
# The programs' package, and the library's two beside it.
deb=$(ls "$out"/chenglan-tax-calculator_*.deb)
name=$(dpkg-deb -f "$deb" Package)
debs=("$out"/*.deb)
names=()
for one in "${debs[@]}"; do
    names+=("$(dpkg-deb -f "$one" Package)")
    echo "package: $(basename "$one"), depends: $(dpkg-deb -f "$one" Depends)"
done

passed=0 failed=0
check() {
    local what=$1; shift
    if "$@"; then passed=$((passed + 1)); echo "ok   $what"
    else failed=$((failed + 1)); echo "FAIL $what"; fi
}

# Debian's own checker: no error, no warning and no hardening tag may remain.
# The informational tags that stay are listed, with the reason, in the README.
lintian_out=$(lintian --info --display-level '>=info' "${debs[@]}" 2>&1 | grep -v 'running with root privileges' || true)
[ -n "$lintian_out" ] && echo "$lintian_out" | sed 's/^/lintian: /'
check "lintian: no errors" test -z "$(grep '^E: ' <<< "$lintian_out" || true)"
check "lintian: no warnings" test -z "$(grep '^W: ' <<< "$lintian_out" || true)"
# taxyear makes no call that fortify checks, so lintian cannot see the flag
# it was built with (README).
check "lintian: no hardening tags" \
    test -z "$(grep 'hardening-' <<< "$lintian_out" | grep -vF 'hardening-no-fortify-functions [usr/bin/taxyear]' || true)"

# The calculator's desktop id, and the year window's.
app_id=$(basename "$(dpkg-deb -c "$deb" | grep -o '[^/ ]*\.desktop$' | grep -v TaxYear)" .desktop)
year_id=$(basename "$(dpkg-deb -c "$deb" | grep -o '[^/ ]*TaxYear\.desktop$')" .desktop)
docdir=/usr/share/doc/$name

export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get install -y -qq "${debs[@]}" >/dev/null
trap '$SUDO apt-get remove -y -qq "${names[@]}" >/dev/null' EXIT

check "installed taxcalc 5000 prints 475" test "$(/usr/bin/taxcalc 5000)" = "475"
check "window program installed" test -x /usr/bin/Tax_Project
check "the law's files installed, each monthly table usable as a schedule file" \
    sh -c "for f in annual-bonus payments settlement lump-sums special-additional-deductions schema/law-file.schema; do test -f /usr/share/$name/schedules/\$f.json || exit 1; done && for f in /usr/share/$name/schedules/*-monthly.json; do /usr/bin/taxcalc --schedule-file \"\$f\" --schedule >/dev/null || exit 1; done"
check "a cumulative table is refused as a schedule file" \
    sh -c "! /usr/bin/taxcalc --schedule-file /usr/share/$name/schedules/2019-01-01-cumulative.json 5000 2>/dev/null"
check "installed taxcalc --on 2006-05 3600 prints 175.00" test "$(/usr/bin/taxcalc --on 2006-05 3600)" = "175.00"
check "installed taxcalc --version is the package version" \
    test "$(/usr/bin/taxcalc --version)" = "taxcalc $(dpkg-deb -f "$deb" Version)"
check "installed window shows itself and ends with 0" scripts/with-xvfb.sh bash -c \
    '/usr/bin/Tax_Project & pid=$!
     timeout 20 xdotool search --sync --onlyvisible --name "Ver1.0" >/dev/null || exit 1
     kill -TERM $pid; wait $pid' 
check "installed year window shows itself and ends with 0" scripts/with-xvfb.sh bash -c \
    'export XDG_CONFIG_HOME=$(mktemp -d); /usr/bin/taxyear & pid=$!
     timeout 20 xdotool search --sync --onlyvisible --name "个人所得税全年预扣" >/dev/null || exit 1
     kill -TERM $pid; wait $pid'
for page in taxcalc Tax_Project taxyear; do
    check "$page(1) installed compressed" test -f "/usr/share/man/man1/$page.1.gz"
    check "$page(1) renders without warnings" \
        test -z "$(zcat "/usr/share/man/man1/$page.1.gz" | groff -ww -man -Tutf8 2>&1 >/dev/null)"
    check "man -l $page.1.gz" sh -c "MANWIDTH=80 man -l /usr/share/man/man1/$page.1.gz >/dev/null"
done
check "copyright file" grep -q '^License: MIT' "$docdir/copyright"
check "changelog names the package version" \
    sh -c "zcat $docdir/changelog.gz | head -1 | grep -qF '($(dpkg-deb -f "$deb" Version))'"
for id in "$app_id" "$year_id"; do
    check "$id: desktop entry valid" desktop-file-validate "/usr/share/applications/$id.desktop"
    check "$id: metainfo valid" appstreamcli validate --no-net "/usr/share/metainfo/$id.metainfo.xml"
    check "$id: metainfo names the release" grep -q "release version=\"$(dpkg-deb -f "$deb" Version)\"" \
        "/usr/share/metainfo/$id.metainfo.xml"
    check "$id: 48x48 icon in hicolor" test -f "/usr/share/icons/hicolor/48x48/apps/$id.png"
done
check "the year window's name in the menu" grep -q '^Name\[zh_CN\]=个人所得税全年预扣$' "/usr/share/applications/$year_id.desktop"
check "Qt libraries among the dependencies" grep -q libqt6widgets6 <(dpkg-deb -f "$deb" Depends)

# The library as a program built on this machine uses it.
check "taxcalc answer answers a request" \
    sh -c "echo '{\"command\":\"month\",\"salary\":\"8000\",\"on\":\"2024-03-01\"}' | /usr/bin/taxcalc answer | grep -qF '\"tax\":\"90.00\"'"
check "the schemas of requests and answers installed" \
    test -f "/usr/share/$name/schedules/schema/requests.schema.json" -a -f "/usr/share/$name/schedules/schema/answers.schema.json"
check "libtaxlaw2 has a shlibs file" sh -c "dpkg-deb -I $out/libtaxlaw2_*.deb shlibs | grep -q '^libtaxlaw 2 libtaxlaw2'"
check "taxlaw(3) renders without warnings" \
    test -z "$(zcat /usr/share/man/man3/taxlaw.3.gz | groff -ww -man -Tutf8 2>&1 >/dev/null)"
check "pkg-config knows taxlaw" test "$(pkg-config --modversion taxlaw)" = "$(dpkg-deb -f "$deb" Version)"
example=$(mktemp -d)
check "the installed C++ example builds against the installed library and runs" sh -c \
    "cmake -S /usr/share/doc/libtaxlaw-dev/examples/cpp -B $example >/dev/null && cmake --build $example >/dev/null &&
     $example/payroll | grep -qF '\"tax\":\"5200.00\"'"
rm -rf "$example"
if [ -e "$out"/python3-taxlaw_*.deb ]; then
    check "python3 -c 'import taxlaw' from Debian's site directory" \
        test "$(/usr/bin/python3 -c 'import taxlaw; print(taxlaw.month(8000, "2024-03-01")["tax"])')" = "90.00"
    check "the Python package's tests pass against the installed package" env TAXCALC=/usr/bin/taxcalc \
        EXAMPLES=/usr/share/doc/python3-taxlaw/examples /usr/bin/python3 -m pytest -q -p no:cacheprovider tests/python
fi

$SUDO apt-get remove -y -qq "${names[@]}" >/dev/null
trap - EXIT
check "removed again" test ! -e /usr/bin/taxcalc -a ! -e /usr/bin/Tax_Project -a ! -e /usr/bin/taxyear -a ! -e "$docdir" \
    -a ! -e /usr/include/taxlaw/taxlaw.h -a -z "$(ls /usr/lib/*/libtaxlaw.so* 2>/dev/null)" \
    -a ! -e /usr/lib/python3/dist-packages/taxlaw
echo "package: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
