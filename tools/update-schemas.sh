#!/bin/sh
# Writes the requests' and answers' JSON Schemas into schedules/schema/ from
# the engine's command table: run after changing the table.
#   tools/update-schemas.sh [BUILD-DIR]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
cmake --build "$build" --target tax_schema >/dev/null
"$build/engine/tax_schema" requests >"$here/schedules/schema/requests.schema.json"
"$build/engine/tax_schema" answers >"$here/schedules/schema/answers.schema.json"
