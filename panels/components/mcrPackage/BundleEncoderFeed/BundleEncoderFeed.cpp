#include "BundleEncoderFeed.h"

#include "kelm_export.h"
#include "kelm_package_formats.h"

namespace {

const char* const ownPanel = "1";
const char* const lamp = "LBL_CFD";

const int registerTimer = 1;
const int registerDelay = 300;

// Where the codec of each clean-feed destination is described (not settable).
const int codecDefinitionDevice = 3;
const int codecDefinitionDatabase = 3;
const char* const noCodecDefinition = "0,0,0,0,0";
const int destinationNameDatabase = 1;

const char* const connectedColour = "green";
const char* const idleColour = "white";

// Item i of a codec definition; an item the definition lacks counts as "0".
kelm_string definitionItem(const kelm_stringlist& items, int i) { return i < items.count() ? items[i] : "0"; }

}  // namespace

BundleEncoderFeed::BundleEncoderFeed(kelm_client_callback* host, const char* path)
    : kelm_script_helper(host, path),
      packageDevice(-1),
      routerDevice(-1),
      packageSlot(-1),
      cleanFeedIndex(-1),
      codecDefinition(noCodecDefinition),
      statusDevice(0),
      statusSlot(0) {
    introspection.events({"notify=*"})
        .commands({"myParam=[value]"})
        .setting("ScePkgInstance", packageInstance)
        .setting("rtrinstance", routerInstance)
        .setting("slot", packageSlot);
    panelShow(ownPanel, "BundleEncoderFeed.kelm_ui");
}

// The lamp is a display only.
void BundleEncoderFeed::buttonCallback(buttonNotify*) {}

kelm_string BundleEncoderFeed::parentCallback(parentNotify* notify) {
    const kelm_string command = notify->command();
    const kelm_string value = notify->value();

    if (command == "ScePkgInstance") {
        const int before = packageDevice;
        if (storeInstance(value, packageInstance, packageDevice) && packageDevice != before) {
            // The lamp has let go of the package before; the slot given is read on the new
            // infodriver as a new slot would be, or the lamp would stay blank until one comes.
            packageChanged();
            timerStart(registerTimer, registerDelay);
        }
    } else if (command == "rtrinstance") {
        storeInstance(value, routerInstance, routerDevice);
    } else if (command == "slot") {
        const int before = packageSlot;
        packageSlot = value.toInt();
        if (packageSlot != before) {
            packageChanged();
        }
        timerStart(registerTimer, registerDelay);
    }
    return kelm_string();
}

void BundleEncoderFeed::timerCallback(int id) {
    timerStop(id);
    if (id != registerTimer || packageDevice < 0 || packageSlot < 0) {
        return;
    }
    infoRegister(packageDevice, packageSlot, packageSlot, false);
    infoPoll(packageDevice, packageSlot, packageSlot);
    debug("BundleEncoderFeed >>>>>> Register for Infdrv %1 Slot %2", kelm_string(packageDevice),
          kelm_string(packageSlot));
}

void BundleEncoderFeed::revertiveCallback(revertiveNotify* notify) {
    // The package slot and the codec status may be the same slot: both readings then apply.
    if (notify->kind() == kelmKindInfo && packageDevice >= 0 && notify->device() == packageDevice &&
        notify->index() == packageSlot) {
        packageRevertive(*notify);
    }
    if (isCodecStatus(*notify)) {
        codecStatusRevertive(*notify);
    }
}

void BundleEncoderFeed::packageRevertive(const revertiveNotify& revertive) {
    packageText = revertive.text();
    cleanFeedIndex = BundleTierList(packageText).cleanFeedLeg();
    debug("BundleEncoderFeed >>>>>> Lawo C/F A-leg is %1", kelm_string(cleanFeedIndex));

    // A negative item is no destination either.
    if (cleanFeedIndex > 0) {
        // A destination without a name shows none rather than the previous destination's.
        cleanFeedName = kelm_string();
        if (routerDevice >= 0) {
            routerName(routerDevice, destinationNameDatabase, cleanFeedIndex, cleanFeedName);
        }
        textPut("text", cleanFeedName, ownPanel, lamp);
        const kelm_string typeBefore = statusType;
        const int deviceBefore = statusDevice;
        const int slotBefore = statusSlot;
        readCodecDefinition();
        if (statusType != typeBefore || statusDevice != deviceBefore || statusSlot != slotBefore) {
            // Another codec: the colour the lamp had is the state of the one before, and its
            // status slot serves nothing now.
            showLamp(idleColour);
            if (deviceBefore != statusDevice) {
                letGoOfCodec(deviceBefore);
            }
        }
        watchCodecStatus();
        return;
    }

    textPut("text", "", ownPanel, lamp);
    showLamp(idleColour);
    debug("BundleEncoderFeed >>>>>> Resetting background col");
    letGoOfCodec(statusDevice);
    forgetCodec();
}

// Another package (slot or package infodriver): its clean feed and codec are read afresh, so
// nothing of the package before is shown meanwhile and its codec no longer moves the lamp.
void BundleEncoderFeed::packageChanged() {
    cleanFeedIndex = -1;
    cleanFeedName = kelm_string();
    textPut("text", "", ownPanel, lamp);
    showLamp(idleColour);
    letGoOfCodec(statusDevice);
    forgetCodec();
}

void BundleEncoderFeed::letGoOfCodec(int device) {
    if (device <= 0) {
        return;
    }
    // The package slot's own registration must survive when the codec reports on the package
    // infodriver itself.
    if (device != packageDevice) {
        infoUnregister(device);
    }
    gpiUnregister(device);
}

// A codec status slot still registered (on the package infodriver, whose registration stays)
// would otherwise go on colouring the lamp of a package that no longer has that codec.
void BundleEncoderFeed::forgetCodec() {
    codecDefinition = noCodecDefinition;
    statusType = kelm_string();
    statusDevice = 0;
    statusSlot = 0;
    connected1 = kelm_string();
    connected2 = kelm_string();
}

void BundleEncoderFeed::readCodecDefinition() {
    // A destination without a definition has no codec: it must not keep the previous
    // destination's status slot.
    codecDefinition = noCodecDefinition;
    routerName(codecDefinitionDevice, codecDefinitionDatabase, cleanFeedIndex, codecDefinition);
    const kelm_stringlist items(codecDefinition, ',');
    statusType = definitionItem(items, 0);
    statusDevice = definitionItem(items, 1).toInt();
    statusSlot = definitionItem(items, 2).toInt();
    connected1 = definitionItem(items, 3);
    connected2 = definitionItem(items, 4);
    debug("BundleEncoderFeed >>>>>> Codec Device num is %1, Status Slot is %2, Connected1 string is %3 & "
          "Connected2 string is %4, sDevType is %5",
          kelm_string(statusDevice), kelm_string(statusSlot), connected1, connected2, statusType);
}

void BundleEncoderFeed::watchCodecStatus() {
    // A definition naming no real device or slot (0, or a negative number) has nothing to watch.
    if (statusDevice <= 0 || statusSlot <= 0) {
        showLamp(idleColour);
        return;
    }
    if (statusType == "I") {
        // On the package infodriver itself the status slot is added to the package slot.
        infoRegister(statusDevice, statusSlot, statusSlot, statusDevice == packageDevice);
        infoPoll(statusDevice, statusSlot, statusSlot);
    } else if (statusType == "G") {
        gpiRegister(statusDevice, statusSlot, statusSlot, false);
        gpiPoll(statusDevice, statusSlot, statusSlot);
    }
}

bool BundleEncoderFeed::isCodecStatus(const revertiveNotify& revertive) const {
    if (statusDevice <= 0 || statusSlot <= 0 || revertive.device() != statusDevice ||
        revertive.index() != statusSlot) {
        return false;
    }
    return (statusType == "I" && revertive.kind() == kelmKindInfo) ||
           (statusType == "G" && revertive.kind() == kelmKindGpi);
}

void BundleEncoderFeed::codecStatusRevertive(const revertiveNotify& revertive) {
    status = statusType == "I" ? revertive.text() : kelm_string(revertive.value());
    debug("BundleEncoderFeed >>>>>> Codec idle/conn status is %1", status);
    showLamp(status == connected1 || status == connected2 ? connectedColour : idleColour);
}

void BundleEncoderFeed::showLamp(const char* colour) { textPut("colour.background", colour, ownPanel, lamp); }

KELM_CLIENT_SCRIPT(BundleEncoderFeed)
