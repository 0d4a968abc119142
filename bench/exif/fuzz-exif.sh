#!/bin/sh
# Fuzzes the Exif reader for a bounded time with libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer.
#
#   bench/exif/fuzz-exif.sh [SECONDS]        (default 60)
#
# Builds fuzz-exifreader with clang in its own build folder (FUZZ_BUILD_DIR,
# default build-fuzz-exif beside the sources), writes the seed corpus, runs
# every kept regression input once, then fuzzes. The corpus grows in
# $FUZZ_BUILD_DIR/exif-corpus between runs. A crash leaves its input in
# $FUZZ_BUILD_DIR/exif-artifacts/; keep it as bench/exif/regressions/<name>.jpg
# once it is understood, so that every later run tries it again.
# Exit code: 0 when nothing was found, libFuzzer's code otherwise.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
seconds=${1:-60}
build=${FUZZ_BUILD_DIR:-$root/build-fuzz-exif}

cmake -S "$root" -B "$build" \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUILLMOOR_SANITIZE=ON \
  -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link \
  -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
cmake --build "$build" -j2 --target fuzz-exifreader exif-fuzz-seeds

fuzzer=$build/bench/exif/fuzz-exifreader
corpus=$build/exif-corpus
artifacts=$build/exif-artifacts
mkdir -p "$corpus" "$artifacts"
"$build/bench/exif/exif-fuzz-seeds" "$corpus"

# Undefined behaviour is a finding, not a note in the log.
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}

if ls "$here"/regressions/* >/dev/null 2>&1; then
  echo "fuzz-exif: trying the kept regression inputs"
  "$fuzzer" -rss_limit_mb=2560 "$here"/regressions/*
fi

echo "fuzz-exif: fuzzing for $seconds s"
"$fuzzer" "$corpus" \
  -dict="$here/exif.dict" \
  -max_total_time="$seconds" \
  -max_len=65536 \
  -timeout=10 \
  -rss_limit_mb=2560 \
  -print_final_stats=1 \
  -artifact_prefix="$artifacts/"
