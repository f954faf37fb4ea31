#!/usr/bin/env bash
# The Windows build and its tests under Wine.
#
# Preset windows builds the deliverable: the libraries, every plug-in as a 32-bit <name>.dll and
# the simulator as kelm_panel_host.exe. The export table of every DLL is checked (objdump, no
# Wine needed). Then the tests run under Wine: the library tests, every plug-in's tests, validate
# of every DLL and the sample scenarios. Where the kernel runs no 32-bit code (Wine's 32-bit
# loader is refused), the same sources are built for 64-bit Windows (preset windows64) and the
# tests run there under 64-bit Wine instead, so the code still meets the real Win32 calls.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

run_tests() {  # <preset> [ctest arguments...]
  local preset=$1
  shift
  export WINEPREFIX=$PWD/build/$preset/wine-prefix
  # One Wine server for the whole run: each test process then only pays its own start.
  mkdir -p "$WINEPREFIX"
  wineserver -p
  local status=0
  ctest --preset "$preset" -j "$jobs" "$@" || status=$?
  wineserver -k || true
  return $status
}

start=$(date +%s)
runs_32bit=false
/usr/lib/wine/wine --version >/dev/null 2>&1 && runs_32bit=true

echo "=== windows: configure and build (32-bit)"
cmake --preset windows >/dev/null
if $runs_32bit; then
  cmake --build --preset windows -j "$jobs"
else
  # Only the deliverables: the tests run on the 64-bit build below.
  plugins=$(ctest --preset windows -N -L exports | sed -n 's/.*exports\.\([A-Za-z0-9_]*\)$/\1/p')
  cmake --build --preset windows -j "$jobs" --target $plugins kelm_panel_host
fi
echo "=== windows: export tables of the plug-in DLLs"
ctest --preset windows -j "$jobs" -L exports

if $runs_32bit; then
  echo "=== windows: test under Wine"
  run_tests windows -LE exports
else
  echo "=== windows64: this machine runs no 32-bit code (Wine's 32-bit loader is refused);"
  echo "    the same sources are built for 64-bit Windows and tested under 64-bit Wine"
  cmake --preset windows64 >/dev/null
  cmake --build --preset windows64 -j "$jobs"
  run_tests windows64
fi
echo "=== windows: done in $(( $(date +%s) - start )) s"
