#!/usr/bin/env bash
# Runs the whole test suite headless from a built tree.
set -euo pipefail
build=${1:-build}
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
# The embedded engine keeps its lock files in a shared folder that may belong
# to another user; give a non-root run a folder of its own.
if [ "$(id -u)" -ne 0 ] && [ -z "${FIREBIRD_LOCK:-}" ]; then
  export FIREBIRD_LOCK=$(mktemp -d)
fi
cd "$build"
ctest --output-on-failure -j "$(nproc)"
