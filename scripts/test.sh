#!/usr/bin/env bash
# Runs the whole test suite headless from a built tree, then the tests of the
# modules that parse untrusted files (Exif, JPEG) once more in a build with
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
build=${1:-build}
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
# The embedded engine keeps its lock files in a shared folder that may belong
# to another user. The program and its tools choose a folder of the user's
# themselves; the test programs do not, so a non-root run gets one here.
if [ "$(id -u)" -ne 0 ] && [ -z "${FIREBIRD_LOCK:-}" ]; then
  FIREBIRD_LOCK=$(mktemp -d)
  export FIREBIRD_LOCK
  trap 'rm -rf "$FIREBIRD_LOCK"' EXIT
fi

(cd "$build" && ctest --output-on-failure -j "$(nproc)")

sanitized='^tst_(exif|codepage|jpeg|raster|reencode)'
asan="${build}-asan"
cmake -S . -B "$asan" -DCMAKE_BUILD_TYPE=Debug -DQUILLMOOR_SANITIZE=ON > /dev/null
targets=$(cd "$asan" && ctest -N -R "$sanitized" | awk '/Test +#[0-9]+:/ {print $3}')
if [ -n "$targets" ]; then
  # shellcheck disable=SC2086
  cmake --build "$asan" -j "$(nproc)" --target $targets
  (cd "$asan" && ctest --output-on-failure -j "$(nproc)" -R "$sanitized")
fi
