#!/usr/bin/env bash
# Runs one Windows program under Wine for the tests (the build's cross-compiling emulator):
#   wine-run.sh <prefix folder> <wine loader> <program.exe> [arguments...]
# The prefix and the server come from the CTest fixture "wine" (scripts/wine-prefix.sh); a
# program run by hand before any test makes them here.
#
# Wine's server and services, started by whichever process comes first, keep its standard
# output and error open for as long as they run: the program's output goes to files here and is
# copied out when the program ends, so the caller (ctest) is never left waiting for its pipes.
set -euo pipefail
prefix=$1
loader=$2
shift 2
if [ ! -f "$prefix/.ready" ]; then
  bash "$(dirname "$0")/wine-prefix.sh" start "$prefix" "$loader"
fi
export WINEPREFIX=$prefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64
output=$(mktemp)
errors=$(mktemp)
trap 'rm -f "$output" "$errors"' EXIT
run() {
  status=0
  "$loader" "$@" </dev/null >"$output" 2>"$errors" || status=$?
}
run "$@"
# Now and then, under load, Wine's loader gives up on a program before the program has run a
# line: a failing status, no byte of output, in less time than any program takes to start.
# Every program run here prints something when it ends on its own (a test program its banner,
# the simulator its verdict), so such a run is Wine's failure, not the program's: it is said,
# and the program is started once more.
if [ "$status" -ne 0 ] && [ ! -s "$output" ] && [ ! -s "$errors" ]; then
  echo "wine-run.sh: Wine ended $1 with exit status $status before it printed anything; starting it once more" >&2
  run "$@"
fi
cat "$output"
cat "$errors" >&2
exit $status
