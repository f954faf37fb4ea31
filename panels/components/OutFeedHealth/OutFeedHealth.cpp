#include "OutFeedHealth.h"

#include "kelm_export.h"
#include "kelm_router_formats.h"

namespace {

const char* const ownPanel = "1";
const char* const lamp = "Queue_State";

const int localQueueTimer = 1;
const int remoteQueueTimer = 2;

const char* const waitingColour = "#737373";

struct StatusLook {
    const char* colour;
    const char* event;
};
const StatusLook noQueueLook{waitingColour, "CFStatus=NoCF"};
const StatusLook topLook{"green", "CFStatus=Top"};
const StatusLook inQueueLook{"yellow", "CFStatus=InQ"};
const StatusLook notInQueueLook{"grey", "CFStatus=NotInQ"};

}  // namespace

OutFeedHealth::OutFeedHealth(kelm_client_callback* host, const char* path)
    : kelm_script_helper(host, path),
      queueDevice1(-1),
      queueDevice2(-1),
      remoteDevice(-1),
      currentDevice(-1),
      queueSlot(-1),
      dest(-1),
      remoteQueueSlot(-1),
      remoteDest(-1) {
    introspection.events({"notify=*"})
        .commands({"myParam=[value]"})
        .setting("instance", instance)
        .setting("instance2", instance2)
        .setting("CFQslot", queueSlot)
        .setting("Dest", dest)
        .setting("RemoteCFQinstance", remoteInstance)
        .setting("RemoteCFQslot", remoteQueueSlot)
        .setting("RemoteDest", remoteDest);
    panelShow(ownPanel, "OutFeedHealth.kelm_ui");
}

void OutFeedHealth::buttonCallback(buttonNotify*) {}

kelm_string OutFeedHealth::parentCallback(parentNotify* notify) {
    const kelm_string command = notify->command();
    const kelm_string value = notify->value();
    const int number = value.toInt();

    if (command == "instance") {
        if (storeInstance(value, instance, queueDevice1)) {
            timerStart(localQueueTimer, 10);
        }
    } else if (command == "instance2") {
        storeInstance(value, instance2, queueDevice2);
    } else if (command == "CFQslot") {
        if (number != queueSlot) {
            queueSlot = number;
            showColour(waitingColour);
            debug("OutFeedHealth:: >>>> iCFQslot is %1", kelm_string(queueSlot));
            timerStart(localQueueTimer, 50);
        }
    } else if (command == "Dest") {
        if (number != dest) {
            dest = number;
            // The queue number belongs to the old destination; the one the parent sends next
            // always counts as new and is registered again.
            queueSlot = 0;
            showColour(waitingColour);
            debug("OutFeedHealth:: >>>> iDest is %1", kelm_string(dest));
        }
    } else if (command == "RemoteCFQinstance") {
        storeInstance(value, remoteInstance, remoteDevice);
    } else if (command == "RemoteCFQslot") {
        if (number != remoteQueueSlot) {
            remoteQueueSlot = number;
            timerStart(remoteQueueTimer, 100);
        }
    } else if (command == "RemoteDest") {
        remoteDest = number;
    } else if (command == "rePollQ") {
        rePoll();
    }
    return kelm_string();
}

void OutFeedHealth::timerCallback(int id) {
    timerStop(id);
    if (id == localQueueTimer) {
        registerLocalQueue();
    } else if (id == remoteQueueTimer) {
        registerRemoteQueue();
    }
}

void OutFeedHealth::registerLocalQueue() {
    // The lamp reads queue numbers above 8192 from the second device too.
    const DevicePairSlot at = splitOverDevicePair(queueSlot, DevicePairRange::openEnded);
    const int device = at.device == DevicePairSlot::first ? queueDevice1 : queueDevice2;
    // An instance that did not resolve (device 0) or was never given (-1) is no queue: the lamp
    // says so instead of waiting forever on a device that does not exist.
    if (queueDevice1 == -1 || !at.isValid() || device <= 0) {
        showColour(noQueueLook.colour);
        hostNotify(noQueueLook.event);
        return;
    }
    currentDevice = device;
    // A remote queue on the same device keeps its registration beside this one.
    infoRegister(device, at.slot, at.slot, device == remoteDevice && remoteQueueSlot > 0);
    infoPoll(device, at.slot, at.slot);
}

void OutFeedHealth::registerRemoteQueue() {
    // On the local queue's device the remote slot is added to the local registration, and
    // dropping the remote queue must not drop the local one.
    if (remoteDevice <= 0 || remoteQueueSlot <= 0) {
        if (remoteDevice != currentDevice) {
            infoUnregister(remoteDevice);
        }
    } else {
        infoRegister(remoteDevice, remoteQueueSlot, remoteQueueSlot, remoteDevice == currentDevice);
        infoPoll(remoteDevice, remoteQueueSlot, remoteQueueSlot);
    }
    debug("OutFeedHealth:: >>>> REMOTE INIT() iDevCFQR=%1, iCFQslotR=%2", kelm_string(remoteDevice),
          kelm_string(remoteQueueSlot));
}

void OutFeedHealth::rePoll() {
    // The slot of the queue number held now, also while its registration waits for the timer.
    // Without a queue number or a known device of the pair there is no slot to ask for.
    const DevicePairSlot at = splitOverDevicePair(queueSlot, DevicePairRange::openEnded);
    const int device = at.device == DevicePairSlot::first ? queueDevice1 : queueDevice2;
    if (at.isValid() && device > 0) {
        infoPoll(device, at.slot, at.slot);
    }
}

bool OutFeedHealth::isLocalQueue(const revertiveNotify& revertive) const {
    if (currentDevice <= 0 || revertive.device() != currentDevice) {
        return false;
    }
    const DevicePairSlot at = splitOverDevicePair(queueSlot, DevicePairRange::openEnded);
    const int device = at.device == DevicePairSlot::first ? queueDevice1 : queueDevice2;
    return at.isValid() && device == currentDevice && revertive.index() == at.slot;
}

void OutFeedHealth::revertiveCallback(revertiveNotify* notify) {
    if (notify->kind() != kelmKindInfo) {
        return;
    }
    if (isLocalQueue(*notify)) {
        localText = notify->text();
    } else if (remoteDevice > 0 && notify->device() == remoteDevice && notify->index() == remoteQueueSlot) {
        remoteText = notify->text();
    } else {
        return;
    }
    evaluate();
}

void OutFeedHealth::evaluate() {
    const CFQueueState local(localText);
    const int top = local.top();
    const int position = local.positionOf(dest);
    const bool remoteQueue = remoteQueueSlot >= 1;
    const int remoteTop = remoteQueue ? CFQueueState(remoteText).top() : position;

    debug("OutFeedHealth:: >>>> iCFQslot=%1, iTop=%2, iInQ=%3, iCFQSlotR=%4, iTopR=%5 ", kelm_string(queueSlot),
          kelm_string(top), kelm_string(position), kelm_string(remoteQueueSlot), kelm_string(remoteTop));

    hostNotify(kelm_string("Queue=%1").arg(localText));
    if (remoteQueue) {
        hostNotify(kelm_string("RemoteQueue=%1").arg(remoteText));
    }

    const bool onTop = dest > 0 && dest == top && (!remoteQueue || remoteTop == remoteDest);
    const StatusLook& look = onTop ? topLook : position != -1 ? inQueueLook : notInQueueLook;
    showColour(look.colour);
    hostNotify(look.event);
}

void OutFeedHealth::showColour(const char* colour) { textPut("colour.background", colour, ownPanel, lamp); }

KELM_CLIENT_SCRIPT(OutFeedHealth)
