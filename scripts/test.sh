#!/usr/bin/env bash
# Builds and tests everything, one CMake workflow preset (configure, build, test) a stage: the
# normal build and the sanitizer build with their whole test suites (unit tests, plug-in
# transcript tests, the simulator's conformance check of every plug-in, every sample scenario in
# both delivery modes), the Windows build with its tests under Wine (scripts/test-windows.sh),
# and the fuzz targets, each run for a short time from the project's sample files.
# Each stage's time (wall clock and processor time of its processes) is printed when it ends,
# and all of them at the end.
#
# Compilations go through ccache when it is installed. Its cache lives outside the clone
# (CCACHE_DIR, by default ~/.cache/ccache), so a run after a local build reuses the objects.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$jobs}
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$jobs}
if command -v ccache >/dev/null; then
  export CMAKE_C_COMPILER_LAUNCHER=${CMAKE_C_COMPILER_LAUNCHER:-ccache}
  export CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER:-ccache}
fi

times_file=$(mktemp)
summary=()
# Processor seconds of the processes this shell has waited for (the second line of bash's
# times, which has to run in this shell, not in a subshell), into processor_seconds.
read_processor_seconds() {
  times >"$times_file"
  processor_seconds=$(awk 'NR == 2 { split($0, t, /[ ms]+/); print int(t[1] * 60 + t[2] + t[3] * 60 + t[4]) }' "$times_file")
}
stage() {  # <name> <command...>
  local name=$1 start=$SECONDS status=0 line
  shift
  read_processor_seconds
  local cpu=$processor_seconds
  echo "=== $name"
  "$@" || status=$?
  read_processor_seconds
  line=$(printf '%-8s %5d s wall %6d s processor  (load %s)' "$name" $((SECONDS - start)) \
    $((processor_seconds - cpu)) "$(cut -d' ' -f1-3 /proc/loadavg)")
  if [ "$status" -ne 0 ]; then
    line+="  FAILED (exit status $status)"
    failed=true
  fi
  echo "=== $line"
  summary+=("$line")
}
finish() {
  echo "=== stage times on $jobs cores"
  printf '%s\n' "${summary[@]}"
  echo "total    $SECONDS s"
  rm -f "$times_file"
}
trap finish EXIT
# A stage that fails does not stop the others; the run fails at the end.
failed=false

stage default cmake --workflow --preset default
stage asan cmake --workflow --preset asan
stage windows bash scripts/test-windows.sh
stage fuzz cmake --workflow --preset fuzz
! $failed
