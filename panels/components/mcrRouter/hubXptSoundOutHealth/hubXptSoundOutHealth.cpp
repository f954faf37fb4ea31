/*
 * Turns the queue, lock and fader revertives of one destination into a letter, a colour and a
 * LockType for the parent. Parent commands store names, devices and numbers; a dest command also
 * starts a timer, after which initialise() registers and polls the slots from what is stored by
 * then. An instance or database changed later therefore takes effect with the next dest command.
 * Replies reach revertiveCallback(), which updates lockValue or faderOpen and lets show() derive
 * the display from both, while the queue top is drawn on its own.
 */
#include "hubXptSoundOutHealth.h"

#include "kelm_export.h"
#include "kelm_router_formats.h"

namespace {

const char* const ownPanel = "1";
const char* const queueTop = "Q_TOP";
const char* const lockLabel = "LOCK";
const char* const cleanFeedLabel = "CF_DEST";
const char* const takeControl = "TAKE";

const int initialiseTimer = 1;
const int initialiseDelay = 50;

const char* const faderLockType = "Fader";
const char* const cleanFeedLockType = "C/F";

}  // namespace

// Zero stands for no device: revertiveCallback() matches the queue and lock devices only above
// zero, so nothing counts as theirs before initialise() has filled them in.
hubXptSoundOutHealth::hubXptSoundOutHealth(kelm_client_callback* host, const char* path)
    : kelm_script_helper(host, path),
      routerDevice(0),
      dest(0),
      queueDevice1(0),
      queueDevice2(0),
      lockDevice1(0),
      lockDevice2(0),
      currentQueueDevice(0),
      currentLockDevice(0),
      currentSlot(0),
      faderDatabaseDevice(0),
      faderDatabase(0),
      lockValue(0),
      faderOpen(false) {
    // A query for the settings answers with what these members hold at that moment, not with their
    // values at construction.
    introspection.events({"notify=*"})
        .setting("dest", dest)
        .setting("CFQinstance1", queueInstance1)
        .setting("CFQinstance2", queueInstance2)
        .setting("lockinstance1", lockInstance1)
        .setting("lockinstance2", lockInstance2)
        .setting("faderopeninstance", faderInstance)
        .setting("faderopendb", faderDatabase);
    panelShow(ownPanel, "hubXptSoundOutHealth.kelm_ui");
}

void hubXptSoundOutHealth::buttonCallback(buttonNotify*) {}

// ---------------------------------------------------------------------------------------------
// Parent commands
// ---------------------------------------------------------------------------------------------

kelm_string hubXptSoundOutHealth::parentCallback(parentNotify* notify) {
    const kelm_string command = notify->command();
    const kelm_string value = notify->value();

    if (command == "instance") {
        storeInstance(value, routerInstance, routerDevice);
    } else if (command == "dest") {
        dest = value.toInt();
        // The set-up uses dest as it stands when the timer fires: if 13 and then 12 arrive before
        // that, only 12 is set up.
        timerStart(initialiseTimer, initialiseDelay);
    } else if (command == "CFQinstance1") {
        storeInstance(value, queueInstance1, queueDevice1);
    } else if (command == "CFQinstance2") {
        storeInstance(value, queueInstance2, queueDevice2);
    } else if (command == "lockinstance1") {
        storeInstance(value, lockInstance1, lockDevice1);
    } else if (command == "lockinstance2") {
        storeInstance(value, lockInstance2, lockDevice2);
    } else if (command == "faderopeninstance") {
        faderInstance = value;
        faderDatabaseDevice = lookupDevice(value);
    } else if (command == "faderopendb") {
        faderDatabase = value.toInt();
    }
    return kelm_string();
}

// ---------------------------------------------------------------------------------------------
// Initialising for a destination
// ---------------------------------------------------------------------------------------------

void hubXptSoundOutHealth::timerCallback(int id) {
    timerStop(id);
    if (id == initialiseTimer) {
        initialise();
    }
}

void hubXptSoundOutHealth::initialise() {
    // Destinations such as 0 or 8193 have no place on the device pair. clearStrip() then zeroes
    // the current devices and slot, and those zeros go into the target compared below.
    if (splitOverDevicePair(dest).isValid()) {
        registerQueueAndLock();
    } else {
        clearStrip();
    }
    // A screen re-sending the destination the strip already shows, on the same devices, keeps
    // what it shows and the lock type the parent holds: they are still this destination's, the
    // polls refresh them, and withdrawing the lock type meanwhile would unlock the take.
    const StripTarget target{dest, currentQueueDevice, currentLockDevice, currentSlot, faderDatabaseDevice,
                             faderDatabase};
    // Compared before shownTarget is overwritten. On the first run it is empty, which counts as a
    // new target.
    const bool sameTarget = shownTarget && *shownTarget == target;
    shownTarget = target;
    if (!sameTarget) {
        // What the strip shows and the lock type the parent holds belong to the previous
        // destination. A lock value this strip does not show, or a lock device that never
        // answers, would otherwise leave the old "F", "M" or "C" standing for the new one.
        blankDisplay();
        if (!lockTypeSent.isEmpty()) {
            notifyLockType("");
        }
        // If the new fader answers before the new lock, show() would otherwise draw the old lock,
        // for instance "C" from a former 2.
        lockValue = 0;
        // The fader state read so far belongs to the previous destination's fader.
        faderOpen = false;
    }
    // Done for an unchanged target too, so the record is read and the fader polled again. It
    // follows clearStrip(), which unregisters by device and could otherwise drop a fader slot on
    // the same one.
    registerFaderSource();
}

// Destinations past 4096 live on the second devices: 5000 becomes slot 904 there, for queue and
// lock alike.
void hubXptSoundOutHealth::registerQueueAndLock() {
    const DevicePairSlot at = splitOverDevicePair(dest);
    currentQueueDevice = deviceOfPair(at, queueDevice1, queueDevice2);
    currentLockDevice = deviceOfPair(at, lockDevice1, lockDevice2);
    currentSlot = at.slot;
    for (int device : {currentQueueDevice, currentLockDevice}) {
        if (device > 0) {
            infoRegister(device, currentSlot, currentSlot, false);
            infoPoll(device, currentSlot, currentSlot);
        }
    }
}

// The devices are given up before the members are zeroed, since the members are what tells which
// devices to unregister.
void hubXptSoundOutHealth::clearStrip() {
    for (int device : {currentQueueDevice, currentLockDevice}) {
        if (device > 0) {
            infoUnregister(device);
        }
    }
    currentQueueDevice = 0;
    currentLockDevice = 0;
    currentSlot = 0;
}

void hubXptSoundOutHealth::blankDisplay() {
    textPut("text", "", ownPanel, lockLabel);
    textPut("colour.background", "white", ownPanel, lockLabel);
    textPut("colour.background", "white", ownPanel, cleanFeedLabel);
    textPut("text", "", ownPanel, queueTop);
}

// Replacing fader also decides which revertives count: with a record of kind none, isSource()
// answers false, so a fader still registered for an earlier destination is ignored.
void hubXptSoundOutHealth::registerFaderSource() {
    kelm_string record;
    routerName(faderDatabaseDevice, faderDatabase, dest, record);
    fader = FaderSource(record);
    if (fader.kind() == FaderSource::gpi) {
        gpiRegister(fader.device(), fader.slot(), fader.slot(), false);
        gpiPoll(fader.device(), fader.slot(), fader.slot());
    } else if (fader.kind() == FaderSource::infodriver) {
        infoRegister(fader.device(), fader.slot(), fader.slot(), false);
        infoPoll(fader.device(), fader.slot(), fader.slot());
    }
}

// ---------------------------------------------------------------------------------------------
// Revertives and the display
// ---------------------------------------------------------------------------------------------

void hubXptSoundOutHealth::revertiveCallback(revertiveNotify* notify) {
    const int kind = notify->kind();
    const int device = notify->device();
    const int index = notify->index();

    // Slots of earlier destinations can still be registered, so both device and slot must match
    // the current ones. Queue and lock are tested first; a slot serving as either is not read as a
    // fader.
    if (kind == kelmKindInfo && currentQueueDevice > 0 && device == currentQueueDevice && index == currentSlot) {
        showQueueTop(notify->text());
    } else if (kind == kelmKindInfo && currentLockDevice > 0 && device == currentLockDevice &&
               index == currentSlot) {
        lockValue = DestLockState(notify->text()).value();
        show();
    } else if (fader.isSource(device, index)) {
        if (kind == kelmKindGpi) {
            faderOpen = notify->value() == 1;
        } else if (kind == kelmKindInfo && fader.readsText()) {
            faderOpen = fader.opensWithText(notify->text());
        }
        show();
    }
}

void hubXptSoundOutHealth::showQueueTop(const kelm_string& text) {
    // A queue of "7,9" has top 7, whose name is looked up in database 1 of the router. A top of 0
    // blanks the label.
    const int top = CFQueueState(text).top();
    queueTopName = kelm_string();
    routerName(routerDevice, 1, top, queueTopName);
    textPut("text", top != 0 ? queueTopName : kelm_string(), ownPanel, queueTop);
}

// An open fader outranks the lock, but lockValue is still kept up to date underneath: with lock 2
// the strip shows "F" while the fader is open and returns to "C" when it closes. An unknown value
// such as 3 returns early, leaving the lock type told to the parent unchanged as well.
void hubXptSoundOutHealth::show() {
    const char* letter = nullptr;
    const char* colour = nullptr;
    if (faderOpen) {
        letter = "F";
        colour = "red";
    } else if (lockValue == DestLockState::unlocked) {
        letter = "";
        colour = "white";
    } else if (lockValue == DestLockState::locked) {
        letter = "M";
        colour = "red";
    } else if (lockValue == DestLockState::cleanFeed) {
        letter = "C";
        colour = "red";
    } else {
        return;  // fader locks from the lock writer, and values unknown here: display unchanged
    }
    textPut("text", letter, ownPanel, lockLabel);
    textPut("colour.background", colour, ownPanel, lockLabel);
    textPut("colour.background", colour, ownPanel, cleanFeedLabel);

    // Apart from the M lock, the type is told on each pass even if unchanged, so the first replies
    // of an unlocked destination's lock and closed fader each send "LockType=".
    if (faderOpen) {
        textPut("VESKState", "Active", ownPanel, takeControl);
        notifyLockType(faderLockType);
    } else if (lockValue == DestLockState::unlocked) {
        notifyLockType("");
    } else if (lockValue == DestLockState::cleanFeed) {
        notifyLockType(cleanFeedLockType);
    } else if (!lockTypeSent.isEmpty()) {
        // An M lock has no lock type of its own; the C/F or fader type told before no longer holds.
        notifyLockType("");
    }
}

// Lock types go to the parent through here, which keeps lockTypeSent equal to the last one told.
// An empty type sends "LockType=" and withdraws the former one.
void hubXptSoundOutHealth::notifyLockType(const char* lockType) {
    lockTypeSent = lockType;
    hostNotify(kelm_string("LockType=%1").arg(lockType));
}

KELM_CLIENT_SCRIPT(hubXptSoundOutHealth)
