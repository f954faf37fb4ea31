#include "bayXptOutKey.h"

#include "kelm_export.h"
#include "kelm_highway_manager.h"
#include "kelm_router_formats.h"

namespace {

const char* const titleControl = "title";
const char* const onAirControl = "onair";

const int onAirTimer = 6;
const int highwayTimer = 7;

// Name database 8 of the key's router: the page data of page P at P plus these entries.
const int pageDatabase = 8;
const int pageDestsEntry = 1000;
const int pageOnAirDevicesEntry = 4000;
const int pageOnAirSlotsEntry = 5000;
const int pageOnAirTypeEntry = 6000;
const int pageTxLightEntry = 8000;

kelm_string number(int value) { return kelm_string(value); }

DestinationKeyOptions keyOptions() {
    DestinationKeyOptions options("bayXptOutKey", "components/Studios/bayXptOutKey/layouts", "bayXptOutKey_CF",
                                  {"bayXptOutTally", "bayXptKey", "bayXptOutKey_Selected", "bayXptOutKey_Unselected"});
    // The tally's highway and park looks are the parent's (Tally_Changed and its siblings).
    options.registerDelay = 10;
    options.keyControls << "dest" << "tally" << "Queue_State" << titleControl << onAirControl;
    options.events << "index=*" << "destTally=*" << "destWithTally=*";
    return options;
}

}  // namespace

bayXptOutKey::bayXptOutKey(kelm_client_callback* host, const char* path)
    : DestinationKey(host, path, keyOptions()),
      pageIndex(-1),
      cfqLevel(0),
      sdhdItem(15),
      audioItem(2),
      scePkgTitleDevice(0),
      cfqSlot2(0),
      onAirDevice(-1),
      onAirSlot(-1),
      txLightDevice(-1),
      txLightGpi(-1),
      onAirState(-1),
      txLightState(-1),
      onAirStateRead(false),
      txLightStateRead(false),
      onAirFlag(-1),
      highwayAccess(false),
      remCfqLevel(-1),
      remCombinerDevice(-1),
      remScePkgDevice(-1),
      remHwyMgrDevice(-1),
      remoteDest(-1),
      remoteSource(-1) {
    showLayout();
    if (getOpsAreaSetting("MRMSOURCES") == "1") {
        highwayAccess = true;
        debug("bayXptOutKey:: >>>>>>> Workstation is configured for MR/Q7 highway access");
        timerStart(highwayTimer, 1);
    }
}

// ---------------------------------------------------------------------------------------------
// Parameters
// ---------------------------------------------------------------------------------------------

bool bayXptOutKey::keyParameter(const kelm_string& command, const kelm_string& value) {
    if (command == "pageindex") {
        // The page's data lies up to pageTxLightEntry entries after the page index.
        if (!boundedSum(value.toInt(), pageTxLightEntry)) {
            debug("bayXptOutKey:: >>>>>>> page index %1 has no page data: ignored", value);
        } else if (value.toInt() != pageIndex) {
            pageIndex = value.toInt();
            timerStart(onAirTimer, 50);
        }
        return true;
    }
    return packageParameter(command, value) || highwayParameter(command, value) || lookParameter(command, value);
}

bool bayXptOutKey::packageParameter(const kelm_string& command, const kelm_string& value) {
    if (command == "CFQinstance2") {
        if (value != cfqInstance2) {
            cfqInstance2 = value;
            textPut("instance2", value, ownPanel, queueChild);
            debug("bayXptOutKey:: >>>>>>> C/F Queue instance2 is %1", value);
        }
    } else if (command == "CFQlevel") {
        if (value.toInt() != cfqLevel) {
            cfqLevel = value.toInt();
            debug("bayXptOutKey:: >>>>>>> C/F Queue level number is %1", number(cfqLevel));
        }
    } else if (command == "SDHDlevel") {
        storeItemOfLevel(value, sdhdItem);
    } else if (command == "Audiolevel") {
        storeItemOfLevel(value, audioItem);
    } else if (command == "ScePkgTitleInstance") {
        if (storeInstance(value, scePkgTitleInstance, scePkgTitleDevice)) {
            debug("bayXptOutKey:: >>>>>>> Sce Pkg Title Device number is %1", number(scePkgTitleDevice));
        }
    } else {
        return false;
    }
    return true;
}

void bayXptOutKey::storeItemOfLevel(const kelm_string& level, int& item) {
    const std::optional<int> position = boundedDifference(level.toInt(), 1);
    if (!position) {
        debug("bayXptOutKey:: >>>>>>> level %1 is no level: ignored", level);
        return;
    }
    item = *position;
}

bool bayXptOutKey::highwayParameter(const kelm_string& command, const kelm_string& value) {
    if (command == "RemCombinerInstance") {
        remCombinerInstance = value;
        remCombinerDevice = lookupDevice(value);
    } else if (command == "RemScePkgInstance") {
        remScePkgInstance = value;
        remScePkgDevice = lookupDevice(value);
    } else if (command == "RemCFQinstance") {
        remCfqInstance = value;
    } else if (command == "RemCFQinstance2") {
        remCfqInstance2 = value;
    } else if (command == "RemHwyMgrInstance") {
        remHwyMgrInstance = value;
        remHwyMgrDevice = lookupDevice(value);
        // The highway manager usually arrives after the key was built (a grid passes it on a
        // millisecond or two later), when the lists were read from no device; read them again.
        if (highwayAccess) {
            timerStart(highwayTimer, 1);
        }
    } else if (command == "RemCFQlevel") {
        if (value.toInt() != remCfqLevel) {
            remCfqLevel = value.toInt();
        }
    } else {
        return false;
    }
    return true;
}

bool bayXptOutKey::lookParameter(const kelm_string& command, const kelm_string& value) {
    if (command == "Tally_Changed") {
        tallyLooks.changed = value;
    } else if (command == "Tally_InHwy") {
        tallyLooks.inHighway = value;
    } else if (command == "Tally_Normal") {
        tallyLooks.normal = value;
    } else if (command == "Tally_Park") {
        tallyLooks.park = value;
    } else {
        return false;
    }
    return true;
}

void bayXptOutKey::keySettings(kelm_stringlist& lines) const {
    lines << kelm_string("Tally_Changed=%1").arg(tallyLooks.changed);
    lines << kelm_string("Tally_InHwy=%1").arg(tallyLooks.inHighway);
    lines << kelm_string("Tally_Normal=%1").arg(tallyLooks.normal);
    lines << kelm_string("Tally_Park=%1").arg(tallyLooks.park);
    styleSettings(lines);
    parkSettings(lines);
    lines << kelm_string("CFQinstance=%1").arg(queueInstance);
    lines << kelm_string("CFQinstance2=%1").arg(cfqInstance2);
    lines << kelm_string("CFQlevel=%1").arg(cfqLevel);
    lines << kelm_string("SDHDlevel=%1").arg(sdhdItem);
    lines << kelm_string("Audiolevel=%1").arg(audioItem);
    lines << kelm_string("ScePkgInstance=%1").arg(sourcePackageInstance);
    lines << kelm_string("ScePkgTitleInstance=%1").arg(scePkgTitleInstance);
    lines << kelm_string("DestPkgInstance=%1").arg(destPackageInstance);
    highwaySettings(lines);
    lines << kelm_string("RemCombinerInstance=%1").arg(remCombinerInstance);
    lines << kelm_string("RemScePkgInstance=%1").arg(remScePkgInstance);
    lines << kelm_string("RemHwyMgrInstance=%1").arg(remHwyMgrInstance);
    lines << kelm_string("RemCFQinstance=%1").arg(remCfqInstance);
    lines << kelm_string("RemCFQinstance2=%1").arg(remCfqInstance2);
    lines << kelm_string("RemCFQlevel=%1").arg(remCfqLevel);
}

// ---------------------------------------------------------------------------------------------
// Timers and devices beyond the key's own
// ---------------------------------------------------------------------------------------------

void bayXptOutKey::keyTimer(int id) {
    if (id == onAirTimer) {
        setUpOnAir();
    } else if (id == highwayTimer) {
        loadHighways();
    }
}

void bayXptOutKey::keyRevertive(revertiveNotify* notify) {
    const int device = notify->device();
    const int index = notify->index();
    if (scePkgTitleDevice > 0 && device == scePkgTitleDevice && index == tally) {
        titleChanged(notify->text());
    } else if (onAirDevice > 0 && device == onAirDevice && index == onAirSlot) {
        onAirSourceChanged(notify);
    } else if (txLightDevice > 0 && device == txLightDevice && index == txLightGpi) {
        txLightState = notify->value();
        txLightStateRead = true;
        showOnAir();
    } else if (remCombinerDevice >= 0 && device == remCombinerDevice && index == remoteDest) {
        remoteSourceChanged(notify->value());
    } else if (remScePkgDevice >= 0 && device == remScePkgDevice && index == remoteSource) {
        remotePackageChanged(notify->text());
    }
}

// ---------------------------------------------------------------------------------------------
// Press and packages
// ---------------------------------------------------------------------------------------------

void bayXptOutKey::notifyQueueSlots() {
    hostNotify(kelm_string("CFQslot=%1").arg(queueSlot));
    hostNotify(kelm_string("CFQslot2=%1").arg(cfqSlot2));
}

void bayXptOutKey::pressNotified() {
    hostNotify(kelm_string("onair=%1").arg(onAirFlag));
    hostNotify(kelm_string("destType=%1").arg(destType));
}

void bayXptOutKey::sourceRouted(int source) {
    if (scePkgTitleDevice > 0) {
        infoRegister(scePkgTitleDevice, source, source, false);
        infoPoll(scePkgTitleDevice, source, source);
    }
}

void bayXptOutKey::tallyShown(int source) {
    // Park registers no title slot: the previous source's title would stay beside "[Park]".
    if (source == 0) {
        textPut("text", "", ownPanel, titleControl);
    }
    followHighway(source);
}

void bayXptOutKey::destinationGiven(const kelm_string&) {
    // The routed source's title and second queue slot, and the type read from the destination's
    // package, belonged to the old destination; the new one's come with its own revertives.
    cfqSlot2 = 0;
    destType = kelm_string();
    textPut("text", "", ownPanel, titleControl);
    // The old destination's on-air source is not the new one's, whether the grid turned the page
    // or the page map was edited under it. Without a page there is no page data to read yet.
    if (pageIndex != -1) {
        timerStart(onAirTimer, 50);
    }
}

void bayXptOutKey::sourcePackageChanged(const kelm_string& levelList) {
    queueSlot = packageListItem(levelList, cfqLevel, -1);
    cfqSlot2 = packageListItem(levelList, cfqLevel);
    textPut("CFQslot", number(queueSlot), ownPanel, queueChild);
    debug("bayXptOutKey:: >>>>>>> C/F Dest indices are %1 & %2\n", number(queueSlot), number(cfqSlot2));
    // Every key of a grid hears its own source's package, and the grid passes every key's events
    // up: only the selected key speaks, or the panel would take another destination's queue
    // slots for the selected one's and name them in its clean-feed request.
    if (countsAsSelected()) {
        notifyQueueSlots();
    }
}

void bayXptOutKey::titleChanged(const kelm_string& record) {
    kelm_string title;
    kelm_string rest;
    record.split('|', title, rest);
    textPut("text", title, ownPanel, titleControl);
}

void bayXptOutKey::destPackageChanged(const kelm_string& levelList) {
    const int cleanFeed = packageListItem(levelList, cfqLevel, -1);
    cleanFeedAllowed = cleanFeed != 0 ? 1 : 0;
    // A key pressed earlier stays registered for its package: once another key is selected, its
    // clean-feed right is not the selected destination's.
    if (countsAsSelected()) {
        hostNotify(kelm_string("CFallowed=%1").arg(cleanFeedAllowed));
    }
    const int audio = packageListItem(levelList, audioItem);
    const int sdhd1 = packageListItem(levelList, sdhdItem);
    const int sdhd2 = packageListItem(levelList, sdhdItem, 1);
    if (audio > 0) {
        destType = "O";
    } else if (sdhd1 > 0 || sdhd2 > 0) {
        destType = cleanFeed != 0 ? "V" : "H";
    } else {
        destType = kelm_string();
    }
    if (selectedIndex == destination) {
        hostNotify(kelm_string("destType=%1").arg(destType));
    }
}

// ---------------------------------------------------------------------------------------------
// On air
// ---------------------------------------------------------------------------------------------

kelm_string bayXptOutKey::pageData(int entry) {
    kelm_string text;
    if (routerDevice >= 0) {
        routerName(routerDevice, pageDatabase, entry, text);
    }
    return text;
}

void bayXptOutKey::setUpOnAir() {
    // The states read so far were the old destination's source and light. The lamp, the key's
    // lock and the panel's take lock stay as they are until the new destination's are read:
    // telling the panel off air in between would let a take reach an on-air destination
    // unlocked, the gap lasting as long as the devices take to answer.
    onAirStateRead = false;
    txLightStateRead = false;
    const kelm_stringlist page(pageData(pageIndex + pageDestsEntry), ',');
    const int position = page.find(number(destination));
    onAirDevice = packageListItem(pageData(pageIndex + pageOnAirDevicesEntry), position);
    onAirSlot = packageListItem(pageData(pageIndex + pageOnAirSlotsEntry), position);
    onAirType = pageData(pageIndex + pageOnAirTypeEntry);
    kelm_string lightDevice;
    kelm_string lightGpi;
    pageData(pageIndex + pageTxLightEntry).split('|', lightDevice, lightGpi);
    txLightDevice = lightDevice.toInt();
    txLightGpi = lightGpi.toInt();
    // A destination missing from the page has no on-air source, and a page without a TX light
    // device has no TX light: device 0 is no device, and waiting for a light that never comes
    // would keep the lamp off for good.
    if (position < 0 || onAirDevice <= 0) {
        onAirDevice = -1;
        onAirSlot = -1;
    }
    if (txLightDevice <= 0) {
        txLightDevice = -1;
        txLightGpi = -1;
    }
    if (onAirDevice != -1) {
        if (onAirType == "0" || onAirType == "2") {
            infoRegister(onAirDevice, onAirSlot, onAirSlot, false);
            infoPoll(onAirDevice, onAirSlot, onAirSlot);
        } else if (onAirType == "1") {
            gpiRegister(onAirDevice, onAirSlot, onAirSlot, false);
            gpiPoll(onAirDevice, onAirSlot, onAirSlot);
        }
    }
    if (txLightDevice != -1) {
        gpiRegister(txLightDevice, txLightGpi, txLightGpi, false);
        gpiPoll(txLightDevice, txLightGpi, txLightGpi);
    }
    debug("bayXptOutKey :: iOnAirDev=%1, iOnAirSlot=%2, sOnAirType=%3, iTXlightDev=%4, iTXlightGPI=%5",
          number(onAirDevice), number(onAirSlot), onAirType, number(txLightDevice), number(txLightGpi));
    // A destination whose on-air state nothing reads is off air, and that is known now: a lamp
    // left on would keep the key closed and the panel's take locked for good.
    if (onAirFlag == 1 && offAirKnown()) {
        showOnAir();
    }
}

bool bayXptOutKey::onAirSourceRegistered() const {
    return onAirDevice != -1 && (onAirType == "0" || onAirType == "1" || onAirType == "2");
}

bool bayXptOutKey::offAirKnown() const {
    if (!onAirSourceRegistered()) {
        return true;
    }
    if (onAirStateRead && onAirState != 1) {
        return true;
    }
    return txLightGpi != -1 && txLightStateRead && txLightState != 1;
}

void bayXptOutKey::onAirSourceChanged(revertiveNotify* notify) {
    if (onAirType == "0") {
        onAirState = kelm_stringlist(notify->text(), ',')[1].toInt();
    } else if (onAirType == "1") {
        onAirState = notify->value();
    } else if (onAirType == "2" || onAirType == "3") {
        onAirState = kelm_string(notify->text()).toInt();
    } else {
        return;
    }
    onAirStateRead = true;
    showOnAir();
}

void bayXptOutKey::showOnAir() {
    const bool onAir =
        onAirStateRead && onAirState == 1 && (txLightGpi == -1 || (txLightStateRead && txLightState == 1));
    // The source is on air and the light not read yet (or the other way round): off air is not
    // known, and the lamp waits for the other answer.
    if (!onAir && !offAirKnown()) {
        return;
    }
    if (onAir) {
        textPut("statesheet", "Q7_dest_OnAir", ownPanel, onAirControl);
        textPut("text", "ON-AIR", ownPanel, onAirControl);
        controlDisable(ownPanel, keyControl);
        onAirFlag = 1;
    } else {
        textPut("statesheet", "Q7_dest_OffAir", ownPanel, onAirControl);
        textPut("text", "", ownPanel, onAirControl);
        // A key without a destination stays closed.
        if (destination > 0) {
            controlEnable(ownPanel, keyControl);
        }
        onAirFlag = 0;
    }
    if (countsAsSelected()) {
        hostNotify(kelm_string("onair=%1").arg(onAirFlag));
    }
}

// A key whose lamp shows on air stays closed to presses until the lamp goes off.
bool bayXptOutKey::mayEnableKey() const { return onAirFlag != 1; }

// ---------------------------------------------------------------------------------------------
// Highway following
// ---------------------------------------------------------------------------------------------

void bayXptOutKey::loadHighways() {
    int count = 0;
    if (remHwyMgrDevice > 0) {
        kelm_string text;
        routerName(remHwyMgrDevice, HighwayManagerDatabase::database, HighwayManagerDatabase::countEntry, text);
        count = text.toInt();
    }
    // A count the highway manager's entries cannot hold (they sit 100 apart) is no list at all.
    if (count < 0 || count > HighwayManagerDatabase::countLimit) {
        debug("bayXptOutKey:: >>>>>>> highway count %1 is out of range; no highways\n", number(count));
        count = 0;
    }
    highwaySources.clear();
    remoteDests.clear();
    for (int k = 1; k <= count; ++k) {
        kelm_string source = "0";
        routerName(remHwyMgrDevice, HighwayManagerDatabase::database, HighwayManagerDatabase::sourceEntry(k), source);
        highwaySources << source;
    }
    for (int k = 1; k <= count; ++k) {
        kelm_string dest = "0";
        routerName(remHwyMgrDevice, HighwayManagerDatabase::database, HighwayManagerDatabase::remoteDestEntry(k),
                   dest);
        remoteDests << dest;
    }
}

bool bayXptOutKey::remoteRouterIsOwnRouter() const { return remCombinerDevice == routerDevice; }

// A remote device that was never named (-1) gets no commands; one that did not resolve (0) does.
void bayXptOutKey::followHighway(int source) {
    if (!highwayAccess || remCfqLevel == -1) {
        return;
    }
    const int position = highwaySources.find(number(source));
    if (position < 0) {
        // When the remote main router is the key's own router, unregistering it would also drop
        // the key's own destination and freeze its tally.
        if (remCombinerDevice >= 0 && !remoteRouterIsOwnRouter()) {
            routerUnregister(remCombinerDevice);
        }
        remoteDest = 0;
        remoteSource = -1;
        textPut("RemoteCFQslot", "0", ownPanel, queueChild);
        textPut("RemoteDest", "0", ownPanel, queueChild);
        debug("bayXptOutKey:: >>>>>>> Q7 Sce on iDest=%1 is NOT a highway\n", number(destination));
        return;
    }
    remoteDest = remoteDests[position].toInt();
    // On the key's own router the remote destination is added to the key's registration rather
    // than replacing it.
    if (remCombinerDevice >= 0) {
        routerRegister(remCombinerDevice, remoteDest, remoteDest, remoteRouterIsOwnRouter());
        routerPoll(remCombinerDevice, remoteDest, remoteDest);
    }
    textPut("RemoteDest", number(remoteDest), ownPanel, queueChild);
    debug("bayXptOutKey:: >>>>>>> Q7 Sce on iDest=%1 is a highway. MRM dest=%2\n", number(destination),
          number(remoteDest));
}

void bayXptOutKey::remoteSourceChanged(int source) {
    remoteSource = source;
    // A remote package infodriver that was never named (-1) is not asked; one that did not
    // resolve (0) is, as the remote router's other commands are.
    if (remScePkgDevice >= 0) {
        infoRegister(remScePkgDevice, source, source, false);
        infoPoll(remScePkgDevice, source, source);
    }
    debug("bayXptOutKey:: >>>>>>> Remote Site Sce Pkg Dev+%1 & slot to poll is %2\n", number(remScePkgDevice),
          number(source));
}

void bayXptOutKey::remotePackageChanged(const kelm_string& levelList) {
    // The remote package's second queue slot is two items on, not one as in the local package.
    int slot = packageListItem(levelList, remCfqLevel, -1);
    if (slot >= 1) {
        textPut("RemoteCFQinstance", remCfqInstance, ownPanel, queueChild);
    } else {
        slot = packageListItem(levelList, remCfqLevel, 1);
        textPut("RemoteCFQinstance", remCfqInstance2, ownPanel, queueChild);
    }
    textPut("RemoteCFQslot", number(slot), ownPanel, queueChild);
    debug("bayXptOutKey:: >>>>>>> Remote Site C/F DestR index=%1", number(slot));
}

KELM_CLIENT_SCRIPT(bayXptOutKey)
