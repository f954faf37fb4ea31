#!/usr/bin/env bash
# Builds Tarnmoor and starts it as studio 7 on the sample site (sites/tarnmoor) against the
# simulated control system, whose script hands a platform over, asks for another and sustains a
# third while the program runs. Under Xvfb when there is no display. After
# TARNMOOR_DEMO_SECONDS (20) the window is saved to build/default/tarnmoor-demo.png and the
# program ends.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

cmake --preset default >/dev/null
cmake --build --preset default --target Tarnmoor

site=$root/sites/tarnmoor
work=$root/build/default/tarnmoor-demo
mkdir -p "$work/home" "$work/config"
screenshot=$root/build/default/tarnmoor-demo.png
rm -f "$screenshot"

export VANTRY_WORKSTATION=7
export VANTRY_CONFIG_PATH=$site/config
export VANTRY_ROOT_PATH=$site
export VANTRY_KELM_VERSION=4
export VANTRY_SEED_FILE=$site/vantry/seed.txt
export VANTRY_SCRIPT_FILE=$site/vantry/demo-script.txt
export QVRADIOPEL_PUBLISHED=$site/config
export QVRADIOPEL_LOCAL=$work/config
export TARNMOOR_MESSAGES=stderr
export TARNMOOR_RUN_SECONDS=${TARNMOOR_DEMO_SECONDS:-20}
export TARNMOOR_SCREENSHOT=$screenshot
# The single-instance lock lives in the home folder: the demo keeps its own.
export HOME=$work/home
# The model is read from the local copy: publish it there as the control system would.
cp "$site"/config/radiopel_dev028.xml "$site"/config/txchain_dev028.xml "$work/config/"

program=$root/build/default/apps/Tarnmoor/Tarnmoor
echo "Tarnmoor: studio 7 on the sample site for $TARNMOOR_RUN_SECONDS s"
if [ -n "${DISPLAY:-}" ]; then
  "$program" -d 28
else
  xvfb-run -a -s "-screen 0 1280x1024x24" "$program" -d 28
fi
if [ -f "$screenshot" ]; then
  echo "Tarnmoor: the window at the end is in $screenshot"
else
  echo "Tarnmoor: no screenshot was saved" >&2
  exit 1
fi
