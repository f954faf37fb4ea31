#include "bayXptOutKey.h"

#include "kelm_export.h"
#include "kelm_highway_manager.h"
#include "kelm_router_formats.h"

namespace {

const char* const ownPanel = "1";
const char* const keyControl = "dest";
const char* const tallyControl = "tally";
const char* const queueChild = "Queue_State";
const char* const titleControl = "title";
const char* const onAirControl = "onair";

const int restyleTimer = 1;
const int subComponentTimer = 4;
const int registerTimer = 5;
const int onAirTimer = 6;
const int highwayTimer = 7;

const char* const layoutsFolder = "components/Studios/bayXptOutKey/layouts";
const char* const settingsSeparator = "---------------------------";
const char* const noInstanceName = "instance|not|set";

const int neverSelected = -2;

// Name database 8 of the key's router: the page data of page P at P plus these entries.
const int pageDatabase = 8;
const int pageDestsEntry = 1000;
const int pageOnAirDevicesEntry = 4000;
const int pageOnAirSlotsEntry = 5000;
const int pageOnAirTypeEntry = 6000;
const int pageTxLightEntry = 8000;

const char* const eventList[] = {"index=*", "destTally=*", "destWithTally=*"};
const char* const commandList[] = {"buttonIndex=[value]", "selectedIndex=[value]", "pressed=pressed"};
const char* const keyControls[] = {keyControl, tallyControl, queueChild, titleControl, onAirControl};

template <size_t N>
kelm_string joined(const char* const (&lines)[N]) {
    kelm_stringlist list;
    for (const char* line : lines) {
        list << line;
    }
    return list.toString('\n');
}

kelm_string number(int value) { return kelm_string(value); }

}  // namespace

bayXptOutKey::bayXptOutKey(kelm_client_callback* host, const char* path)
    : kelm_script_helper(host, path),
      layout("bayXptOutKey_CF"),
      routerDevice(-1),
      destIndex(-1),
      selectedIndex(neverSelected),
      tallySource(-1),
      infodriverMode(false),
      destRegistered(false),
      tallyStyle("bayXptOutTally"),
      destButtonStyle("bayXptKey"),
      destSelectedState("bayXptOutKey_Selected"),
      destUnselectedState("bayXptOutKey_Unselected"),
      parkSource(0),
      parkSource2(0),
      hwyMgrDevice(-1),
      changedDevice(-1),
      highwayFlag(0),
      changedFlag(0),
      pageIndex(-1),
      cfqLevel(0),
      sdhdItem(15),
      audioItem(2),
      scePkgDevice(0),
      scePkgTitleDevice(0),
      destPkgDevice(0),
      cfqSlot(0),
      cfqSlot2(0),
      cfAllowed(0),
      onAirDevice(-1),
      onAirSlot(-1),
      txLightDevice(-1),
      txLightGpi(-1),
      onAirState(-1),
      txLightState(-1),
      onAirFlag(-1),
      highwayAccess(false),
      remCfqLevel(-1),
      remCombinerDevice(-1),
      remScePkgDevice(-1),
      remHwyMgrDevice(-1),
      remoteDest(-1),
      remoteSource(-1) {
    panelDestroy(ownPanel);
    panelShow(ownPanel, kelm_string("layouts/%1.kelm_ui").arg(layout));
    if (getOpsAreaSetting("MRMSOURCES") == "1") {
        highwayAccess = true;
        debug("bayXptOutKey:: >>>>>>> Workstation is configured for MR/Q7 highway access");
        timerStart(highwayTimer, 1);
    }
}

// ---------------------------------------------------------------------------------------------
// Parameters
// ---------------------------------------------------------------------------------------------

kelm_string bayXptOutKey::parentCallback(parentNotify* notify) {
    const kelm_string command = notify->command();
    const kelm_string value = notify->value();

    if (command == "return") {
        return answerReturn(value);
    }
    if (command == "_events") {
        return joined(eventList);
    }
    if (command == "_commands") {
        return joined(commandList);
    }
    if (command == "layout") {
        if (value != layout && applyLayout(ownPanel, layout, *this, notify)) {
            timerStart(restyleTimer, 1);
        }
        return kelm_string();
    }
    if (command.lower() == "subcomponent") {
        // Only parameters for the key's own panel are kept.
        if (notify->sub(0) == 1) {
            addComponentParams(*this, notify, subParams);
            timerStart(subComponentTimer, 1);
        }
        return kelm_string();
    }
    if (!ownParameter(command, value) && !packageParameter(command, value) && !highwayParameter(command, value)) {
        styleParameter(command, value);
    }
    return kelm_string();
}

bool bayXptOutKey::ownParameter(const kelm_string& command, const kelm_string& value) {
    if (command == "instance") {
        if (value != instance) {
            setInstance(value);
        }
    } else if (command == "HwyMgrinstance") {
        if (value != hwyMgrInstance) {
            hwyMgrInstance = value;
            hwyMgrDevice = lookupDevice(value);
        }
    } else if (command == "Changedinstance") {
        if (value != changedInstance) {
            changedInstance = value;
            changedDevice = lookupDevice(value);
        }
    } else if (command == "ParkSource") {
        parkSource = value.toInt();
    } else if (command == "ParkSource2") {
        parkSource2 = value.toInt();
    } else if (command == "pageindex") {
        if (value.toInt() != pageIndex) {
            pageIndex = value.toInt();
            timerStart(onAirTimer, 50);
        }
    } else if (command == "deviceMode") {
        const bool infodriver = value.lower() == "infodriver";
        destRegistered = destRegistered && infodriver == infodriverMode;
        infodriverMode = infodriver;
        timerStart(registerTimer, 10);
    } else if (command == "buttonIndex") {
        if (value.toInt() != destIndex) {
            setDestination(value);
        }
    } else if (command == "selectedIndex") {
        setSelectedIndex(value.toInt());
    } else {
        return false;
    }
    return true;
}

bool bayXptOutKey::packageParameter(const kelm_string& command, const kelm_string& value) {
    if (command == "CFQinstance") {
        if (value != cfqInstance) {
            cfqInstance = value;
            textPut("instance", value, ownPanel, queueChild);
            debug("bayXptOutKey:: >>>>>>> C/F Queue instance is %1", value);
        }
    } else if (command == "CFQinstance2") {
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
        sdhdItem = value.toInt() - 1;
    } else if (command == "Audiolevel") {
        audioItem = value.toInt() - 1;
    } else if (command == "ScePkgInstance") {
        if (value != scePkgInstance) {
            scePkgInstance = value;
            scePkgDevice = lookupDevice(value);
            debug("bayXptOutKey:: >>>>>>> Sce Pkg Device number is %1", number(scePkgDevice));
        }
    } else if (command == "ScePkgTitleInstance") {
        if (value != scePkgTitleInstance) {
            scePkgTitleInstance = value;
            scePkgTitleDevice = lookupDevice(value);
            debug("bayXptOutKey:: >>>>>>> Sce Pkg Title Device number is %1", number(scePkgTitleDevice));
        }
    } else if (command == "DestPkgInstance") {
        if (value != destPkgInstance) {
            destPkgInstance = value;
            destPkgDevice = lookupDevice(value);
            debug("bayXptOutKey:: >>>>>>> Dest Pkg Device number is %1", number(destPkgDevice));
        }
    } else {
        return false;
    }
    return true;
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

bool bayXptOutKey::styleParameter(const kelm_string& command, const kelm_string& value) {
    if (command == "tallyStyle") {
        tallyStyle = value;
        timerStart(restyleTimer, 1);
    } else if (command == "Tally_Changed") {
        tallyChangedState = value;
    } else if (command == "Tally_InHwy") {
        tallyInHwyState = value;
    } else if (command == "Tally_Normal") {
        tallyNormalState = value;
    } else if (command == "Tally_Park") {
        tallyParkState = value;
    } else if (command == "destButtonStyle") {
        destButtonStyle = value;
    } else if (command == "destUnselectedState") {
        destUnselectedState = value;
    } else if (command == "destSelectedState") {
        destSelectedState = value;
    } else {
        return false;
    }
    return true;
}

void bayXptOutKey::setInstance(const kelm_string& value) {
    if (routerDevice > 0) {
        routerUnregister(routerDevice);
    }
    destRegistered = false;
    instance = value;
    routerDevice = lookupDevice(instance);
    debug("bayXptOutKey:: >>>>>>> instance=%1 device=%2\n", instance, number(routerDevice));
    // The old router's registration is gone: a key that keeps its destination (a grid sends the
    // same page again after a new instance) registers again, or its tally would stay frozen.
    if (destIndex > 0) {
        timerStart(registerTimer, 10);
    }
}

void bayXptOutKey::setDestination(const kelm_string& value) {
    if (routerDevice > 0) {
        routerUnregister(routerDevice);
    }
    destRegistered = false;
    destIndex = value.toInt();
    debug("bayXptOutKey:: >>>>>>> iDest is %1\n", number(destIndex));
    if (destIndex > 0) {
        for (const char* control : keyControls) {
            // A key whose lamp shows on air stays closed to presses until the lamp goes off.
            if (control != keyControl || onAirFlag != 1) {
                controlEnable(ownPanel, control);
            }
        }
        timerStart(registerTimer, 10);
        const bool selected = selectedIndex == destIndex || selectedIndex == neverSelected;
        textPut("statesheet", selected ? destSelectedState : destUnselectedState, ownPanel, keyControl);
    } else {
        textPut("text", "", ownPanel, keyControl);
        textPut("text", "", ownPanel, tallyControl);
        textPut("index", "0", ownPanel, queueChild);
        for (const char* control : keyControls) {
            controlDisable(ownPanel, control);
        }
    }
    textPut("Dest", value, ownPanel, queueChild);
}

void bayXptOutKey::setSelectedIndex(int value) {
    selectedIndex = value;
    const bool selected = selectedIndex == destIndex && selectedIndex > 0;
    textPut("statesheet", selected ? destSelectedState : destUnselectedState, ownPanel, keyControl);
}

kelm_string bayXptOutKey::answerReturn(const kelm_string& query) const {
    if (query == "all") {
        return settings().toString('\n');
    }
    if (query == "_events") {
        return kelm_string("%1=%2").arg(query).arg(joined(eventList));
    }
    if (query == "_commands") {
        return kelm_string("%1=%2").arg(query).arg(joined(commandList));
    }
    return kelm_string();
}

kelm_stringlist bayXptOutKey::settings() const {
    kelm_stringlist lines = layoutChoices(layout, layoutsFolder);
    lines << kelm_string("buttonIndex=%1").arg(destIndex);
    lines << kelm_string("tallyStyle=%1").arg(tallyStyle);
    lines << kelm_string("Tally_Changed=%1").arg(tallyChangedState);
    lines << kelm_string("Tally_InHwy=%1").arg(tallyInHwyState);
    lines << kelm_string("Tally_Normal=%1").arg(tallyNormalState);
    lines << kelm_string("Tally_Park=%1").arg(tallyParkState);
    lines << kelm_string("destButtonStyle=%1").arg(destButtonStyle);
    lines << kelm_string("destUnselectedState=%1").arg(destUnselectedState);
    lines << kelm_string("destSelectedState=%1").arg(destSelectedState);
    lines << kelm_string("ParkSource=%1").arg(parkSource);
    lines << kelm_string("ParkSource2=%1").arg(parkSource2);
    lines << kelm_string("CFQinstance=%1").arg(cfqInstance);
    lines << kelm_string("CFQinstance2=%1").arg(cfqInstance2);
    lines << kelm_string("CFQlevel=%1").arg(cfqLevel);
    lines << kelm_string("SDHDlevel=%1").arg(sdhdItem);
    lines << kelm_string("Audiolevel=%1").arg(audioItem);
    lines << kelm_string("ScePkgInstance=%1").arg(scePkgInstance);
    lines << kelm_string("ScePkgTitleInstance=%1").arg(scePkgTitleInstance);
    lines << kelm_string("DestPkgInstance=%1").arg(destPkgInstance);
    lines << kelm_string("HwyMgrinstance=%1").arg(hwyMgrInstance);
    lines << kelm_string("Changedinstance=%1").arg(changedInstance);
    lines << kelm_string("RemCombinerInstance=%1").arg(remCombinerInstance);
    lines << kelm_string("RemScePkgInstance=%1").arg(remScePkgInstance);
    lines << kelm_string("RemHwyMgrInstance=%1").arg(remHwyMgrInstance);
    lines << kelm_string("RemCFQinstance=%1").arg(remCfqInstance);
    lines << kelm_string("RemCFQinstance2=%1").arg(remCfqInstance2);
    lines << kelm_string("RemCFQlevel=%1").arg(remCfqLevel);
    if (infodriverMode) {
        lines << "deviceMode=Infodriver";
    }
    lines << settingsSeparator;
    lines << returnComponentParams("subComponent", subParams);
    return lines;
}

// ---------------------------------------------------------------------------------------------
// Timers
// ---------------------------------------------------------------------------------------------

void bayXptOutKey::timerCallback(int id) {
    timerStop(id);
    switch (id) {
    case restyleTimer:
        restyle();
        setComponentParam(subParams, "0", "0", *this);
        break;
    case subComponentTimer:
        setComponentParam(subParams, "0", "0", *this);
        break;
    case registerTimer:
        registerDestination();
        break;
    case onAirTimer:
        setUpOnAir();
        break;
    case highwayTimer:
        loadHighways();
        break;
    default:
        break;
    }
}

void bayXptOutKey::registerDestination() {
    // A key without a destination (buttonIndex 0, or a deviceMode before any buttonIndex) keeps
    // its empty, disabled look and registers nothing.
    if (destIndex <= 0) {
        return;
    }
    if (routerDevice > 0) {
        routerName(routerDevice, 1, destIndex, destName);
    } else {
        destName = noInstanceName;
    }
    textPut("text", padLabel(destName), ownPanel, keyControl);
    textPut("text", "---", ownPanel, tallyControl);
    textPut("statesheet", destUnselectedState, ownPanel, keyControl);
    tallySource = -1;
    if (routerDevice >= 0) {
        if (infodriverMode) {
            infoRegister(routerDevice, destIndex, destIndex, false);
            infoPoll(routerDevice, destIndex, destIndex);
        } else {
            routerRegister(routerDevice, destIndex, destIndex, false);
            routerPoll(routerDevice, destIndex, destIndex);
        }
        destRegistered = true;
    }
    if (hwyMgrDevice > 0 && changedDevice > 0) {
        infoRegister(hwyMgrDevice, destIndex, destIndex, false);
        infoPoll(hwyMgrDevice, destIndex, destIndex);
        infoRegister(changedDevice, destIndex, destIndex, false);
        infoPoll(changedDevice, destIndex, destIndex);
    }
}

void bayXptOutKey::restyle() {
    textPut("stylesheet", destButtonStyle, ownPanel, keyControl);
    textPut("stylesheet", tallyStyle, ownPanel, tallyControl);
    const bool selected = destIndex != -1 && selectedIndex != -1 && destIndex == selectedIndex;
    textPut("statesheet", selected ? destSelectedState : destUnselectedState, ownPanel, keyControl);
}

kelm_string bayXptOutKey::pageData(int entry) {
    kelm_string text;
    if (routerDevice >= 0) {
        routerName(routerDevice, pageDatabase, entry, text);
    }
    return text;
}

void bayXptOutKey::setUpOnAir() {
    const kelm_stringlist page(pageData(pageIndex + pageDestsEntry), ',');
    const int position = page.find(number(destIndex));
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
}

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

// ---------------------------------------------------------------------------------------------
// Operator
// ---------------------------------------------------------------------------------------------

void bayXptOutKey::buttonCallback(buttonNotify* notify) {
    if (notify->panel() != ownPanel) {
        return;
    }
    const kelm_string control = notify->id();
    if (control == keyControl) {
        if (notify->value() == "pressed") {
            destPressed();
        }
    } else if (control == queueChild) {
        if (countsAsSelected()) {
            hostNotify(kelm_string("%1=%2").arg(notify->command()).arg(notify->value()));
        }
    }
}

void bayXptOutKey::destPressed() {
    selectedIndex = destIndex;
    textPut("statesheet", destSelectedState, ownPanel, keyControl);
    notifyDestAndTally();
    debug("bayXptOutKey::destPressed: [%1/%2] hostNotify monFollowTally=%3\n", number(destIndex),
          number(selectedIndex), number(tallySource));
    hostNotify(kelm_string("monFollowTally=%1").arg(tallySource));
    // Only what is registered: a new instance or destination is registered, and polled, when
    // its timer fires.
    if (destRegistered && infodriverMode) {
        infoPoll(routerDevice, destIndex, destIndex);
    } else if (destRegistered) {
        routerPoll(routerDevice, destIndex, destIndex);
    }
    hostNotify(kelm_string("CFQslot=%1").arg(cfqSlot));
    hostNotify(kelm_string("CFQslot2=%1").arg(cfqSlot2));
    textPut("rePollQ", number(cfqSlot), ownPanel, queueChild);
    if (destPkgDevice > 0 && destIndex > 0) {
        infoRegister(destPkgDevice, destIndex, destIndex, false);
        infoPoll(destPkgDevice, destIndex, destIndex);
    }
    hostNotify(kelm_string("CFallowed=%1").arg(cfAllowed));
    hostNotify(kelm_string("onair=%1").arg(onAirFlag));
    hostNotify(kelm_string("destType=%1").arg(destType));
}

void bayXptOutKey::notifyDestAndTally() {
    hostNotify(kelm_string("index=%1").arg(destIndex));
    hostNotify(kelm_string("destTally=%1").arg(tallySource));
    hostNotify(kelm_string("destWithTally=dest=%1,destTally=%2").arg(destIndex).arg(tallySource));
}

// ---------------------------------------------------------------------------------------------
// Devices
// ---------------------------------------------------------------------------------------------

void bayXptOutKey::revertiveCallback(revertiveNotify* notify) {
    const int device = notify->device();
    const int index = notify->index();
    // The first match decides: one device may serve more than one role. A role whose device is
    // not known (-1, or 0 for the package devices) matches nothing.
    if (routerDevice >= 0 && device == routerDevice && index == destIndex) {
        if (!infodriverMode) {
            tallyChanged(notify->value());
        }
    } else if (scePkgDevice > 0 && device == scePkgDevice && index == tallySource) {
        sourcePackageChanged(notify->text());
    } else if (scePkgTitleDevice > 0 && device == scePkgTitleDevice && index == tallySource) {
        titleChanged(notify->text());
    } else if (destPkgDevice > 0 && device == destPkgDevice && index == destIndex) {
        destPackageChanged(notify->text());
    } else if (hwyMgrDevice > 0 && device == hwyMgrDevice && index == destIndex) {
        highwayFlag = HighwayFlags::valueOf(notify->text());
        showHighwayLook();
    } else if (changedDevice > 0 && device == changedDevice && index == destIndex) {
        changedFlag = HighwayFlags::valueOf(notify->text());
        showHighwayLook();
    } else if (onAirDevice > 0 && device == onAirDevice && index == onAirSlot) {
        onAirSourceChanged(notify);
    } else if (txLightDevice > 0 && device == txLightDevice && index == txLightGpi) {
        txLightState = notify->value();
        showOnAir();
    } else if (remCombinerDevice >= 0 && device == remCombinerDevice && index == remoteDest) {
        remoteSourceChanged(notify->value());
    } else if (remScePkgDevice >= 0 && device == remScePkgDevice && index == remoteSource) {
        remotePackageChanged(notify->text());
    }
}

void bayXptOutKey::tallyChanged(int source) {
    if (source == tallySource) {
        return;
    }
    if (tallySource < 1 && selectedIndex == destIndex) {
        hostNotify(kelm_string("monFollowTally=%1").arg(source));
    }
    tallySource = source;
    kelm_string name;
    if (source != 0) {
        routerName(routerDevice, 0, source, name);
        if (scePkgDevice > 0) {
            infoRegister(scePkgDevice, source, source, false);
            infoPoll(scePkgDevice, source, source);
        }
        if (scePkgTitleDevice > 0) {
            infoRegister(scePkgTitleDevice, source, source, false);
            infoPoll(scePkgTitleDevice, source, source);
        }
    } else {
        name = "[Park]";
    }
    textPut("text", padLabel(name), ownPanel, tallyControl);
    textPut("stylesheet", isParkSource(source) ? tallyStyle + "_Park" : tallyStyle, ownPanel, tallyControl);
    if (countsAsSelected()) {
        notifyDestAndTally();
    }
    followHighway(source);
}

void bayXptOutKey::showHighwayLook() {
    const bool parked = isParkSource(tallySource);
    switch (HighwayFlags::look(highwayFlag, changedFlag, parked)) {
    case HighwayFlags::Look::changed:
        textPut("statesheet", tallyChangedState, ownPanel, tallyControl);
        break;
    case HighwayFlags::Look::inHighway:
        textPut("statesheet", tallyInHwyState, ownPanel, tallyControl);
        break;
    case HighwayFlags::Look::normal:
        textPut("statesheet", tallyNormalState, ownPanel, tallyControl);
        break;
    case HighwayFlags::Look::none:
        break;
    }
    if (parked) {
        textPut("statesheet", tallyParkState, ownPanel, tallyControl);
    }
}

void bayXptOutKey::sourcePackageChanged(const kelm_string& levelList) {
    cfqSlot = packageListItem(levelList, cfqLevel - 1);
    cfqSlot2 = packageListItem(levelList, cfqLevel);
    textPut("CFQslot", number(cfqSlot), ownPanel, queueChild);
    debug("bayXptOutKey:: >>>>>>> C/F Dest indices are %1 & %2\n", number(cfqSlot), number(cfqSlot2));
    hostNotify(kelm_string("CFQslot=%1").arg(cfqSlot));
    hostNotify(kelm_string("CFQslot2=%1").arg(cfqSlot2));
}

void bayXptOutKey::titleChanged(const kelm_string& record) {
    kelm_string title;
    kelm_string rest;
    record.split('|', title, rest);
    textPut("text", title, ownPanel, titleControl);
}

void bayXptOutKey::destPackageChanged(const kelm_string& levelList) {
    const int cleanFeed = packageListItem(levelList, cfqLevel - 1);
    cfAllowed = cleanFeed != 0 ? 1 : 0;
    hostNotify(kelm_string("CFallowed=%1").arg(cfAllowed));
    const int audio = packageListItem(levelList, audioItem);
    const int sdhd1 = packageListItem(levelList, sdhdItem);
    const int sdhd2 = packageListItem(levelList, sdhdItem + 1);
    if (audio > 0) {
        destType = "O";
    } else if (sdhd1 > 0 || sdhd2 > 0) {
        destType = cleanFeed != 0 ? "V" : "H";
    } else {
        destType = kelm_string();
    }
    if (selectedIndex == destIndex) {
        hostNotify(kelm_string("destType=%1").arg(destType));
    }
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
    showOnAir();
}

void bayXptOutKey::showOnAir() {
    const bool onAir = onAirState == 1 && (txLightGpi == -1 || txLightState == 1);
    if (onAir) {
        textPut("statesheet", "Q7_dest_OnAir", ownPanel, onAirControl);
        textPut("text", "ON-AIR", ownPanel, onAirControl);
        controlDisable(ownPanel, keyControl);
        onAirFlag = 1;
    } else {
        textPut("statesheet", "Q7_dest_OffAir", ownPanel, onAirControl);
        textPut("text", "", ownPanel, onAirControl);
        // A key without a destination stays closed.
        if (destIndex > 0) {
            controlEnable(ownPanel, keyControl);
        }
        onAirFlag = 0;
    }
    if (countsAsSelected()) {
        hostNotify(kelm_string("onair=%1").arg(onAirFlag));
    }
}

// ---------------------------------------------------------------------------------------------
// Highway following
// ---------------------------------------------------------------------------------------------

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
        debug("bayXptOutKey:: >>>>>>> Q7 Sce on iDest=%1 is NOT a highway\n", number(destIndex));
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
    debug("bayXptOutKey:: >>>>>>> Q7 Sce on iDest=%1 is a highway. MRM dest=%2\n", number(destIndex),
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
    int slot = packageListItem(levelList, remCfqLevel - 1);
    if (slot >= 1) {
        textPut("RemoteCFQinstance", remCfqInstance, ownPanel, queueChild);
    } else {
        slot = packageListItem(levelList, remCfqLevel + 1);
        textPut("RemoteCFQinstance", remCfqInstance2, ownPanel, queueChild);
    }
    textPut("RemoteCFQslot", number(slot), ownPanel, queueChild);
    debug("bayXptOutKey:: >>>>>>> Remote Site C/F DestR index=%1", number(slot));
}

void bayXptOutKey::databaseCallback(revertiveNotify* notify) {
    if (routerDevice < 0 || notify->device() != routerDevice) {
        return;
    }
    kelm_string name;
    if (notify->database() == 1 && notify->index() == destIndex) {
        routerName(routerDevice, 1, destIndex, name);
        textPut("text", padLabel(name), ownPanel, keyControl);
    } else if (notify->database() == 0 && tallySource > 0 && notify->index() == tallySource) {
        // A parked destination keeps "[Park]" whatever source 0 is called.
        routerName(routerDevice, 0, tallySource, name);
        textPut("text", padLabel(name), ownPanel, tallyControl);
    }
}

// ---------------------------------------------------------------------------------------------

bool bayXptOutKey::countsAsSelected() const {
    return selectedIndex == destIndex || selectedIndex == neverSelected;
}

bool bayXptOutKey::isParkSource(int source) const { return source == parkSource || source == parkSource2; }

KELM_CLIENT_SCRIPT(bayXptOutKey)
