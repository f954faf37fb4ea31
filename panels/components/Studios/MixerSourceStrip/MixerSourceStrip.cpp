/*
 * Runs one input strip from the desk's status slot. Destination, slot and alias messages only
 * store their values; a changed instance starts a short timer, and its expiry does the set-up:
 * pass on and name the destination, then register and poll the status slot. After that, a
 * revertive of that slot is parsed and repaints the CUE key, and an event on the key sends the
 * slot and a channel name to the host. Set-up uses what is stored when the timer fires, so values
 * changed later wait for another changed instance.
 */
#include "MixerSourceStrip.h"

#include "kelm_export.h"
#include "kelm_studer_desk.h"

namespace {

const char* const ownPanel = "1";
const char* const cueKey = "CUE";
const char* const labelControl = "LBL_DEST";
const char* const destChild = "DEST";

const int setUpTimer = 1;
const int setUpDelayMs = 50;

const int statusFieldCount = 6;
const char* const aliasUnset = "VALUE_UNSET";
const int routerDestinationNames = 1;

// What the CUE key shows for the strongest state, strongest first.
struct CueLook {
    // A pointer to member, so strongestLook can test each row's flag in table order without a
    // branch per state.
    bool StuderDeskSlots::InputStatus::*state;
    const char* text;
    const char* statesheet;
};
const CueLook cueLooks[] = {
    {&StuderDeskSlots::InputStatus::silence, "SILENCE", "StudioStuder_Silence_Selected"},
    {&StuderDeskSlots::InputStatus::cleanFeed, "C/F", "StudioStuder_CF_Selected"},
    {&StuderDeskSlots::InputStatus::cue2, "CUE2", "StudioStuder_Cue2_Selected"},
    {&StuderDeskSlots::InputStatus::cue1, "CUE1", "StudioStuder_Cue1_Selected"},
};
const char* const noCueSheet = "StudioStuder_Cue_Deselected";
const char* const inhibitSheet = "StudioStuder_Inhibit_Selected";

// Returns the first row whose flag is set, or null when none is. With cue 1 and cue 2 both set it
// returns the CUE2 row, which comes first.
const CueLook* strongestLook(const StuderDeskSlots::InputStatus& status) {
    for (const CueLook& look : cueLooks) {
        if (status.*look.state) {
            return &look;
        }
    }
    return nullptr;
}

}  // namespace

MixerSourceStrip::MixerSourceStrip(kelm_client_callback* host, const char* path)
    : kelm_script_helper(host, path), deskDevice(0), statusSlot(0), destination(0), alias(aliasUnset), routerDevice(0) {
    introspection.events({"notify=*"})
        .commands({"myParam=[value]"})
        .setting("dest", destination)
        .setting("cuecftb", statusSlot)
        .setting("layout", layout)
        .setting("alias", alias);
}

kelm_string MixerSourceStrip::parentCallback(parentNotify* notify) {
    const kelm_string command = notify->command();
    const kelm_string value = notify->value();
    const int number = value.toInt();

    if (command == "instance") {
        // The same instance again starts nothing. Destination, slot and alias sent within 50 ms
        // after a new one still count.
        if (value != deskInstance) {
            deskInstance = value;
            timerStart(setUpTimer, setUpDelayMs);
        }
    } else if (command == "dest") {
        destination = number;
    } else if (command == "cuecftb") {
        statusSlot = number;
    } else if (command == "alias") {
        alias = value;
    } else if (command == "layout") {
        if (value != layout) {
            layout = value;
            panelShow(ownPanel, kelm_string("layouts/%1.kelm_ui").arg(layout));
        }
    }
    return kelm_string();
}

void MixerSourceStrip::timerCallback(int id) {
    timerStop(id);
    if (id == setUpTimer) {
        setUp();
    }
}

void MixerSourceStrip::setUp() {
    if (destination > 0) {
        textPut("buttonIndex", kelm_string(destination), ownPanel, destChild);
        readDestinationName();
    }
    if (statusSlot < 1) {
        // An input the desk does not use: the strip takes itself off the screen.
        panelRemove(ownPanel);
        return;
    }
    lookupInstance(deskInstance, &deskDevice, nullptr);
    // Registering brings later changes; the poll asks for the state the slot holds now.
    infoRegister(deskDevice, statusSlot, statusSlot, false);
    infoPoll(deskDevice, statusSlot, statusSlot);
    if (alias != aliasUnset) {
        textPut("text", alias, ownPanel, labelControl);
    }
}

void MixerSourceStrip::readDestinationName() {
    routerInstance = getOpsAreaSetting("OSRouter");
    lookupInstance(routerInstance, &routerDevice, nullptr);
    routerName(routerDevice, routerDestinationNames, destination, destinationName);
}

void MixerSourceStrip::revertiveCallback(revertiveNotify* notify) {
    // Before set-up there is no status slot: slot 0 of an unresolved device is nobody's.
    if (statusSlot < 1 || notify->device() != deskDevice || notify->index() != statusSlot) {
        return;
    }
    showStatus(notify->text());
}

void MixerSourceStrip::showStatus(const kelm_string& text) {
    const int fields = kelm_stringlist(text, ',').count();
    // A short text is logged but still shown from the fields it has.
    if (fields < statusFieldCount) {
        debug("MixerSourceStrip:: status slot %1 holds %2 of %3 fields (\"%4\"); the rest count as not set\n",
              kelm_string(statusSlot), kelm_string(fields), kelm_string(statusFieldCount), text);
    }
    const StuderDeskSlots::InputStatus status = StuderDeskSlots::InputStatus::parse(text);
    const CueLook* look = strongestLook(status);
    kelm_string shown = look ? kelm_string(look->text) : kelm_string();
    // A talkback cut takes over the statesheet while the text still names the strongest state: cue
    // 1 with a cut gives CUE1|TB CUT on the inhibit sheet. With no such state, the sheet alone
    // shows the cut.
    if (status.talkbackCut) {
        textPut("statesheet", inhibitSheet, ownPanel, cueKey);
        if (look) {
            shown.append("|TB CUT");
        }
    } else {
        textPut("statesheet", look ? look->statesheet : noCueSheet, ownPanel, cueKey);
    }
    if (status.cueLock) {
        shown.append("|CUE LOCK");
    }
    textPut("text", shown, ownPanel, cueKey);
}

void MixerSourceStrip::buttonCallback(buttonNotify* notify) {
    if (notify->panel() != ownPanel || notify->id() != cueKey) {
        return;
    }
    // Press and release alike: both only name the channel, so the screen's pop-up stays the same.
    hostNotify(kelm_string("cuecftb=%1").arg(statusSlot));
    // The destination's name wins over the alias, although the label shows the alias: destination
    // 2 with alias MIC 1 sends DESK IN 2.
    hostNotify(kelm_string("name=%1").arg(destination > 0 ? destinationName : alias));
}

KELM_CLIENT_SCRIPT(MixerSourceStrip)
