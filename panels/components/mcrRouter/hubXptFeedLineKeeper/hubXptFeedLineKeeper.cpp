/*
 * Shows and works the clean-feed queue of the package chosen by the parent. A new source drops the
 * old queue, and after a short delay its package record is registered and polled; that record
 * names the queue numbers, which in turn decide the queue, lock and audio-desk slots to listen to.
 * Buttons do not edit the queue shown: they send requests to the control device, and the display
 * changes when the queue slot's revertive arrives. The RESET press is the exception and empties
 * the slot directly. While monitoring is on, the audio-desk values of the two queue numbers are
 * copied to the desk's own monitor slots.
 */
#include "hubXptFeedLineKeeper.h"

#include "kelm_export.h"
#include "kelm_router_formats.h"

namespace {

const char* const ownPanel = "1";
const char* const waitingList = "LB_CFQ";
const char* const queueTop = "Q_TOP";
const char* const lockLabel = "LOCK";
const char* const cleanFeedLabel = "CF_DEST";
const char* const removeButton = "REMOVE";
const char* const monitorButton = "MON";
const char* const monoButton = "MONO_MON";
const char* const stereoButton = "STEREO_MON";
const char* const delec1Button = "DELEC1";
const char* const delec2Button = "DELEC2";

const int packageTimer = 1;
const int audioDeskTimer = 2;
const int resetTimer = 3;
const int packageDelay = 200;
const int audioDeskDelay = 200;
// How long REMOVE must be held before it becomes RESET; letting go earlier stops the timer and
// leaves an ordinary remove.
const int resetHold = 3000;

const char* const routeMask = "FULL";
const char* const darkBlue = "#00007f";
// Caps the registration on the first audio-desk device, since configured desk slots above 4096
// belong to the second.
const int largestDeskDevice1 = 4096;

const char* const selectedSheet = "mcrMenubutton_selected";
const char* const deselectedSheet = "mcrMenubutton_deselected";

}  // namespace

// Device numbers start at -1, so nothing is registered or matched before the parent names an
// instance. The desk is read from the workstation number and the selected return from the desk, so
// the class must declare those three members in that order: C++ initialises by declaration, not by
// this list.
hubXptFeedLineKeeper::hubXptFeedLineKeeper(kelm_client_callback* host, const char* path)
    : kelm_script_helper(host, path),
      packageDevice(-1),
      routerDevice(-1),
      nameDevice(-1),
      queueDevice1(-1),
      queueDevice2(-1),
      controlDevice(-1),
      lockDevice1(-1),
      lockDevice2(-1),
      deskDevice1(-1),
      deskDevice2(-1),
      currentQueueDevice(-1),
      currentLockDevice(-1),
      currentSlot(-1),
      source(-1),
      secondSource(0),
      dest(-1),
      cleanFeedLevel(-1),
      sdhd1Level(-1),
      sdhd2Level(-1),
      queueSlot(-1),
      queueSlot2(0),
      sdhd1Item(-1),
      sdhd2Item(-1),
      queueShown(false),
      selectedEntry(-1),
      workstation(getWorkstation()),
      desk(DeskResources::read(workstation)),
      selectedDeskReturn(desk.delec1),
      monitoringMode(monitoringOff),
      monitorOn(false),
      resetArmed(false),
      autoNext(false),
      newPackagePending(false),
      deskMonitoringReady(false) {
    introspection.events({"notify=*"})
        .commands({"myParam=[value]"})
        .setting("SPkginstance", packageInstance)
        .setting("instance", routerInstance)
        .setting("deviceinstance", nameInstance)
        .setting("CFlevel", cleanFeedLevel)
        .setting("source", source)
        .setting("dest", dest)
        .setting("CFQinstance1", queueInstance1)
        .setting("CFQinstance2", queueInstance2)
        .setting("lockinstance1", lockInstance1)
        .setting("lockinstance2", lockInstance2)
        .setting("Lawoinstance1", deskInstance1)
        .setting("Lawoinstance2", deskInstance2)
        .setting("CFQCtlIDinstance", controlInstance)
        .setting("layout", layout)
        .setting("Autonext", [this] { return kelm_string(autoNext ? 1 : 0); })
        .setting("SDHD1level", sdhd1Level)
        .setting("SDHD2level", sdhd2Level);
    // The button stays hidden until setUpAudioDesk() finds both audio-desk devices and the desk
    // numbers that monitoring needs.
    controlHide(ownPanel, monitorButton);
}

// ---------------------------------------------------------------------------------------------
// Parent commands
// ---------------------------------------------------------------------------------------------

kelm_string hubXptFeedLineKeeper::parentCallback(parentNotify* notify) {
    const kelm_string command = notify->command();
    const kelm_string value = notify->value();
    const int number = value.toInt();

    // Levels, dest and Autonext are only stored here and take effect when next used: a changed
    // CFlevel, for instance, does not re-read the package on show. Source, the stereo source, the
    // layout and the first audio-desk instance start work of their own.
    if (command == "SPkginstance") {
        storeInstance(value, packageInstance, packageDevice);
    } else if (command == "instance") {
        storeInstance(value, routerInstance, routerDevice);
    } else if (command == "deviceinstance") {
        storeInstance(value, nameInstance, nameDevice);
    } else if (command == "CFQinstance1") {
        storeInstance(value, queueInstance1, queueDevice1);
    } else if (command == "CFQinstance2") {
        storeInstance(value, queueInstance2, queueDevice2);
    } else if (command == "CFQCtlIDinstance") {
        storeInstance(value, controlInstance, controlDevice);
    } else if (command == "lockinstance1") {
        storeInstance(value, lockInstance1, lockDevice1);
    } else if (command == "lockinstance2") {
        storeInstance(value, lockInstance2, lockDevice2);
    } else if (command == "Lawoinstance1") {
        // Both audio-desk instances are looked up by the set-up, which the first one starts.
        if (value != deskInstance1) {
            deskInstance1 = value;
            timerStart(audioDeskTimer, audioDeskDelay);
        }
    } else if (command == "Lawoinstance2") {
        // This starts no set-up itself, so it has to arrive before the delay begun by
        // Lawoinstance1 runs out; the set-up then looks both instances up together.
        deskInstance2 = value;
    } else if (command == "CFlevel") {
        cleanFeedLevel = number;
    } else if (command == "SDHD1level") {
        sdhd1Level = number;
    } else if (command == "SDHD2level") {
        sdhd2Level = number;
    } else if (command == "dest") {
        dest = number;
    } else if (command == "source") {
        // The same source again is ignored. Treating it as new would drop the picked entry and the
        // queue, and would run the automatic NEXT a second time.
        if (number != source) {
            setSource(number);
        }
    } else if (command == "source_stereo") {
        if (number != secondSource) {
            secondSource = number;
            // Only stereo mode sends the new second source to the first monitor; in the other
            // modes it is kept until STEREO_MON is pressed.
            if (monitoringMode == monitoringStereo) {
                routeToDesk(secondSource, desk.package1);
            }
        }
    } else if (command == "layout") {
        setLayout(value);
    } else if (command == "Autonext") {
        autoNext = number != 0;
    }
    return kelm_string();
}

// Ends the old package before the new one is read. The order is fixed: the remove request needs
// the old queue numbers and the old queue list, and forgetQueue() wipes both. Afterwards
// sendQueueCommand() would refuse the request for want of a queue.
void hubXptFeedLineKeeper::setSource(int value) {
    source = value;
    monitorOn = false;
    resetArmed = false;
    // readPackage() clears this on the first record that arrives, so the automatic NEXT runs once
    // for each new source and not every time the same package is saved.
    newPackagePending = true;
    textPut("colour.background", "grey", ownPanel, monitorButton);
    showRemoveButton();

    // The desk's first clean-feed return leaves the old package's queue with the package.
    if (DeskResources::isConfigured(desk.delec1) && queueList.find(kelm_string(desk.delec1)) != -1) {
        requestWithDestination(CFQueueCommand::remove, desk.delec1);
    }
    forgetQueue();
    timerStart(packageTimer, packageDelay);
    // The mono choice outlives a change of source, unlike the desk monitoring switched off above,
    // so the first monitor moves straight to the new source.
    if (monitoringMode == monitoringMono) {
        routeToDesk(source, desk.package1);
    }
}

// The name fills the %1 of the path: "p1" shows layouts/p1.kelm_ui.
void hubXptFeedLineKeeper::setLayout(const kelm_string& name) {
    layout = name;
    panelShow(ownPanel, kelm_string("layouts/%1.kelm_ui").arg(name));
    // A layout that arrives after the audio desk was set up would hide the monitoring button
    // for good otherwise.
    if (deskMonitoringReady) {
        controlShow(ownPanel, monitorButton);
    }
}

// ---------------------------------------------------------------------------------------------
// Timers (each one-shot)
// ---------------------------------------------------------------------------------------------

void hubXptFeedLineKeeper::timerCallback(int id) {
    // The timer is stopped before its handler runs. Stopping it afterwards would also cancel a
    // timer of the same number that the handler had started.
    timerStop(id);
    if (id == packageTimer) {
        registerPackage();
    } else if (id == audioDeskTimer) {
        setUpAudioDesk();
    } else if (id == resetTimer) {
        armReset();
    }
}

// Puts the display back to its empty state and then asks for the package record. The registration
// precedes the poll so that the answer has somewhere to go; it comes back through
// revertiveCallback() to readPackage(). A source of 0 or a missing package device leaves the panel
// empty.
void hubXptFeedLineKeeper::registerPackage() {
    textPut("clear", ownPanel, waitingList);
    textPut("colour.background", darkBlue, ownPanel, lockLabel);
    textPut("colour.background", "white", ownPanel, cleanFeedLabel);
    textPut("text", "", ownPanel, queueTop);
    textPut("colour.background", "white", ownPanel, queueTop);
    textPut("colour.text", darkBlue, ownPanel, queueTop);
    textPut("text", "", ownPanel, cleanFeedLabel);
    if (packageDevice >= 1 && source >= 1) {
        registrations.set(*this, InfoRegistrations::package, packageDevice, source, source);
        infoPoll(packageDevice, source, source);
        selectedEntry = -1;
    } else {
        // No package: the slot of the one before serves nothing.
        registrations.release(*this, InfoRegistrations::package);
    }
}

// Runs after the delay started by Lawoinstance1, and again if that instance changes. The monitor
// slots can be worked out only once both device numbers are known, because DeskLawo_C decides
// which device they are on.
void hubXptFeedLineKeeper::setUpAudioDesk() {
    deskDevice1 = lookupDevice(deskInstance1);
    int size1 = getDatabaseSize(deskDevice1, 1);
    if (size1 > largestDeskDevice1) {
        size1 = largestDeskDevice1;
    }
    registerDesk(InfoRegistrations::desk1, deskDevice1, size1);
    deskDevice2 = lookupDevice(deskInstance2);
    registerDesk(InfoRegistrations::desk2, deskDevice2, getDatabaseSize(deskDevice2, 1));
    deskMonitor = DeskMonitorSlots::of(desk, deskDevice1, deskDevice2);
    // The remembered texts are keyed by slot without the device, so values from an earlier device
    // would be taken for those of the new one.
    deskMonitorTexts.clear();

    debug("hubXptConsoleWatch >>>>>> Workstation number is %1, Delec1= %2, Delec2=%3, Lawo A=%4 B=%5 C=%6 D=%7 "
          "ConsoleWatch1=%8 iDevLawoMon=%9",
          kelm_string(workstation), kelm_string(desk.delec1), kelm_string(desk.delec2), kelm_string(desk.lawoA),
          kelm_string(desk.lawoB), kelm_string(deskMonitor.slotC), kelm_string(deskMonitor.slotD),
          kelm_string(desk.package1), kelm_string(deskMonitor.device));

    // Monitoring needs the first monitor's destination, both copy slots and both devices. The
    // second device is required even if C is on the first, since a queue number above the split
    // has its values there.
    deskMonitoringReady = DeskResources::isConfigured(desk.package1) && DeskResources::isConfigured(desk.lawoC) &&
                          DeskResources::isConfigured(desk.lawoD) && deskDevice1 > 0 && deskDevice2 > 0;
    if (deskMonitoringReady) {
        controlShow(ownPanel, monitorButton);
    }
    textPut("statesheet", selectedSheet, ownPanel, delec1Button);
}

void hubXptFeedLineKeeper::registerDesk(InfoRegistrations::Use use, int device, int size) {
    if (device > 0) {
        registrations.set(*this, use, device, 1, size);
    } else {
        registrations.forget(use);
    }
}

// Reached when REMOVE has been held for the whole of resetHold. It only arms the button and
// changes its look; the queue is emptied by the next press, in removePressed().
void hubXptFeedLineKeeper::armReset() {
    textPut("colour.background", "red", ownPanel, removeButton);
    textPut("pixmap=/images/RESET.png", ownPanel, removeButton);
    textPut("text", "RESET", ownPanel, removeButton);
    resetArmed = true;
}

// ---------------------------------------------------------------------------------------------
// Revertives
// ---------------------------------------------------------------------------------------------

void hubXptFeedLineKeeper::revertiveCallback(revertiveNotify* notify) {
    if (notify->kind() != kelmKindInfo) {
        return;
    }
    const int device = notify->device();
    const int index = notify->index();
    const kelm_string text = notify->text();

    // The slot is compared as well as the device, because one infodriver may serve several uses.
    // The current devices are 0 while there is no queue, and the checks above 0 keep a revertive
    // from matching then.
    if (device == packageDevice && index == source) {
        readPackage(text);
    } else if (currentQueueDevice > 0 && device == currentQueueDevice && index == currentSlot) {
        showQueue(text);
    } else if (currentLockDevice > 0 && device == currentLockDevice && index == currentSlot) {
        showLock(text.toInt());
    }
    // This is separate from the chain above, since one slot can be both a queue and a desk value.
    // What the monitor slots hold is noted even with monitoring off, and before the copy below, so
    // that copyToDeskMonitor() compares with the latest text.
    if (device == deskMonitor.device && (index == deskMonitor.slotC || index == deskMonitor.slotD)) {
        deskMonitorTexts[index] = text;
    }
    // Worked out afresh for each revertive, so the copy follows the queue numbers of the current
    // package without any state to keep in step.
    const DeskValueSlots values = deskValueSlots();
    if (monitorOn && values.device > 0 && device == values.device) {
        copyDeskValue(index, values, text);
    }
}

// Takes the queue numbers from the package record and moves the panel to that queue. It runs for
// the first record after a source change and again each time the same package is saved, so it has
// to tell a changed queue from an unchanged one.
void hubXptFeedLineKeeper::readPackage(const kelm_string& text) {
    const int queueBefore = queueSlot;
    const int queue2Before = queueSlot2;
    packageText = text;
    packageList = kelm_stringlist(text, ',');
    queueSlot = packageListItem(text, cleanFeedLevel, -1);
    queueSlot2 = packageListItem(text, cleanFeedLevel);
    if (queueSlot != queueBefore || queueSlot2 != queue2Before) {
        // The package saved with other queue numbers: an entry picked, or a RESET held or
        // armed, in the queue before would act on the new one.
        forgetPick();
        timerStop(resetTimer);
        if (resetArmed) {
            resetArmed = false;
            showRemoveButton();
        }
    }
    sdhd1Item = packageListItem(text, sdhd1Level, -1);
    sdhd2Item = packageListItem(text, sdhd2Level, -1);

    cleanFeedName = queueSlot != 0 ? destinationName(nameDevice, queueSlot) : kelm_string();
    textPut("text", cleanFeedName, ownPanel, cleanFeedLabel);
    textPut("clear", ownPanel, waitingList);
    textPut("text", "", ownPanel, queueTop);
    // The queue on show so far was the old one's; the new queue's revertive refills it.
    queueList.clear();
    // With this cleared, showQueue() treats the next queue text as changed even if it equals the
    // last one, so the desk values are asked for again when monitoring is on.
    queueShown = false;

    registerQueueAndLock();

    // Placed after the queue numbers are read, since the request carries them. Without a
    // clean-feed queue the request is refused and logged, but the source is still routed to the
    // selected desk return.
    if (newPackagePending) {
        newPackagePending = false;
        if (autoNext) {
            requestWithDestination(CFQueueCommand::next, selectedDeskReturn);
            routeToDesk(source, selectedDeskReturn);
        }
    }
}

// A new package number (0 included) ends everything of the old package's queue at once: its
// numbers, the entry picked in it, a RESET being held, its registrations and what shows of it.
// Until the new package's record has been read there is no queue, so every request and RESET is
// refused as for a package without one, and nothing of the old queue is listed as the new one's.
void hubXptFeedLineKeeper::forgetQueue() {
    queueSlot = -1;
    queueSlot2 = 0;
    sdhd1Item = -1;
    sdhd2Item = -1;
    packageText = "";
    packageList.clear();
    queueList.clear();
    // The old queueText may stay as it is: while queueShown is false, showQueue() does not depend
    // on the comparison with it.
    queueShown = false;
    timerStop(resetTimer);
    registrations.release(*this, InfoRegistrations::queue);
    registrations.release(*this, InfoRegistrations::lock);
    currentQueueDevice = 0;
    currentLockDevice = 0;
    currentSlot = -1;
    forgetPick();
    cleanFeedName = "";
    textPut("text", "", ownPanel, cleanFeedLabel);
    textPut("clear", ownPanel, waitingList);
    textPut("text", "", ownPanel, queueTop);
    showLock(DestLockState::unlocked);
}

// With the entry at -1, NEXT and REMOVE send nothing, because requestWithDestination() refuses
// destinations of 0 or less. The top of the queue goes back to its unpicked colours.
void hubXptFeedLineKeeper::forgetPick() {
    selectedEntry = -1;
    selectedEntryText = "";
    textPut("colour.background", "white", ownPanel, queueTop);
    textPut("colour.text", darkBlue, ownPanel, queueTop);
}

// Queue and lock use the same slot number, each on its own pair of devices. The queue number is
// split once, and that result picks the first or second device of both pairs.
void hubXptFeedLineKeeper::registerQueueAndLock() {
    const DevicePairSlot at = splitOverDevicePair(queueSlot);
    if (!at.isValid()) {
        // The two uses are forgotten before the loop, otherwise inUse() would still count them and
        // their devices would stay registered.
        registrations.forget(InfoRegistrations::queue);
        registrations.forget(InfoRegistrations::lock);
        // A device that also holds the package or the audio desk keeps its registration.
        for (int device : {queueDevice1, queueDevice2, lockDevice1, lockDevice2}) {
            if (device > 0 && !registrations.inUse(device)) {
                infoUnregister(device);
            }
        }
        currentQueueDevice = 0;
        currentLockDevice = 0;
        currentSlot = -1;
        return;
    }
    currentQueueDevice = deviceOfPair(at, queueDevice1, queueDevice2);
    currentLockDevice = deviceOfPair(at, lockDevice1, lockDevice2);
    currentSlot = at.slot;
    // Queue and lock are handled independently, so a missing lock instance does not stop the queue
    // from being shown. Each is registered for its single slot and then polled for its present
    // value.
    if (currentQueueDevice > 0) {
        registrations.set(*this, InfoRegistrations::queue, currentQueueDevice, currentSlot, currentSlot);
        infoPoll(currentQueueDevice, currentSlot, currentSlot);
    }
    if (currentLockDevice > 0) {
        registrations.set(*this, InfoRegistrations::lock, currentLockDevice, currentSlot, currentSlot);
        infoPoll(currentLockDevice, currentSlot, currentSlot);
    }
}

// The first entry goes to Q_TOP and the waiting ones to the list box, both by name; the raw
// numbers stay in queueList, where setSource() looks for the desk's return. The parent is told of
// every revertive, even when the text is the same.
void hubXptFeedLineKeeper::showQueue(const kelm_string& text) {
    // Only a queue that changed asks the desk for its values again. Where the audio desk and the
    // queues share an infodriver, the desk's answer for the queue number is this very slot
    // again: polling on every revertive of it would go round for ever.
    const bool changed = !queueShown || text != queueText;
    queueShown = true;
    queueText = text;
    const CFQueueState queue(text);
    queueList = kelm_stringlist(text, ',');
    hostNotify("Queue=" + text);
    const int top = queue.top();
    // A top of 0 means there is no first entry, so the label is left blank and no name is looked
    // up.
    textPut("text", top != 0 ? destinationName(routerDevice, top) : kelm_string(), ownPanel, queueTop);
    textPut("clear", ownPanel, waitingList);
    for (const kelm_string& waiting : queue.waiting()) {
        textPut("add", destinationName(routerDevice, waiting.toInt()), ownPanel, waitingList);
    }
    if (monitorOn && changed) {
        pollDeskRange();
    }
}

// Locked and clean-feed locks look alike except for their letter. forgetQueue() also calls this
// with the unlocked value, to clear the old package's lock from the display.
void hubXptFeedLineKeeper::showLock(int value) {
    switch (value) {
    case DestLockState::unlocked:
        textPut("text", "", ownPanel, lockLabel);
        textPut("colour.background", darkBlue, ownPanel, lockLabel);
        textPut("colour.background", "white", ownPanel, cleanFeedLabel);
        break;
    case DestLockState::locked:
    case DestLockState::cleanFeed:
        textPut("text", DestLockState(value).letter(), ownPanel, lockLabel);
        textPut("colour.background", "red", ownPanel, lockLabel);
        textPut("colour.background", "red", ownPanel, cleanFeedLabel);
        break;
    default:
        // Fader locks and values unknown here leave the display as it is.
        break;
    }
}

// Writes the value of the first queue number to monitor slot C and that of the second to D. The
// two checks are not alternatives: if both queue numbers name the same slot, its value goes to
// both. Other slots that a range poll brings back match neither and are ignored.
void hubXptFeedLineKeeper::copyDeskValue(int slot, const DeskValueSlots& values, const kelm_string& text) {
    // Passing through a number gives one spelling for each value, so the text comparison in
    // copyToDeskMonitor() is a comparison of numbers.
    const kelm_string value(text.toInt());
    if (values.first && slot == *values.first) {
        copyToDeskMonitor(deskMonitor.slotC, value);
    }
    if (values.second && slot == *values.second) {
        copyToDeskMonitor(deskMonitor.slotD, value);
    }
}

// With "5" noted for the slot, a copy of 5 is dropped and a copy of 6 is written. A slot with
// nothing noted is always handed on to be written.
void hubXptFeedLineKeeper::copyToDeskMonitor(int slot, const kelm_string& value) {
    // A slot that already holds the value is left alone: where it is itself one of the copied
    // values, or the other monitor slot's, its revertive would otherwise copy it again, and again.
    const auto known = deskMonitorTexts.find(slot);
    if (known != deskMonitorTexts.end() && known->second == value) {
        return;
    }
    writeDeskMonitor(slot, value);
}

// Writes without comparing, which lets the start of monitoring send its zeros whatever the slots
// hold. Erasing the noted text means that a copy arriving before the revertive is written and not
// judged against an outdated value.
void hubXptFeedLineKeeper::writeDeskMonitor(int slot, const kelm_string& value) {
    // A monitor slot the desk does not name (0 or less) is none.
    if (slot <= 0) {
        return;
    }
    infoWrite(deskMonitor.device, value, slot, false);
    // What the slot holds now is known again from its revertive.
    deskMonitorTexts.erase(slot);
}

// ---------------------------------------------------------------------------------------------
// Buttons and the list
// ---------------------------------------------------------------------------------------------

void hubXptFeedLineKeeper::buttonCallback(buttonNotify* notify) {
    if (notify->panel() != ownPanel) {
        return;
    }
    const kelm_string control = notify->id();
    // The list box reports a "selection" command with the entry's text, not a press and release,
    // so it is dealt with before the buttons.
    if (control == waitingList) {
        if (notify->command() == "selection") {
            selectListEntry(notify->value());
        }
        return;
    }
    const kelm_string value = notify->value();
    // Buttons act on release. REMOVE also acts on the press, because the hold time has to be
    // measured from there.
    if (value == "released") {
        released(control);
    } else if (value == "pressed" && control == removeButton) {
        removePressed();
    }
}

void hubXptFeedLineKeeper::released(const kelm_string& control) {
    if (control == "ADD") {
        requestWithDestination(CFQueueCommand::add, dest);
    } else if (control == removeButton) {
        // Stopping the timer keeps a short press from arming RESET after the button has been let
        // go.
        timerStop(resetTimer);
        requestWithDestination(CFQueueCommand::remove, selectedEntry);
    } else if (control == "SWAP") {
        // SWAP names no destination, so it skips that check and goes straight to
        // sendQueueCommand(), which still refuses it when there is no queue.
        sendQueueCommand(CFQueueCommand::swap(queueSlot, queueSlot2));
    } else if (control == "NEXT") {
        requestWithDestination(CFQueueCommand::next, selectedEntry);
    } else if (control == "COMMS1_NEXT") {
        requestWithDestination(CFQueueCommand::next, desk.delec1);
    } else if (control == "COMMS2_NEXT") {
        requestWithDestination(CFQueueCommand::next, desk.delec2);
    } else if (control == "TONE_NEXT") {
        requestWithDestination(CFQueueCommand::next, CFQueueCommand::toneDestination);
    } else if (control == "IDENT_NEXT") {
        requestWithDestination(CFQueueCommand::next, CFQueueCommand::identDestination);
    } else if (control == monitorButton) {
        toggleDeskMonitoring();
    } else if (control == queueTop) {
        selectQueueTop();
    } else if (control == delec1Button) {
        selectDeskReturn(desk.delec1, delec1Button, delec2Button);
    } else if (control == delec2Button) {
        selectDeskReturn(desk.delec2, delec2Button, delec1Button);
    } else if (control == monoButton) {
        toggleMonitoringMode(monitoringMono);
    } else if (control == stereoButton) {
        toggleMonitoringMode(monitoringStereo);
    }
}

// Every press starts the hold timer, but only a press on an armed button empties the queue. So a
// reset takes a full hold first and then a second press.
void hubXptFeedLineKeeper::removePressed() {
    timerStart(resetTimer, resetHold);
    if (!resetArmed) {
        return;
    }
    debug("hubXptFeedLineKeeper >>>>>> CFQ RESET IS TRUE");
    // The reset empties the package's queue slot itself; without a queue there is nothing to empty.
    const DevicePairSlot at = splitOverDevicePair(queueSlot);
    const int device = deviceOfPair(at, queueDevice1, queueDevice2);
    if (device > 0) {
        infoWrite(device, "", at.slot, false);
    } else {
        debug("hubXptFeedLineKeeper >>>>>> no clean-feed queue to reset (CFQslot %1)", kelm_string(queueSlot));
    }
    // The button is disarmed whether or not there was a queue to empty, so one arming serves one
    // press.
    resetArmed = false;
    showRemoveButton();
}

// Undoes the picture, text and colour that armReset() set. It leaves resetArmed alone; the callers
// clear that themselves.
void hubXptFeedLineKeeper::showRemoveButton() {
    textPut("pixmap=/images/REMOVE.png", ownPanel, removeButton);
    textPut("text", "REMOVE", ownPanel, removeButton);
    textPut("colour.background", "grey", ownPanel, removeButton);
}

// Switching off only stops the copying; the monitor slots keep their last values. Switching on
// writes zeros and then polls, in that order, so that the desk's answers replace the zeros.
// Polling first could let a zero overwrite a fresh value.
void hubXptFeedLineKeeper::toggleDeskMonitoring() {
    if (monitorOn) {
        monitorOn = false;
        textPut("colour.background", "grey", ownPanel, monitorButton);
        return;
    }
    monitorOn = true;
    textPut("colour.background", "red", ownPanel, monitorButton);
    // The picture is routed only when SDHD1level has been set and both SD/HD items of the package
    // are 0. Items of -1, as before a record is read, do not count as 0.
    if (sdhd1Level != -1 && sdhd1Item == 0 && sdhd2Item == 0) {
        routeToDesk(source, desk.package1);
    }
    writeDeskMonitor(deskMonitor.slotC, "0");
    writeDeskMonitor(deskMonitor.slotD, "0");
    pollDeskValues();
}

// The pick is taken from the name on the label and turned back into a destination number. Only one
// pick can show at a time, so the list's selection is cleared here, and selectListEntry() resets
// the label's colours in turn.
void hubXptFeedLineKeeper::selectQueueTop() {
    textGet("text", ownPanel, queueTop, selectedEntryText);
    selectedEntry = routerIndex(routerDevice, 1, selectedEntryText);
    textPut("colour.background", darkBlue, ownPanel, queueTop);
    textPut("colour.text", "white", ownPanel, queueTop);
    textPut("selected", "none", ownPanel, waitingList);
}

void hubXptFeedLineKeeper::selectListEntry(const kelm_string& text) {
    selectedEntryText = text;
    selectedEntry = routerIndex(routerDevice, 1, text);
    textPut("colour.background", "white", ownPanel, queueTop);
    textPut("colour.text", darkBlue, ownPanel, queueTop);
}

// Only notes the choice and swaps the look of the two buttons. Nothing is routed until the next
// new package arrives with Autonext on.
void hubXptFeedLineKeeper::selectDeskReturn(int deskReturn, const char* selectedControl, const char* otherControl) {
    selectedDeskReturn = deskReturn;
    textPut("statesheet", selectedSheet, ownPanel, selectedControl);
    textPut("statesheet", deselectedSheet, ownPanel, otherControl);
}

// Each press routes to the first monitor, even the one that switches the mode off. From stereo,
// MONO_MON routes the source and lights mono in place of stereo; pressed again, it routes once
// more, goes grey, and later source changes no longer move the monitor.
void hubXptFeedLineKeeper::toggleMonitoringMode(MonitoringMode mode) {
    const bool mono = mode == monitoringMono;
    routeToDesk(mono ? source : secondSource, desk.package1);
    const char* const pressed = mono ? monoButton : stereoButton;
    const char* const other = mono ? stereoButton : monoButton;
    if (monitoringMode == mode) {
        monitoringMode = monitoringOff;
        textPut("colour.background", "grey", ownPanel, pressed);
    } else {
        monitoringMode = mode;
        textPut("colour.background", "red", ownPanel, pressed);
        textPut("colour.background", "grey", ownPanel, other);
    }
}

// ---------------------------------------------------------------------------------------------
// Queue commands, routes and audio-desk polls
// ---------------------------------------------------------------------------------------------

bool hubXptFeedLineKeeper::hasQueue() const { return splitOverDevicePair(queueSlot).isValid(); }

// Takes the function that builds the request, so add, remove and next share one check. A
// destination of 0 or less, such as no picked entry or a desk return that is not configured, ends
// here without a message.
void hubXptFeedLineKeeper::requestWithDestination(kelm_string (*build)(int, int, int), int destination) {
    if (destination <= 0) {
        return;
    }
    sendQueueCommand(build(queueSlot, queueSlot2, destination));
}

void hubXptFeedLineKeeper::sendQueueCommand(const kelm_string& command) {
    // Until a package with a clean-feed queue has arrived there is no queue to ask about: the
    // keeper would be sent the package's unset numbers.
    if (!hasQueue()) {
        debug("hubXptFeedLineKeeper >>>>>> no clean-feed queue (CFQslot %1), not sent: %2", kelm_string(queueSlot),
              command);
        return;
    }
    lastCommand = command;
    // Nothing shown is changed at this point; the outcome appears when the queue slot's revertive
    // reaches showQueue().
    CFQueueCommand::write(*this, controlDevice, command);
}

// A source of 0 or less is refused, as is a destination the desk lacks. Pressing STEREO_MON before
// a stereo source has been given therefore only logs, although the mode still switches on.
void hubXptFeedLineKeeper::routeToDesk(int routeSource, int deskDestination) {
    if (routeSource <= 0 || !DeskResources::isConfigured(deskDestination)) {
        debug("hubXptFeedLineKeeper >>>>>> no desk route of source %1 to destination %2",
              kelm_string(routeSource), kelm_string(deskDestination));
        return;
    }
    routerCrosspoint(routerDevice, routeSource, deskDestination, routeMask, false);
}

// The first queue number chooses the device for both. A first number of devicePairSplit + 5 and a
// second of devicePairSplit + 6 give slots 5 and 6 on the second device; numbers up to the split
// are used as they are on the first.
hubXptFeedLineKeeper::DeskValueSlots hubXptFeedLineKeeper::deskValueSlots() const {
    const bool second = queueSlot > devicePairSplit;
    const int offset = second ? devicePairSplit : 0;
    DeskValueSlots values;
    values.device = second ? deskDevice2 : deskDevice1;
    values.first = boundedDifference(queueSlot, offset);
    // The second queue number comes from the package as it is: one too low to take the split
    // from has no desk value.
    values.second = boundedDifference(queueSlot2, offset);
    return values;
}

// Queue numbers 10 and 12 give one poll of slots 10 to 12, and the answer for 11 is ignored by
// copyDeskValue(). Numbers 10 and 0 fall back to a single poll of slot 10.
void hubXptFeedLineKeeper::pollDeskRange() {
    // The slots from the first queue number to the second, on the audio-desk device of the
    // first. A second number of 0, or one below the first, makes no range: each number is then
    // asked for alone, as a press of MON does.
    const DeskValueSlots values = deskValueSlots();
    if (values.device > 0 && values.first && values.second && *values.first > 0 && *values.second >= *values.first) {
        infoPoll(values.device, *values.first, *values.second);
    } else {
        pollDeskValues();
    }
}

void hubXptFeedLineKeeper::pollDeskValues() {
    // The values of the package's two queue numbers, one slot each, on the audio-desk device of
    // the first.
    const DeskValueSlots values = deskValueSlots();
    if (values.device <= 0) {
        return;
    }
    if (values.first && *values.first > 0) {
        infoPoll(values.device, *values.first, *values.first);
    }
    // The package's own second number is tested for 0, its mark for no second queue; the split-off
    // slot is then checked as well, because it may be absent or too low.
    if (queueSlot2 != 0 && values.second && *values.second > 0) {
        infoPoll(values.device, *values.second, *values.second);
    }
}

// The caller chooses whose names are used: the name device for the clean feed itself, the router
// for the entries in the queue. Both are read from database 1, the one in which a picked name is
// looked up again.
kelm_string hubXptFeedLineKeeper::destinationName(int device, int index) {
    kelm_string name;
    routerName(device, 1, index, name);
    return name;
}

KELM_CLIENT_SCRIPT(hubXptFeedLineKeeper)
