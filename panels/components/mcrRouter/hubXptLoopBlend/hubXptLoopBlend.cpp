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
        if (storeInstance(value, instance, device)) {
            // A slot already chosen is watched on the new device from now on.
            if (dest > 0) {
                timerStart(mixSlotTimer, mixSlotDelayMs);
            }
        }
    } else if (command == "dest") {
        dest = value.toInt();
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
        selected = routerIndex(device, 0, value);
    }
}

void hubXptLoopBlend::addSource() {
    // Neither a source nor a slot below 1 names anything the mix could take.
    if (source > 0 && dest > 0) {
        infoWrite(device, MixMembershipEdit::add(source), dest, false);
    }
}

void hubXptLoopBlend::removeSelected() {
    if (dest > 0 && selected > 0) {
        infoWrite(device, MixMembershipEdit::remove(selected), dest, false);
    }
}

void hubXptLoopBlend::timerCallback(int id) {
    timerStop(id);
    if (id == mixSlotTimer) {
        watchMixSlot();
    }
}

void hubXptLoopBlend::watchMixSlot() {
    textPut("clear", ownPanel, memberList);
    if (dest > 0) {
        infoRegister(device, dest, dest);
        infoPoll(device, dest, dest);
    }
}

void hubXptLoopBlend::revertiveCallback(revertiveNotify* notify) {
    if (notify->kind() != kelmKindInfo || notify->device() != device || dest <= 0 || notify->index() != dest) {
        return;
    }
    textPut("clear", ownPanel, memberList);
    for (const int member : mixMembers(notify->text())) {
        kelm_string name;
        routerName(device, 0, member, name);
        textPut("add", name, ownPanel, memberList);
    }
}

KELM_CLIENT_SCRIPT(hubXptLoopBlend)
