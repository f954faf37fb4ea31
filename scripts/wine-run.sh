#!/usr/bin/env bash
# Runs one Windows program under Wine for the tests (the build's cross-compiling emulator):
#   wine-run.sh <prefix folder> <wine loader> <program.exe> [arguments...]
# The prefix lives in the build tree and is made on first use (one process makes it, the others
# wait), with the null graphics driver; no debug channels; the mono and gecko install prompts are switched off, so nothing ever
# waits for an answer; the Wine server stays up between test processes (-p), so each test pays
# only for its own process start.
#
# Wine's server and services, started by whichever process comes first, keep its standard
# output and error open for as long as they run: the program's output goes to files here and is
# copied out when the program ends, so the caller (ctest) is never left waiting for its pipes.
set -euo pipefail
prefix=$1
loader=$2
shift 2
export WINEPREFIX=$prefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64
if [ ! -f "$prefix/.ready" ]; then
  mkdir -p "$(dirname "$prefix")"
  (
    flock 9
    if [ ! -f "$prefix/.ready" ]; then
      # The server and the services wineboot starts live on: they must not inherit the lock's
      # descriptor, or they would hold the lock for ever and every other test would wait on it.
      wineserver -p </dev/null >/dev/null 2>&1 9>&- || true
      "$loader" wineboot -i </dev/null >/dev/null 2>&1 9>&- || true
      # No display here: the null graphics driver still gives programs their top-level windows
      # (the simulated drivers' windows, which broadcasts reach), only never on a screen. The
      # desktop that wineboot started took the display driver before this: start afresh.
      "$loader" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f </dev/null >/dev/null 2>&1 9>&- || true
      wineserver -k </dev/null >/dev/null 2>&1 9>&- || true
      wineserver -w </dev/null >/dev/null 2>&1 9>&- || true
      wineserver -p </dev/null >/dev/null 2>&1 9>&- || true
      mkdir -p "$prefix"
      touch "$prefix/.ready"
    fi
  ) 9>"$prefix.lock"
fi
output=$(mktemp)
errors=$(mktemp)
trap 'rm -f "$output" "$errors"' EXIT
status=0
"$loader" "$@" </dev/null >"$output" 2>"$errors" || status=$?
cat "$output"
cat "$errors" >&2
exit $status
