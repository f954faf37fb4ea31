// The studio program's rules without a display.
#pragma once

#include "tarnmoor/allowed_actions.h"
#include "tarnmoor/button_plan.h"
#include "tarnmoor/colours.h"
#include "tarnmoor/commands.h"
#include "tarnmoor/load_audit.h"
#include "tarnmoor/network_page.h"
#include "tarnmoor/pending_screen.h"
#include "tarnmoor/reload_gate.h"
#include "tarnmoor/slot_map.h"
#include "tarnmoor/status_display.h"
#include "tarnmoor/studio_session.h"
#include "tarnmoor/switch_fields.h"
#include "tarnmoor/workstation_identity.h"
