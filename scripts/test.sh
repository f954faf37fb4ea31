#!/usr/bin/env bash
# Builds everything in the normal and the sanitizer presets and runs the whole test suite in
# both (unit tests, plug-in transcript tests, the simulator's conformance check of every
# plug-in), then the Windows build and its tests under Wine (scripts/test-windows.sh), then runs
# each fuzz target for a short, bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

for preset in default asan; do
  echo "=== $preset: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "=== $preset: test"
  ctest --preset "$preset" -j "$jobs"
done

bash scripts/test-windows.sh

echo "=== fuzz"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs" --target kelm_fuzzers
for fuzzer in build/fuzz/fuzz/fuzz_*; do
  [ -x "$fuzzer" ] || continue
  corpus=$(mktemp -d)
  echo "--- $(basename "$fuzzer")"
  "$fuzzer" -max_total_time="${KELM_FUZZ_SECONDS:-20}" -max_len=512 -print_final_stats=0 "$corpus" 2>&1 | tail -n 3
  rm -rf "$corpus"
done
