#!/usr/bin/env bash
# Runs the whole test suite headless from a built tree.
set -euo pipefail
build=${1:-build}
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0
cd "$build"
ctest --output-on-failure -j "$(nproc)"
