#include "hubCommitRevert.h"

#include "kelm_export.h"
#include "lock_pulse.h"

#include <climits>
#include <initializer_list>

namespace {

const char* const ownPanel = "1";
const char* const takeKey = "100";
const char* const undoKey = "200";
const char* const restoreKey = "400";
const char* const lockIndicator = "300";
const char* const lockTypeIndicator = "500";

const char* const layoutsFolder = "components/mcrRouter/hubCommitRevert/layouts";

enum timerId {
    layoutTimer = 1,   // show the default layout, restyle
    namesTimer = 2,    // show the names, register the restore slot
    takeTimer = 3,     // the TAKE key's 12 s after a destination
    undoTimer = 4,     // the UNDO key's 30 s after a take
    pulseTimer = 5,    // the booking-lock indicator
};

const int takeArmedMs = 12000;
const int undoArmedMs = 30000;
const int pulseMs = 100;

enum routeMode { routerMode = 1, infodriverMode = 2 };

// The slots of a desk infodriver in which a Studer-mode desk output takes its source.
const int studerDeskSlotBase = 2000;

kelm_string boolText(bool value) {
    return kelm_string(value ? "true" : "false");
}

bool unlocksBooking(const kelm_string& state) {
    return state.isEmpty() || state == "Past" || state == "Cancelled" || state == "Unknown";
}

}  // namespace

hubCommitRevert::hubCommitRevert(kelm_client_callback* host, const char* path)
    : kelm_script_helper(host, path),
      device(-1),
      source(0),
      dest(-1),
      destTally(-1),
      routedSource(-1),
      undoSource(-1),
      undoDest(-1),
      restoreDevice(-1),
      restoreSource(0),
      restoreSourceRead(false),
      mode(routerMode),
      lockState(false),
      hardLock(false),
      safeMode(true),
      studerMode(false),
      layoutIsNew(true),
      defaultLayoutShown(false) {
    // return=<name> reads the masks and the hard lock, whatever the case of the name.
    introspection.events({"takeSource=*", "takeDest=*", "undoSource=*", "undoDest=*"})
        .commands({"source=[value]", "dest=[value]", "destTally=[value]", "destWithTally=[value]",
                   "VESKState=[value]", "defaultTakeMask=[value]", "defaultUndoMask=[value]", "takeMask=[value]",
                   "takeMask=_default", "undoMask=[value]", "undoMask=_default", "hardLock=[value]", "hardLock=true",
                   "hardLock=false"})
        .namesInAnyCase()
        .settingLines([this] { return layoutChoices(layout, layoutsFolder); })
        .setting("defaultTakeMask", [this] { return takeMask.defaultValue(); }, ComponentIntrospection::listedAndByName)
        .setting("defaultUndoMask", [this] { return undoMask.defaultValue(); }, ComponentIntrospection::listedAndByName)
        .setting("backgroundStyle", backgroundStyle)
        .setting("srcStyle", srcStyle)
        .setting("destStyle", destStyle)
        .setting("SafeMode", [this] { return boolText(safeMode); })
        .setting("GlobalRestore", restoreInstance)
        .setting("StuderMode", [this] { return boolText(studerMode); })
        .settingLines([this] {
            kelm_stringlist lines;
            if (mode == infodriverMode) lines << "mode=ID";
            return lines;
        })
        .setting("takeMask", [this] { return takeMask.mask(); }, ComponentIntrospection::byName)
        .setting("undoMask", [this] { return undoMask.mask(); }, ComponentIntrospection::byName)
        .setting("hardLock", [this] { return boolText(hardLock); }, ComponentIntrospection::byName);
    panelShow(ownPanel, "p1.kelm_ui");
    controlHide(ownPanel, lockTypeIndicator);
    timerStart(layoutTimer, 100);
    timerStart(pulseTimer, pulseMs);
}

// ---------------------------------------------------------------------------------------------
// Keys
// ---------------------------------------------------------------------------------------------

void hubCommitRevert::buttonCallback(buttonNotify* notify) {
    if (notify->panel() != ownPanel) {
        return;
    }
    const int key = notify->id().toInt();
    const kelm_string command = notify->command();
    const bool pressed = command == "button" && notify->value() == "pressed";
    if (key == 100 || key == 200) {
        if (command == "reset") {
            forwardReset(notify->id(), command, notify->value());
        } else if (pressed) {
            key == 100 ? take() : undo();
        }
    } else if (key == 400 && pressed) {
        restore();
    }
}

void hubCommitRevert::forwardReset(const kelm_string& fromKey, const kelm_string& command,
                                   const kelm_string& value) {
    // A first press on one key disarms the others, and keeps its own key enabled a while longer.
    if (fromKey.toInt() == 100) {
        textPut(command, value, ownPanel, undoKey);
        textPut(command, value, ownPanel, restoreKey);
        timerStart(takeTimer, takeArmedMs);
    } else {
        textPut(command, value, ownPanel, takeKey);
        timerStart(undoTimer, undoArmedMs);
    }
}

void hubCommitRevert::take() {
    if (refusedByHardLock("TAKE")) {
        return;
    }
    // What the destination has now is what an undo puts back; the revertive of this very take
    // may come back before the undo is primed. The destination's own answer beats the panel's
    // report, which may be late or another destination's.
    const int routedBefore = routedSource >= 0 ? routedSource : destTally;
    if (source >= 0 && dest > 0) {
        if (!showInsteadOfRouting("hubCommitRevert:  SafeMode TAKE RC %1 %2 %3\n", takeKey, source, dest)) {
            debug("hubCommitRevert:  TAKE RC %1 %2 %3 %4 \n", device, source, dest, takeMask.mask());
            doRouterCrosspoint(source, dest, takeMask.mask());
            if (takeMask.resetToDefault()) {
                debug("hubCommitRevert:  Resetting Take Mask to %1 \n", takeMask.mask());
            }
        }
        hostNotify(kelm_string("takeSource=") + source);
        hostNotify(kelm_string("takeDest=") + dest);
    }
    primeUndo(routedBefore);
}

void hubCommitRevert::primeUndo(int routedSource) {
    // Taking the source the destination already has leaves the undo as it is.
    if (dest == undoDest && source == routedSource) {
        return;
    }
    undoSource = routedSource;
    undoDest = dest;
    if (undoSource < 0) {
        debug("hubCommitRevert:  UNDO not primed, waiting for the source on destination %1\n", dest);
        return;
    }
    const kelm_string undoSourceName = sourceLabel(undoSource);
    showLabel("201", undoSourceName);
    showLabel("401", undoSourceName);
    showLabel("202", destinationLabel(undoDest));
    controlEnable(ownPanel, undoKey);
    controlEnable(ownPanel, restoreKey);
    timerStart(undoTimer, undoArmedMs);
}

void hubCommitRevert::undo() {
    if (refusedByHardLock("UNDO")) {
        return;
    }
    if (undoSource >= 0 && undoDest > 0) {
        if (!showInsteadOfRouting("hubCommitRevert:  SafeMode UNDO RC %1 %2 %3 \n", undoKey, undoSource,
                                  undoDest)) {
            debug("hubCommitRevert:  UNDO RC %1 %2 %3 %4 \n", device, undoSource, undoDest, undoMask.mask());
            doRouterCrosspoint(undoSource, undoDest, undoMask.mask());
            if (undoMask.resetToDefault()) {
                debug("hubCommitRevert:  Resetting Undo Mask to %1 \n", undoMask.mask());
            }
        }
        hostNotify(kelm_string("undoSource=") + undoSource);
        hostNotify(kelm_string("undoDest=") + undoDest);
    }
    controlDisable(ownPanel, undoKey);
    timerStop(undoTimer);
}

void hubCommitRevert::restore() {
    if (refusedByHardLock("RESTORE")) {
        return;
    }
    if (!restoreSourceRead && hasRestoreDevice() && dest > 0) {
        debug("hubCommitRevert:  RESTORE refused, waiting for the restore source of destination %1\n", dest);
        return;
    }
    if (restoreSource > 0 && dest > 0
        && !showInsteadOfRouting("hubCommitRevert:  SafeMode RESTORE RC %1 %2 %3 \n", restoreKey,
                                 restoreSource, dest)) {
        doRouterCrosspoint(restoreSource, dest, undoMask.mask());
    }
}

bool hubCommitRevert::refusedByHardLock(const char* action) const {
    // A hard-locked destination must not change, whichever key asks. (The booking lock is the
    // keys' own business: it makes each of them ask for a hold before it fires.)
    if (!hardLock) {
        return false;
    }
    debug("hubCommitRevert:  %1 refused, destination %2 is hard locked\n", action, dest);
    return true;
}

bool hubCommitRevert::showInsteadOfRouting(const char* format, const kelm_string& key, int fromSource,
                                           int toDestination) {
    if (!safeMode) {
        return false;
    }
    debug(format, device, fromSource, toDestination);
    textPut("text", kelm_string("RC %1 %2 %3").arg(device).arg(fromSource).arg(toDestination), ownPanel, key);
    return true;
}

void hubCommitRevert::doRouterCrosspoint(int fromSource, int toDestination, const kelm_string& mask) {
    if (mode == infodriverMode) {
        const int slot = deskSlot(toDestination);
        if (slot == 0) {
            debug("hubCommitRevert::doRouterCrosspoint  [%1]  destination %2 has no desk slot\n", instance,
                  toDestination);
            return;
        }
        debug("hubCommitRevert::doRouterCrosspoint  [%1]  IW %2 '%3' %4 \n", instance, device, fromSource,
              toDestination);
        infoWrite(device, kelm_string(fromSource), slot, false);
        return;
    }
    if (mask.isEmpty()) {
        debug("hubCommitRevert::doRouterCrosspoint  [%1]  RC %2 %3 %4 \n", instance, device, fromSource,
              toDestination);
    } else {
        debug("hubCommitRevert::doRouterCrosspoint  [%1]  RC %2 %3 %4 %5 \n", instance, device, fromSource,
              toDestination, mask);
    }
    routerCrosspoint(device, fromSource, toDestination, mask, false);
}

// ---------------------------------------------------------------------------------------------
// Revertives: the source routed to the destination, and its restore source
// ---------------------------------------------------------------------------------------------

int hubCommitRevert::deskSlot(int destination) const {
    if (destination < 1) {
        return 0;
    }
    const long long slot = studerMode ? static_cast<long long>(destination) + studerDeskSlotBase : destination;
    return slot > INT_MAX ? 0 : static_cast<int>(slot);
}

bool hubCommitRevert::isRoutedSourceRevertive(const revertiveNotify& notify) const {
    if (device <= 0 || dest < 1 || notify.device() != device) {
        return false;
    }
    if (mode == infodriverMode) {
        return notify.kind() == kelmKindInfo && deskSlot(dest) != 0 && notify.index() == deskSlot(dest);
    }
    return notify.kind() == kelmKindRouter && notify.index() == dest;
}

void hubCommitRevert::readRoutedSource() {
    // The source an undo puts back is read here, from the destination itself: the panel's
    // children report tallies in no promised order and not always for this destination.
    if (device <= 0 || dest < 1) {
        return;
    }
    if (mode == infodriverMode) {
        const int slot = deskSlot(dest);
        if (slot == 0) {
            return;
        }
        infoRegister(device, slot, slot, false);
        infoPoll(device, slot, slot);
    } else {
        routerRegister(device, dest, dest, false);
        routerPoll(device, dest, dest);
    }
}

bool hubCommitRevert::hasRestoreDevice() const {
    // An instance the host does not know leaves device 0, which answers nothing.
    return restoreDevice > 0;
}

void hubCommitRevert::revertiveCallback(revertiveNotify* notify) {
    if (isRoutedSourceRevertive(*notify)) {
        routedSource = mode == infodriverMode ? notify->text().toInt() : notify->value();
    }
    if (notify->device() != restoreDevice || notify->index() != dest) {
        return;
    }
    restoreSource = notify->text().toInt();
    restoreSourceRead = true;
    kelm_string name;
    routerName(device, 0, restoreSource, name);
    showLabel("401", name);
}

// ---------------------------------------------------------------------------------------------
// Parent commands
// ---------------------------------------------------------------------------------------------

kelm_string hubCommitRevert::parentCallback(parentNotify* notify) {
    const kelm_string command = notify->command();
    const kelm_string lowered = command.lower();
    const kelm_string value = notify->value();

    if (command == "instance") {
        setInstance(value);
    } else if (command == "GlobalRestore") {
        setRestoreInstance(value);
    } else if (command == "LabelText") {
        textPut("text", kelm_string("Take|") + value, ownPanel, takeKey);
    } else if (command == "layout") {
        if (applyLayout(ownPanel, layout, *this, notify)) {
            layoutIsNew = true;
            timerStart(layoutTimer, 1);
        }
    } else if (command == "backgroundStyle") {
        backgroundStyle = value;
        timerStart(layoutTimer, 1);
    } else if (command == "srcStyle") {
        srcStyle = value;
        timerStart(layoutTimer, 1);
    } else if (command == "destStyle") {
        destStyle = value;
        timerStart(layoutTimer, 1);
    } else if (command == "SafeMode") {
        safeMode = value == "true";
    } else if (command == "StuderMode") {
        setReadSlotKind(mode, value == "true");
    } else if (command == "device") {
        // The instance names the device; a bare number only fills in while there is none.
        if (device == -1) {
            device = value.toInt();
            timerStart(namesTimer, 1);
        }
    } else if (command == "source") {
        setSource(value);
    } else if (command == "dest") {
        setDestination(value);
    } else if (lowered == "hardlock") {
        setHardLock(value);
    } else if (lowered == "mode") {
        const kelm_string kind = value.lower();
        setReadSlotKind(kind == "id" || kind == "infodriver" ? infodriverMode : routerMode, studerMode);
    } else if (command == "VESKState") {
        setBookingLock(command, value);
    } else if (command == "LockType") {
        setLockType(value);
    } else if (command == "destTally") {
        destTally = value.toInt();
        debug("hubCommitRevert:  iDestTally=%1\n", value);
    } else if (lowered == "defaulttakemask") {
        takeMask.setDefault(value);
    } else if (lowered == "defaultundomask") {
        undoMask.setDefault(value);
    } else if (lowered == "takemask") {
        takeMask.set(value);
    } else if (lowered == "undomask") {
        undoMask.set(value);
    }
    return kelm_string();
}

void hubCommitRevert::setInstance(const kelm_string& value) {
    const int before = device;
    instance = value;
    lookupInstance(value, &device, nullptr);
    if (device != before) {
        // The same indexes on another router are other ports.
        forgetDestination();
    }
    timerStart(namesTimer, 1);
}

void hubCommitRevert::setRestoreInstance(const kelm_string& value) {
    const int before = restoreDevice;
    restoreInstance = value;
    lookupInstance(value, &restoreDevice, nullptr);
    if (restoreDevice != before) {
        // The new infodriver's slot for the destination shown is read at once: RESTORE waits
        // for it, and its later changes must reach the key.
        restoreSource = 0;
        restoreSourceRead = false;
        showLabel("401", kelm_string());
        timerStart(namesTimer, 1);
    }
}

void hubCommitRevert::setReadSlotKind(int newMode, bool newStuderMode) {
    if (newMode == mode && newStuderMode == studerMode) {
        return;
    }
    mode = newMode;
    studerMode = newStuderMode;
    // The destination's source is now read from another slot.
    routedSource = -1;
    timerStart(namesTimer, 1);
}

void hubCommitRevert::setSource(const kelm_string& value) {
    const int newSource = value.toInt();
    if (newSource != source) {
        // A first push (or a hold against the booking lock) was for the pair shown then.
        resetKey(takeKey);
    }
    source = newSource;
    timerStart(namesTimer, 1);
}

void hubCommitRevert::setDestination(const kelm_string& value) {
    const int newDest = value.toInt();
    if (newDest != dest) {
        forgetDestination();
    }
    dest = newDest;
    timerStart(namesTimer, 1);
    if (!hardLock) {
        controlEnable(ownPanel, takeKey);
        timerStart(takeTimer, takeArmedMs);
    }
}

void hubCommitRevert::forgetDestination() {
    // The panel checks its locks for the destination it shows, so every key acts on that one
    // alone: a take armed, an override held, or an undo primed for the destination before would
    // otherwise route it (or route onto the new one) unchecked.
    resetKey(takeKey);
    resetKey(undoKey);
    resetKey(restoreKey);
    controlDisable(ownPanel, undoKey);
    timerStop(undoTimer);
    undoSource = -1;
    undoDest = -1;
    // The tally and the restore source were read for the destination before; the new one's
    // arrive from the panel and from the restore slot.
    destTally = -1;
    routedSource = -1;
    restoreSource = 0;
    restoreSourceRead = false;
    showLabel("401", kelm_string());
}

void hubCommitRevert::resetKey(const char* key) {
    textPut("reset", "reset", ownPanel, key);
}

void hubCommitRevert::setHardLock(const kelm_string& value) {
    hardLock = value.lower() == "true" || value == "1";
    if (hardLock) {
        // A disabled key hears no release: a hold begun before the lock would run on and arm
        // the key for the moment the lock is lifted.
        resetKey(takeKey);
        resetKey(undoKey);
        resetKey(restoreKey);
        controlDisable(ownPanel, takeKey);
    } else {
        controlEnable(ownPanel, takeKey);
        timerStart(takeTimer, takeArmedMs);
    }
}

void hubCommitRevert::setBookingLock(const kelm_string& command, const kelm_string& value) {
    debug("hubCommitRevert:  %1=%2  ", command, value);
    if (unlocksBooking(value)) {
        debug("Unlocked\n");
        lockState = false;
        putLockOnKeys();
        return;
    }
    debug("*LOCKED*\n");
    const bool wasLocked = lockState;
    lockState = true;
    putLockOnKeys();
    if (!wasLocked) {
        timerStart(pulseTimer, pulseMs);
    }
}

void hubCommitRevert::putLockOnKeys() {
    // Every key that can route the destination is locked, not only TAKE: an UNDO or RESTORE
    // changes a booked destination just as well.
    const kelm_string lock = boolText(lockState);
    textPut("Lock", lock, ownPanel, takeKey);
    textPut("Lock", lock, ownPanel, undoKey);
    textPut("Lock", lock, ownPanel, restoreKey);
}

void hubCommitRevert::setLockType(const kelm_string& value) {
    if (value.isEmpty() || value == "C/F" || value == "Fader") {
        lockType = value;
        showLockType();
    }
}

void hubCommitRevert::showLockType() {
    if (lockType.isEmpty()) {
        textPut("statesheet", "Q7RtrFormat_Audio_Unlock", ownPanel, lockTypeIndicator);
        textPut("text", "", ownPanel, lockTypeIndicator);
        controlHide(ownPanel, lockTypeIndicator);
    } else {
        textPut("statesheet", "Q7RtrFormat_Audio_Lock", ownPanel, lockTypeIndicator);
        textPut("text", lockType + "|Locked", ownPanel, lockTypeIndicator);
        controlShow(ownPanel, lockTypeIndicator);
    }
}

// ---------------------------------------------------------------------------------------------
// Timers
// ---------------------------------------------------------------------------------------------

void hubCommitRevert::timerCallback(int id) {
    if (id == pulseTimer) {
        pulseLockIndicator();
        return;
    }
    timerStop(id);
    switch (id) {
    case layoutTimer:
        applyLayoutAndStyles();
        break;
    case namesTimer:
        showNames();
        break;
    case takeTimer:
        textPut("reset", "reset", ownPanel, takeKey);
        controlDisable(ownPanel, takeKey);
        break;
    case undoTimer:
        textPut("reset", "reset", ownPanel, undoKey);
        controlDisable(ownPanel, undoKey);
        break;
    default:
        break;
    }
}

void hubCommitRevert::applyLayoutAndStyles() {
    // The default layout is shown once; showing it again for a mere style change would replace
    // the keys by new ones that have forgotten the lock.
    if (layout.isEmpty() && !defaultLayoutShown) {
        panelShow(ownPanel, "default.kelm_ui");
        defaultLayoutShown = true;
        layoutIsNew = true;
    }
    const bool setUpNewLayout = layoutIsNew;
    if (setUpNewLayout) {
        layoutIsNew = false;
        controlDisable(ownPanel, takeKey);
        controlDisable(ownPanel, undoKey);
    }
    textPut("stylesheet", backgroundStyle, ownPanel, "background");
    for (const char* control : {"101", "201", "401"}) {
        textPut("statesheet", srcStyle, ownPanel, control);
    }
    for (const char* control : {"102", "202", "402"}) {
        textPut("statesheet", destStyle, ownPanel, control);
    }
    if (setUpNewLayout) {
        // What the panel already told the old layout's controls must hold on the new ones.
        showLockType();
        if (lockState) {
            putLockOnKeys();
        }
        if (device != -1) {
            timerStart(namesTimer, 1);
        }
    }
}

void hubCommitRevert::showNames() {
    showLabel("101", sourceLabel(source));
    const kelm_string destinationName = destinationLabel(dest);
    showLabel("102", destinationName);
    showLabel("402", destinationName);
    readRoutedSource();
    if (hasRestoreDevice() && dest > 0) {
        // The desk itself may hold the restore slots: its output source slot stays registered.
        const bool sameDevice = mode == infodriverMode && restoreDevice == device;
        infoRegister(restoreDevice, dest, dest, sameDevice);
        infoPoll(restoreDevice, dest, dest);
    }
}

void hubCommitRevert::pulseLockIndicator() {
    if (lockState) {
        textPut("colour.background", lockPulse::nextColour(), ownPanel, lockIndicator);
        return;
    }
    textPut("colour.background", lockPulse::idleColour(), ownPanel, lockIndicator);
    timerStop(pulseTimer);
}

kelm_string hubCommitRevert::sourceLabel(int sourceIndex) {
    if (sourceIndex < 1) {
        return kelm_string("Park");
    }
    kelm_string name;
    routerName(device, 0, sourceIndex, name);
    return name;
}

kelm_string hubCommitRevert::destinationLabel(int destinationIndex) {
    kelm_string name;
    routerName(device, 1, destinationIndex, name);
    return name;
}

void hubCommitRevert::showLabel(const kelm_string& control, const kelm_string& name) {
    textPut("text", padLabel(name), ownPanel, control);
}

KELM_CLIENT_SCRIPT(hubCommitRevert)
