#!/usr/bin/env bash
# The Wine prefix and server of the Windows build's tests (the CTest fixture "wine"):
#   wine-prefix.sh start <prefix folder> <wine loader>   make the prefix on first use, start the server
#   wine-prefix.sh stop <prefix folder>                  stop the server
# The prefix gets the null graphics driver; no debug channels; the mono and gecko install prompts
# are switched off, so nothing ever waits for an answer. The server stays up between the test
# processes (-p), so each test pays only for its own process start.
# A prefix that cannot be made fails with the step that failed and that step's output, and is
# not marked ready, so the next run makes it afresh.
set -euo pipefail
action=${1:-}
prefix=${2:-}
loader=${3:-}
if [ -z "$prefix" ] || { [ "$action" = start ] && [ -z "$loader" ]; } || { [ "$action" != start ] && [ "$action" != stop ]; }; then
  echo "usage: wine-prefix.sh start <prefix folder> <wine loader> | stop <prefix folder>" >&2
  exit 2
fi
prefix=$(realpath -m "$prefix")
export WINEPREFIX=$prefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64

if [ "$action" = stop ]; then
  wineserver -k </dev/null >/dev/null 2>&1 || true
  wineserver -w </dev/null >/dev/null 2>&1 || true
  exit 0
fi

log=$(mktemp)
trap 'rm -f "$log"' EXIT
# Runs one step of the set-up; Wine's server and services, which live on after it, write to the
# log file rather than to the caller's pipes, and never hold the lock's descriptor.
step() {  # <what it does> <command...>
  local what=$1 status=0
  shift
  "$@" </dev/null >"$log" 2>&1 9>&- || status=$?
  if [ "$status" -ne 0 ]; then
    echo "wine-prefix.sh: the Wine prefix $prefix could not be made: $what failed (exit status $status):" >&2
    cat "$log" >&2
    exit 1
  fi
}
# A prefix is usable once wineboot has written its registry and the null driver is chosen.
check_prefix() {
  [ -f "$prefix/system.reg" ] || { echo "no $prefix/system.reg after wineboot"; return 1; }
  local graphics
  graphics=$("$loader" reg query 'HKCU\Software\Wine\Drivers' /v Graphics) || true
  case $graphics in
    *null*) ;;
    *) echo "the null graphics driver is not set (reg query: $graphics)"; return 1 ;;
  esac
}
# Exit status 2: a server of this prefix is up already (one kept up by an earlier run).
start_server() {
  wineserver -p || [ $? -eq 2 ]
}

mkdir -p "$(dirname "$prefix")"
(
  flock 9
  if [ ! -f "$prefix/.ready" ]; then
    rm -rf "$prefix"
    mkdir "$prefix"
    step "starting the Wine server" start_server
    step "wineboot -i" "$loader" wineboot -i
    # No display here: the null graphics driver still gives programs their top-level windows
    # (the simulated drivers' windows, which broadcasts reach), only never on a screen. The
    # desktop that wineboot started took the display driver before this: start afresh.
    step "choosing the null graphics driver" "$loader" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f
    # The server writes the registry out when it ends.
    step "stopping the Wine server" wineserver -k
    step "waiting for the Wine server to end" wineserver -w
    step "checking the prefix" check_prefix
    step "stopping the Wine server" wineserver -k
    step "waiting for the Wine server to end" wineserver -w
    touch "$prefix/.ready"
  fi
  step "starting the Wine server" start_server
) 9>"$prefix.lock"
