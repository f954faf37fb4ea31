#!/usr/bin/env bash
# The Windows build and its tests under Wine.
#
# Preset windows builds the deliverable: the libraries, every plug-in as a 32-bit <name>.dll and
# the simulator as kelm_panel_host.exe. Its tests check the export table of every DLL (objdump,
# no Wine needed) and run under Wine: the library tests, every plug-in's tests, validate of every
# DLL and the sample scenarios; the CTest fixture "wine" makes the Wine prefix and keeps one Wine
# server up for them. Where the kernel runs no 32-bit code (Wine's 32-bit loader is refused), the
# DLLs are built and their export tables checked, and the same sources are built for 64-bit
# Windows (preset windows64) and tested there under 64-bit Wine instead, so the code still meets
# the real Win32 calls.
set -euo pipefail
cd "$(dirname "$0")/.."

if /usr/lib/wine/wine --version >/dev/null 2>&1; then
  cmake --workflow --preset windows
else
  echo "=== windows: this machine runs no 32-bit code (Wine's 32-bit loader is refused): the 32-bit"
  echo "    DLLs are built and their export tables checked; the tests run on the 64-bit build"
  cmake --preset windows
  plugins=$(ctest --preset windows -N -L exports | sed -n 's/.*exports\.\([A-Za-z0-9_]*\)$/\1/p')
  cmake --build --preset windows --target $plugins kelm_panel_host
  ctest --preset windows -L exports
  cmake --workflow --preset windows64
fi
