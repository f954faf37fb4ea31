// Applying a switch-field revertive to the model.
#pragma once

#include "tarnmoor/status_display.h"

#include "qvradiopellib.h"

namespace tarnmoor {

struct SwitchFieldContext {
    Configuration* config = nullptr;
    const Network* shown = nullptr;
    const qvRadioNetwork* txNetwork = nullptr;
    const Workstation* workstation = nullptr;
    int me = 0;
};

// What the window refreshes after a switch field changed. Cell refreshes are set only for the
// live switch of a platform of the shown network that has a row.
struct SwitchFieldEffect {
    Switch* sw = nullptr;                 // null: nothing was applied (no network shown, no such switch)
    int field = -1;
    int value = 0;
    // A switch of the shown network went back to Normal: its platform was deselected. The window
    // leaves the PIN entry and paints the platform's button unselected.
    Platform* deselected = nullptr;
    int deselectedRow = -1;
    bool refreshSource = false;
    bool refreshNext = false;
    bool refreshComparison = false;
    bool refreshStatus = false;
    bool studioOutputChanged = false;     // re-evaluate the network name colour
    bool sustainPanelChanged = false;     // re-evaluate the sustain column
    RowView row;                          // the row's new look when any refresh is set
};

// Sets the field (the value clamped), recomputes the switch's allowed actions and says what to
// refresh. output is the studio-output set of the shown network (updated for field 0).
SwitchFieldEffect ApplySwitchField(const SwitchFieldContext& context, int slot, const wxString& text,
                                   StudioOutputSet& output);

}  // namespace tarnmoor
