#!/usr/bin/env bash
# Builds the save loader fuzzer with clang and runs it for a bounded time.
# Usage: fuzz/run-save-fuzzer.sh SECONDS
# The seed corpus (real saves) is read from fuzz/corpus/save; new inputs go to a scratch folder
# under the build, so the committed corpus only changes by hand. Exits non-zero on a finding.
set -euo pipefail
seconds="${1:?usage: $0 SECONDS}"
cd "$(dirname "$0")/.."
build=build/fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DWHISKER_FUZZ=ON -DWHISKER_BUILD_TESTS=OFF -DWHISKER_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target save_loader_fuzzer
work="$build/fuzz-work/save"
mkdir -p "$work" "$build/fuzz-artifacts"
ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" \
  "$build/fuzz/save_loader_fuzzer" "$work" fuzz/corpus/save \
  -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$build/fuzz-artifacts/" -print_final_stats=1
