#include "hubXptLoopBlend.h"

#include "kelm_export.h"
#include "kelm_mix_membership.h"

namespace {

const char* const ownPanel = "1";
const char* const memberList = "LB_MIX";

const int mixSlotTimer = 1;  // clear the list, register and poll the mix slot
const int mixSlotDelayMs = 50;

}  // namespace

hubXptLoopBlend::hubXptLoopBlend(kelm_client_callback* host, const char* path)
    : kelm_script_helper(host, path), device(0), dest(0), source(0), selected(0) {
    introspection.setting("dest", dest).setting("source", source);
    panelShow(ownPanel, "hubXptLoopBlend.kelm_ui");
}

kelm_string hubXptLoopBlend::parentCallback(parentNotify* notify) {
    const kelm_string command = notify->command();
    const kelm_string value = notify->value();

    if (command == "instance") {
        const int before = device;
        if (storeInstance(value, instance, device)) {
            if (device != before) {
                mixChanged();
            }
            // A slot already chosen is watched on the new device from now on.
            if (dest > 0) {
                timerStart(mixSlotTimer, mixSlotDelayMs);
            }
        }
    } else if (command == "dest") {
        const int before = dest;
        dest = value.toInt();
        if (dest != before) {
            mixChanged();
        }
        timerStart(mixSlotTimer, mixSlotDelayMs);
    } else if (command == "source") {
        source = value.toInt();
        selected = source;
        debug("hubXptLoopBlend  iSce=%1 iSelected = %2", kelm_string(source), kelm_string(selected));
    }
    return kelm_string();
}

void hubXptLoopBlend::buttonCallback(buttonNotify* notify) {
    if (notify->panel() != ownPanel) {
        return;
    }
    const kelm_string control = notify->id();
    const kelm_string value = notify->value();
    if (control == "ADD" && value == "released") {
        addSource();
    } else if (control == "REMOVE" && value == "released") {
        removeSelected();
    } else if (control == memberList && notify->command() == "selection" && value != "released") {
        // A pick in the list of the mix before (still on its way) names no member of this one.
        if (membersRead) {
            selected = routerIndex(device, 0, value);
        } else {
            debug("hubXptLoopBlend  pick of '%1' ignored: members of mix slot %2 not read yet", value,
                  kelm_string(dest));
        }
    }
}

void hubXptLoopBlend::addSource() {
    // Neither a source nor a slot below 1 names anything the mix could take.
    if (source > 0 && dest > 0 && mayEdit("ADD")) {
        infoWrite(device, MixMembershipEdit::add(source), dest, false);
    }
}

void hubXptLoopBlend::removeSelected() {
    if (dest > 0 && selected > 0 && mayEdit("REMOVE")) {
        infoWrite(device, MixMembershipEdit::remove(selected), dest, false);
    }
}

// An edit goes only to the mix whose members the component has read since it was given.
bool hubXptLoopBlend::mayEdit(const char* key) const {
    if (!membersRead) {
        debug("hubXptLoopBlend  %1 refused: waits for the members of mix slot %2, nothing written", key,
              kelm_string(dest));
    }
    return membersRead;
}

// Another mix (slot or device): a member picked in the list of the one before is none of this
// one's, so REMOVE falls back to the panel's source; the list no longer shows this mix until
// its members are read.
void hubXptLoopBlend::mixChanged() {
    membersRead = false;
    selected = source;
    textPut("clear", ownPanel, memberList);
}

void hubXptLoopBlend::timerCallback(int id) {
    timerStop(id);
    if (id == mixSlotTimer) {
        watchMixSlot();
    }
}

void hubXptLoopBlend::watchMixSlot() {
    textPut("clear", ownPanel, memberList);
    // The slot of a mix no longer shown serves nothing: on the same device the new registration
    // replaces it, on another device (or with no slot at all) it is let go.
    if (registeredDevice != -1 && (dest <= 0 || registeredDevice != device)) {
        infoUnregister(registeredDevice);
        registeredDevice = -1;
    }
    if (dest > 0) {
        infoRegister(device, dest, dest);
        infoPoll(device, dest, dest);
        registeredDevice = device;
    }
}

void hubXptLoopBlend::revertiveCallback(revertiveNotify* notify) {
    if (notify->kind() != kelmKindInfo || notify->device() != device || dest <= 0 || notify->index() != dest) {
        return;
    }
    membersRead = true;
    textPut("clear", ownPanel, memberList);
    for (const int member : mixMembers(notify->text())) {
        kelm_string name;
        routerName(device, 0, member, name);
        textPut("add", name, ownPanel, memberList);
    }
}

KELM_CLIENT_SCRIPT(hubXptLoopBlend)
