#include "Bay_VisionXpt_Desk.h"

#include "kelm_export.h"

namespace {

const char* const ownPanel = "1";

const int lockHoldTimer = 1;
const int lockHoldMs = 2000;

// The lock infodriver keeps the lock state of destination d at slot d + 1000.
const int lockSlotOffset = 1000;

const char* const released = "released";
const char* const pressed = "pressed";

}  // namespace

Bay_VisionXpt_Desk::Bay_VisionXpt_Desk(kelm_client_callback* host, const char* path)
    : kelm_script_helper(host, path),
      pickers(*this),
      lockDevice(0),
      lockState(0),
      sourceGroup(0),
      destGroup(0) {
    introspection.events({"notify=*"}).commands({"myParam=[value]"});
    panelShow(ownPanel, "Bay_VisionXpt_Desk.kelm_ui");
    setSize(1280, 1024);
    setSize(ownPanel);
    startUp();
}

void Bay_VisionXpt_Desk::startUp() {
    pickers.readRouter("HDRouter");
    lockInstance = getOpsAreaSetting("HDRouter_DestLock");
    debug("Bay_VisionXpt_Desk >>>>>> Rtr Instance=%1, RtrLockingID Instance=%2", pickers.routerInstance(),
          lockInstance);
    lookupInstance(lockInstance, &lockDevice, nullptr);

    configureChildren();
    controlHide(ownPanel, "SCE_AZ_LIST");
    controlHide(ownPanel, "DEST_AZ_LIST");
}

void Bay_VisionXpt_Desk::configureChildren() {
    const kelm_string& router = pickers.routerInstance();
    textPut("instance", router, ownPanel, "TAKE");
    textPut("instance", router, ownPanel, "Dest_Grid");
    textPut("instance.lock", lockInstance, ownPanel, "Dest_Grid");
    textPut("instance", router, ownPanel, "Dest_Trace");
    textPut("instance", router, ownPanel, "SCE_AZ_LIST");
    textPut("instance", router, ownPanel, "DEST_AZ_LIST");
    textPut("instance", router, ownPanel, "CONSOLE_WATCH");
    pickers.configurePickers();
}

kelm_string Bay_VisionXpt_Desk::parentCallback(parentNotify*) { return kelm_string(); }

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
        pickers.clearSource();
    } else if (id == "Dest_Groups" && name == "index") {
        destGroup = value.toInt();
        textPut("page", value, ownPanel, "Dest_Grid");
        pickers.clearDestination();
    } else if ((id == "Sce_Grid" || id == "SCE_AZ_LIST") && name == "index") {
        sourceSelected(value.toInt());
    } else if (id == "Dest_Grid" && name == "dest") {
        destinationSelected(value.toInt());
    } else if (id == "Dest_Grid" && name == "tally") {
        textPut("destTally", value, ownPanel, "TAKE");
    } else if ((id == "SCE_AZ_LIST" || id == "DEST_AZ_LIST") && name == "command" && value == "close") {
        controlHide(ownPanel, id);
    } else if (id == "DEST_AZ_LIST" && name == "index") {
        const int dest = value.toInt();
        // A grid key held down meanwhile was held for its own destination, not for another one
        // picked from the list: its lock must not be toggled there. The same destination picked
        // again keeps the hold.
        if (dest != pickers.dest()) {
            timerStop(lockHoldTimer);
        }
        textPut("selected", kelm_string(dest), ownPanel, "Dest_Grid");
        destinationSelected(dest);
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

void Bay_VisionXpt_Desk::sourceSelected(int source) {
    pickers.selectSource(source);
    textPut("source", kelm_string(source), ownPanel, "CONSOLE_WATCH");
}

void Bay_VisionXpt_Desk::destinationSelected(int dest) {
    pickers.selectDestination(dest);
    // The previous destination's lock value says nothing about this one; until its own slot
    // answers it counts as free.
    lockState = 0;
    if (lockSlot() == 0) {
        debug("Bay_VisionXpt_Desk dest %1 has no lock slot", kelm_string(dest));
        return;
    }
    infoRegister(lockDevice, lockSlot(), lockSlot(), false);
    infoPoll(lockDevice, lockSlot(), lockSlot());
}

int Bay_VisionXpt_Desk::lockSlot() const {
    // 0 (none) for a destination whose slot an int cannot hold.
    return boundedSum(pickers.dest(), lockSlotOffset).value_or(0);
}

void Bay_VisionXpt_Desk::revertiveCallback(revertiveNotify* notify) {
    // Only the selected destination's own lock slot counts: a late answer from the slot of the
    // destination chosen before would otherwise be taken for this one's lock.
    if (notify->device() != lockDevice || lockSlot() == 0 || notify->index() != lockSlot()) return;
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
    if (lockDevice <= 0 || pickers.dest() <= 0) {
        debug("Bay_VisionXpt_Desk no lock written (lock device %1, dest %2)", kelm_string(lockDevice),
              kelm_string(pickers.dest()));
        return;
    }
    // The lock value comes from the slot: one whose opposite an int cannot hold is no lock.
    const std::optional<int> toggled = boundedDifference(1, lockState);
    if (lockSlot() == 0 || !toggled) {
        debug("Bay_VisionXpt_Desk no lock written (dest %1, lock %2)", kelm_string(pickers.dest()),
              kelm_string(lockState));
        return;
    }
    infoWrite(lockDevice, kelm_string(*toggled), lockSlot(), false);
}

KELM_CLIENT_SCRIPT(Bay_VisionXpt_Desk)
