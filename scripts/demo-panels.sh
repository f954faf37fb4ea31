#!/usr/bin/env bash
# Builds the tree and plays the sample site's scenarios in the panel-host simulator, printing
# each transcript (virtual time, component, direction, text): the take road, the destination
# key grid, the port list and trace bar, the clean-feed queue and audio strip, the four-wire mix,
# the package rows and the package title grid, and the two automatics against simulated driver
# processes (the GPI-driven router automatic, the multiviewer label and tally automatic).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" >/dev/null
host=build/default/platform/panel_host/kelm_panel_host
for scenario in sites/sample/scenarios/*.scenario; do
  echo "=== $scenario"
  "$host" run "$scenario"
done
