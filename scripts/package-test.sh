#!/usr/bin/env bash
# Builds the Debian package from a build tree, installs it on this machine,
# checks the installed files and runs the installed taxcalc, then removes the
# package again. Needs root (or sudo). Usage: scripts/package-test.sh [BUILD-DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo

out="$build/package"
rm -rf "$out"
(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
deb=$(ls "$out"/*.deb)
name=$(dpkg-deb -f "$deb" Package)
echo "package: $(basename "$deb"), depends: $(dpkg-deb -f "$deb" Depends)"

passed=0 failed=0
check() {
    local what=$1; shift
    if "$@"; then passed=$((passed + 1)); echo "ok   $what"
    else failed=$((failed + 1)); echo "FAIL $what"; fi
}

export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get install -y -qq "$deb" >/dev/null
trap '$SUDO apt-get remove -y -qq "$name" >/dev/null' EXIT

check "installed taxcalc 5000 prints 475" test "$(/usr/bin/taxcalc 5000)" = "475"
check "window program installed" test -x /usr/bin/Tax_Project
check "manual page installed" test -f /usr/share/man/man1/taxcalc.1
check "desktop entry valid" desktop-file-validate /usr/share/applications/net.chenglan.TaxCalculator.desktop
check "metainfo valid" appstreamcli validate --no-net /usr/share/metainfo/net.chenglan.TaxCalculator.metainfo.xml
check "48x48 icon in hicolor" test -f /usr/share/icons/hicolor/48x48/apps/net.chenglan.TaxCalculator.png
check "Qt libraries among the dependencies" grep -q libqt6widgets6 <(dpkg-deb -f "$deb" Depends)

$SUDO apt-get remove -y -qq "$name" >/dev/null
trap - EXIT
check "removed again" test ! -e /usr/bin/taxcalc
echo "package: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
