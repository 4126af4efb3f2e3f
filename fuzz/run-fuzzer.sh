#!/usr/bin/env bash
# Builds one libFuzzer target with clang and runs it for a bounded time.
# Usage: fuzz/run-fuzzer.sh NAME SECONDS     (NAME: save, stage_layout, master_data,
#                                             service_files, date_parser)
# The seed corpus is read from fuzz/corpus/NAME when there is one (the save fuzzer: real saves);
# new inputs go to a scratch folder under the build, so the committed corpus only changes by
# hand. Exits non-zero on a finding.
set -euo pipefail
name="${1:?usage: $0 NAME SECONDS}"
seconds="${2:?usage: $0 NAME SECONDS}"
target="${name}_fuzzer"
[ "$name" = save ] && target=save_loader_fuzzer
cd "$(dirname "$0")/.."
build=build/fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DWHISKER_FUZZ=ON -DWHISKER_BUILD_TESTS=OFF -DWHISKER_BUILD_BENCH=OFF >/dev/null
# All targets at once: they share the game library, and the links run side by side.
cmake --build "$build" -j "$(nproc)" --target save_loader_fuzzer stage_layout_fuzzer \
  master_data_fuzzer service_files_fuzzer date_parser_fuzzer
work="$build/fuzz-work/$name"
mkdir -p "$work" "$build/fuzz-artifacts"
seeds=()
[ -d "fuzz/corpus/$name" ] && seeds=("fuzz/corpus/$name")
ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" \
  "$build/fuzz/$target" "$work" "${seeds[@]}" \
  -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$build/fuzz-artifacts/$name-" -print_final_stats=1
