#!/usr/bin/env bash
# The Python package installed into a folder with the library, then its
# tests run against that copy as a user's program imports it.
#   installed_test.sh BUILD-DIR SOURCE-DIR PYTHON TAXCALC
set -euo pipefail
build=$(cd "$1" && pwd) source=$(cd "$2" && pwd) python=$3 taxcalc=$(realpath "$4")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for component in library python; do
    cmake --install "$build" --prefix "$work/usr" --component "$component" >/dev/null
done
site=$(dirname "$(find "$work/usr" -name __init__.py -path '*taxlaw*')")
export PYTHONPATH=$(dirname "$site")
export LD_LIBRARY_PATH=$(dirname "$(find "$work/usr" -name 'libtaxlaw.so.2')")
export TAXCALC=$taxcalc EXAMPLES=$source/examples/python
cd "$work"
exec "$python" -m pytest -q -p no:cacheprovider "$source/tests/python"
