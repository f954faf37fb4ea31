#!/usr/bin/env bash
# The main job: builds everything, then runs the demos on the built-in simulated control system:
# the panel plug-ins driven by the panel-host simulator through every sample scenario,
# and Tarnmoor on its sample site (under Xvfb when there is no display).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"
bash scripts/demo-panels.sh
bash scripts/demo-tarnmoor.sh
