#!/usr/bin/env bash
# Builds the tree and plays the sample site's scenarios in the panel-host simulator, printing
# each transcript (virtual time, component, direction, text). Until the product's plug-ins
# exist, the scenarios drive the simulator's own test component.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" >/dev/null
host=build/default/platform/panel_host/kelm_panel_host
for scenario in sites/sample/scenarios/*.scenario; do
  echo "=== $scenario"
  "$host" run "$scenario"
done
