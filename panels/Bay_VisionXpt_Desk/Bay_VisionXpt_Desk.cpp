#include "Bay_VisionXpt_Desk.h"

#include "kelm_export.h"

namespace {

const char* const ownPanel = "1";

const int lockHoldTimer = 1;
const int lockHoldMs = 2000;

// The lock infodriver keeps the lock state of destination d at slot d + 1000.
const int lockSlotOffset = 1000;

const int sourceLongNames = 2;
const int destLongNames = 3;

const char* const released = "released";
const char* const pressed = "pressed";

}  // namespace

Bay_VisionXpt_Desk::Bay_VisionXpt_Desk(kelm_client_callback* host, const char* path)
    : kelm_script_helper(host, path),
      routerDevice(0),
      lockDevice(0),
      lockState(0),
      groupDatabase(8),
      sourceGroup(0),
      destGroup(0),
      source(0),
      dest(0) {
    panelShow(ownPanel, "Bay_VisionXpt_Desk.kelm_ui");
    setSize(1280, 1024);
    setSize(ownPanel);
    startUp();
}

void Bay_VisionXpt_Desk::startUp() {
    routerInstance = getOpsAreaSetting("HDRouter");
    lockInstance = getOpsAreaSetting("HDRouter_DestLock");

    lookupInstance(routerInstance, &routerDevice, nullptr);
    debug("Bay_VisionXpt_Desk >>>>>> Rtr Instance=%1, RtrLockingID Instance=%2", routerInstance, lockInstance);
    lookupInstance(lockInstance, &lockDevice, nullptr);

    configureChildren();
    controlHide(ownPanel, "SCE_AZ_LIST");
    controlHide(ownPanel, "DEST_AZ_LIST");
}

void Bay_VisionXpt_Desk::configureChildren() {
    // The order matters to the pickers: each group selector gets its maps before the press of
    // its first key, whose index event gives the grids their first page.
    const kelm_string device(routerDevice);
    const kelm_string database(groupDatabase);
    struct Param {
        const char* control;
        const char* name;
        kelm_string value;
    };
    const Param params[] = {
        {"TAKE", "instance", routerInstance},
        {"Dest_Grid", "instance", routerInstance},
        {"Dest_Grid", "instance.lock", lockInstance},
        {"Dest_Trace", "instance", routerInstance},
        {"SCE_AZ_LIST", "instance", routerInstance},
        {"DEST_AZ_LIST", "instance", routerInstance},
        {"CONSOLE_WATCH", "instance", routerInstance},
        {"Sce_Groups", "instance", routerInstance},
        {"Sce_Groups", "mapoffset", "2400"},
        {"Sce_Groups", "mapdb", database},
        {"Sce_Groups", "device.map", device},
        {"Sce_Groups", "namesdb", database},
        {"Sce_Groups", "namesoffset", "2000"},
        {"Sce_Groups", "page", "1"},
        {"Sce_Grid", "instance", routerInstance},
        {"Sce_Grid", "mapdb", database},
        {"Sce_Grid", "device.map", device},
        {"Sce_Grid", "namesdb", "0"},
        {"Sce_Grid", "pageoffset", "0"},
        {"Sce_Grid", "page", "1"},
        {"Dest_Groups", "instance", routerInstance},
        {"Dest_Groups", "mapdb", database},
        {"Dest_Groups", "device.map", device},
        {"Dest_Groups", "namesdb", database},
        {"Dest_Groups", "namesoffset", "3000"},
        {"Dest_Groups", "mapoffset", "3400"},
        {"Sce_Groups", "button.1", released},
        {"Dest_Groups", "button.1", released},
    };
    for (const Param& param : params) {
        textPut(param.name, param.value, ownPanel, param.control);
    }
}

kelm_string Bay_VisionXpt_Desk::parentCallback(parentNotify* notify) {
    const kelm_string command = notify->command();
    if (command == "_events") return "notify=*";
    if (command == "_commands") return "myParam=[value]";
    return kelm_string();
}

void Bay_VisionXpt_Desk::buttonCallback(buttonNotify* notify) {
    if (notify->panel() != ownPanel) return;
    const kelm_string id = notify->id();
    const kelm_string value = notify->value();
    handleChildEvent(id, notify->command(), value);
    followKeyValue(id, value);
}

bool Bay_VisionXpt_Desk::handleChildEvent(const kelm_string& id, const kelm_string& name, const kelm_string& value) {
    if (id == "Sce_Groups" && name == "index") {
        sourceGroup = value.toInt();
        textPut("page", value, ownPanel, "Sce_Grid");
        textPut("text", "", ownPanel, "101");
        textPut("text", "", ownPanel, "103");
    } else if (id == "Dest_Groups" && name == "index") {
        destGroup = value.toInt();
        textPut("page", value, ownPanel, "Dest_Grid");
        textPut("text", "", ownPanel, "111");
        textPut("text", "", ownPanel, "113");
    } else if ((id == "Sce_Grid" || id == "SCE_AZ_LIST") && name == "index") {
        source = value.toInt();
        sourceSelected();
    } else if (id == "Dest_Grid" && name == "dest") {
        dest = value.toInt();
        destinationSelected();
    } else if (id == "Dest_Grid" && name == "tally") {
        textPut("destTally", value, ownPanel, "TAKE");
    } else if ((id == "SCE_AZ_LIST" || id == "DEST_AZ_LIST") && name == "command" && value == "close") {
        controlHide(ownPanel, id);
    } else if (id == "DEST_AZ_LIST" && name == "index") {
        dest = value.toInt();
        textPut("selected", kelm_string(dest), ownPanel, "Dest_Grid");
        destinationSelected();
    } else {
        return false;
    }
    return true;
}

// Whatever the event was, its value alone opens the A to Z lists and runs the press-and-hold of
// a destination key.
void Bay_VisionXpt_Desk::followKeyValue(const kelm_string& id, const kelm_string& value) {
    if (value == released) {
        if (id == "SCE_AZ") {
            controlShow(ownPanel, "SCE_AZ_LIST");
        } else if (id == "DEST_AZ") {
            controlShow(ownPanel, "DEST_AZ_LIST");
        } else if (id == "Dest_Grid") {
            timerStop(lockHoldTimer);
        }
    } else if (value == pressed && id == "Dest_Grid") {
        timerStart(lockHoldTimer, lockHoldMs);
    }
}

void Bay_VisionXpt_Desk::sourceSelected() {
    textPut("text", kelm_string(source), ownPanel, "101");
    // Cleared first: a source without a name must not show the previous source's name.
    sourceLongName = kelm_string();
    routerName(routerDevice, sourceLongNames, source, sourceLongName);
    textPut("text", sourceLongName, ownPanel, "103");
    textPut("source", kelm_string(source), ownPanel, "TAKE");
    textPut("index", kelm_string(source), ownPanel, "Sce_Grid");
    textPut("source", kelm_string(source), ownPanel, "CONSOLE_WATCH");
}

void Bay_VisionXpt_Desk::destinationSelected() {
    textPut("text", kelm_string(dest), ownPanel, "111");
    destLongName = kelm_string();
    routerName(routerDevice, destLongNames, dest, destLongName);
    textPut("text", destLongName, ownPanel, "113");
    textPut("dest", kelm_string(dest), ownPanel, "TAKE");
    textPut("dest", kelm_string(dest), ownPanel, "Dest_Trace");
    // The previous destination's lock value says nothing about this one; until its own slot
    // answers it counts as free.
    lockState = 0;
    infoRegister(lockDevice, lockSlot(), lockSlot(), false);
    infoPoll(lockDevice, lockSlot(), lockSlot());
}

int Bay_VisionXpt_Desk::lockSlot() const {
    return dest + lockSlotOffset;
}

void Bay_VisionXpt_Desk::revertiveCallback(revertiveNotify* notify) {
    // Only the selected destination's own lock slot counts: a late answer from the slot of the
    // destination chosen before would otherwise be taken for this one's lock.
    if (notify->device() != lockDevice || notify->index() != lockSlot()) return;
    lockState = notify->text().toInt();
    if (lockState == 1) {
        textPut("hardlock", "true", ownPanel, "TAKE");
        textPut("VESKState", "Active", ownPanel, "TAKE");
    } else {
        textPut("hardlock", "false", ownPanel, "TAKE");
        textPut("VESKState", "Past", ownPanel, "TAKE");
    }
}

void Bay_VisionXpt_Desk::timerCallback(int id) {
    timerStop(id);
    if (id == lockHoldTimer) toggleLock();
}

void Bay_VisionXpt_Desk::toggleLock() {
    // Without a lock infodriver or a chosen destination the write would land on some other
    // device's or destination's slot.
    if (lockDevice <= 0 || dest <= 0) {
        debug("Bay_VisionXpt_Desk no lock written (lock device %1, dest %2)", kelm_string(lockDevice),
              kelm_string(dest));
        return;
    }
    infoWrite(lockDevice, kelm_string(1 - lockState), lockSlot(), false);
}

KELM_CLIENT_SCRIPT(Bay_VisionXpt_Desk)
