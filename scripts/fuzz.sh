#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, under AddressSanitizer and
# UndefinedBehaviorSanitizer, replays their committed corpora, then lets
# each search for a while:
#   scripts/fuzz.sh [SECONDS]     (60 by default)
# What a search finds goes to build/fuzz/found/<target>/ and, when it breaks
# a check, build/fuzz/crash-<target>-*; the committed corpora are not
# written to.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=build/fuzz
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DBUILD_TESTING=ON -DOSTRAVEN_FUZZ=ON -DOSTRAVEN_BUILD_BENCH=OFF \
  -DOSTRAVEN_WERROR="${OSTRAVEN_WERROR:-OFF}" >/dev/null
cmake --build "$build" -j "$(nproc)" --target numbertext_fuzz cli_input_fuzz cli_fd_fuzz
ctest --test-dir "$build" --output-on-failure -R '_fuzz_corpus$'

export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
for target in numbertext_fuzz:corpus:numbertext.dict cli_input_fuzz:cli-corpus: \
  cli_fd_fuzz:cli-corpus:; do
  IFS=: read -r name corpus dict <<<"$target"
  found=$build/found/$name
  mkdir -p "$found"
  args=(-max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$build/crash-$name-")
  [ -n "$dict" ] && args+=(-dict="fuzz/$dict")
  echo "fuzzing $name for $seconds s"
  "$build/fuzz/$name" "${args[@]}" "$found" "fuzz/$corpus" 2>"$build/$name.log" \
    || { tail -n 40 "$build/$name.log" >&2; echo "FAIL: $name found a fault; see $build/$name.log" >&2; exit 1; }
  grep -E '^stat::number_of_executed_units|^Done' "$build/$name.log" || true
done
