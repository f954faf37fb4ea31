#include "hubXptPictureWatch.h"

#include "kelm_export.h"
#include "kelm_monitoring_position.h"

namespace {

const char* const ownPanel = "1";
const char* const monButton = "mon";
const char* const tallyLabel = "tally1";
const int initialiseTimer = 1;
const int initialiseDelayMs = 50;

// The mask text that stands for "no mask".
const char* const noMask = "null";

}  // namespace

hubXptPictureWatch::hubXptPictureWatch(kelm_client_callback* host, const char* path)
    : kelm_script_helper(host, path),
      mask(noMask),
      routerDevice(0),
      qtrDevice(0),
      videoDest(0),
      qtrSlot(0),
      qtrSource(0),
      source(0),
      panelRemoved(false),
      pressActedOn(false),
      initialiseDue(false) {
    introspection.events({"notify=*"})
        .setting("QTRinstance", qtrInstance)
        .setting("destVparam", destVparam)
        .setting("destQTRparam", destQTRparam)
        .setting("SceQTR1param", sceQTR1param)
        .setting("layout", layoutName)
        .setting("label", label)
        .setting("source", source)
        .setting("mask", mask);
}

// ---------------------------------------------------------------------------------------------
// Parameters
// ---------------------------------------------------------------------------------------------

kelm_string hubXptPictureWatch::parentCallback(parentNotify* notify) {
    const kelm_string command = notify->command();
    const kelm_string value = notify->value();

    if (command == "instance") {
        storeInstance(value, instance, routerDevice);
    } else if (command == "QTRinstance") {
        storeInstance(value, qtrInstance, qtrDevice);
    } else if (command == "destVparam") {
        destVparam = value;
        initialiseDue = true;
        timerStart(initialiseTimer, initialiseDelayMs);
    } else if (command == "destQTRparam") {
        destQTRparam = value;
    } else if (command == "SceQTR1param") {
        sceQTR1param = value;
    } else if (command == "layout") {
        if (applyLayout(ownPanel, layoutName, *this, notify)) {
            panelRemoved = false;
            // The label belongs on whichever layout is shown, also when it came first.
            if (!label.isEmpty()) {
                textPut("text", label, ownPanel, monButton);
            }
        }
    } else if (command == "source") {
        source = value.toInt();
    } else if (command == "label") {
        label = value;
        textPut("text", label, ownPanel, monButton);
    } else if (command == "mask") {
        mask = value;
    }
    return kelm_string();
}

// ---------------------------------------------------------------------------------------------
// Initialisation
// ---------------------------------------------------------------------------------------------

void hubXptPictureWatch::timerCallback(int id) {
    timerStop(id);
    if (id == initialiseTimer) {
        initialise();
    }
}

// Only entries other than those the destinations held were read for make a press wait: the same
// entries sent again are read again, but the destinations held are theirs already.
bool hubXptPictureWatch::destinationsBeingRead() const {
    return initialiseDue &&
           (destVparam != readDestVparam || destQTRparam != readDestQTRparam || sceQTR1param != readSceQTR1param);
}

void hubXptPictureWatch::initialise() {
    initialiseDue = false;
    readDestVparam = destVparam;
    readDestQTRparam = destQTRparam;
    readSceQTR1param = sceQTR1param;
    const kelm_stringlist position = monitoringPosition(getWorkstation());
    videoDest = position.getNamedParam(destVparam).toInt();
    qtrSlot = position.getNamedParam(destQTRparam).toInt();
    qtrSource = position.getNamedParam(sceQTR1param).toInt();
    debug("hubXptPictureWatch  Rtrinstance=%1, QTRinstance=%2 destVparam=%3, destQTRparam=%4 SceQTR1param=%5 ",
          instance, qtrInstance, destVparam, destQTRparam, sceQTR1param);
    debug("hubXptPictureWatch  iDevRtr=%1, iDevQTR=%2, iDestSDHD=%3, iSceQTR=%4, iDestQTR=%5",
          kelm_string(routerDevice), kelm_string(qtrDevice), kelm_string(videoDest), kelm_string(qtrSource),
          kelm_string(qtrSlot));

    if (routerDevice != 0 && videoDest != 0) {
        routerRegister(routerDevice, videoDest, videoDest, false);
        routerPoll(routerDevice, videoDest, videoDest);
        // A selector that an earlier pass found unconfigured comes back once it is configured;
        // otherwise a panel whose parameters arrive in another order stays away for good.
        if (panelRemoved && !layoutName.isEmpty()) {
            panelShow(ownPanel, kelm_string("layouts/%1.kelm_ui").arg(layoutName));
        }
        panelRemoved = false;
    } else {
        panelRemove(ownPanel);
        panelRemoved = true;
    }

    if (qtrDevice != 0 && qtrSlot != 0) {
        // Only registered and polled: the second monitor's slot is written, never shown.
        infoRegister(qtrDevice, qtrSlot, qtrSlot, false);
        infoPoll(qtrDevice, qtrSlot, qtrSlot);
    }
}

// ---------------------------------------------------------------------------------------------
// Operator and devices
// ---------------------------------------------------------------------------------------------

void hubXptPictureWatch::buttonCallback(buttonNotify* notify) {
    if (notify->panel() != ownPanel || notify->id() != monButton) {
        return;
    }
    if (notify->value() == "released" && pressActedOn) {
        pressActedOn = false;
        return;
    }
    pressActedOn = notify->value() == "pressed";
    monPressed();
}

void hubXptPictureWatch::monPressed() {
    // The destinations held are those of the entries named before: routing to them now would
    // switch a monitor this desk no longer names.
    if (destinationsBeingRead()) {
        debug("hubXptPictureWatch  mon refused: waits for the monitor destination '%1' to be read, nothing routed",
              destVparam);
        return;
    }
    if (routerDevice != 0 && videoDest != 0) {
        routerCrosspoint(routerDevice, source, videoDest, mask == noMask ? kelm_string() : mask, false);
    }
    if (qtrDevice != 0 && qtrSlot != 0) {
        infoWrite(qtrDevice, kelm_string(qtrSource), qtrSlot, false);
    }
}

void hubXptPictureWatch::revertiveCallback(revertiveNotify* notify) {
    if (notify->kind() == kelmKindRouter && routerDevice != 0 && notify->device() == routerDevice &&
        notify->index() == videoDest) {
        textPut("text", notify->text(), ownPanel, tallyLabel);
    }
}

KELM_CLIENT_SCRIPT(hubXptPictureWatch)
