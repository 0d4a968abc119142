#!/usr/bin/env bash
# Starts Quillmoor from a built tree. The program itself never creates a
# catalogue, so an empty one is made at the default database path first when
# no file is there yet.
set -euo pipefail
build=${1:-build}
data="${HOME}/Documents/QuillmoorV3"
db="${data}/MarrowinV3.fdb"
if [ ! -e "$db" ]; then
  mkdir -p "$data"
  "$build/tools/quillmoor-catalogue" create "$db"
fi
exec "$build/app/quillmoor" "${@:2}"
