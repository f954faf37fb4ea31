// The monitoring position of a workstation: its monitor destinations, desk feeds and monitor-wall
// inputs as "<id>=<value>" entries, read by name with getNamedParam(id).toInt().
#pragma once

#include "kelm_string.h"

// MonitoringPositionList of a workstation, built from the configuration tree:
// workstation_settings.<workstation>.monitoring_position names the position, and the children of
// monitoring_positions.<position> give one entry each, in their stored order. A workstation
// without a position, or a position without children, gives an empty list. Nothing is cached:
// every call reads the configuration again.
kelm_stringlist monitoringPosition(int workstation);
