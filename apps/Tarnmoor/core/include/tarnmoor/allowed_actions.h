// The actions a switch allows the studio, from its status and who offered or requested it.
#pragma once

#include "qvradiopellib.h"

#include <bitset>

namespace tarnmoor {

enum Action : int {
    kAccept = 0,
    kRelease = 1,
    kSustain = 2,
    kSustainRelease = 3,
    kCancelAccept = 4,
    kCancelRelease = 5,
    kCancelSustainRelease = 6,
    kCancelSustain = 7,
    kExecuteRelease = 8,
    kExecuteAccept = 9,
    kExecuteSustainRelease = 10,
    kExecuteSustain = 11,
    kSnatchback = 12,
    kActionCount = 13,
};

enum SwitchStatus : int {
    kNormal = 0,
    kOffered = 1,
    kRequested = 2,
    kAwaitingRelease = 3,
    kReleased = 4,
    kStatusSnatchback = 5,
};

using ActionSet = std::bitset<kActionCount>;

// True when the switch carries this workstation's source for the switch's platform type and
// chain name; false when the switch has no platform or the workstation is unknown.
bool IsOwnSource(const Switch& sw, const Workstation* workstation);

// The rule table alone, without touching the switch.
ActionSet AllowedActionsFor(const Switch& sw, int me, const Workstation* workstation);

// Stores AllowedActionsFor in the switch (ResetAllowed/UpdateAllowed), then lets its network
// re-check its locks.
void ComputeAllowedActions(Switch& sw, int me, const Workstation* workstation);

// The switch's stored actions as a set.
ActionSet StoredActions(const Switch& sw);

}  // namespace tarnmoor
