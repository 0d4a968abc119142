#!/usr/bin/env bash
# Starts Quillmoor from a built tree through the launcher the menu entry
# uses, so that the first start creates the empty catalogue the same way.
set -euo pipefail
build=${1:-build}
here=$(dirname "$(readlink -f "$0")")
QUILLMOOR_PROGRAM="$build/app/quillmoor" QUILLMOOR_CATALOGUE_TOOL="$build/tools/quillmoor-catalogue" \
  exec "$here/quillmoor-launcher" "${@:2}"
