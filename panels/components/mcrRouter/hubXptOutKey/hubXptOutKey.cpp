#include "hubXptOutKey.h"

#include "kelm_export.h"
#include "kelm_router_formats.h"

namespace {

const char* const ownPanel = "1";
const char* const keyControl = "dest";
const char* const tallyControl = "tally";
const char* const labelChild = "vesklabel";
const char* const queueChild = "Queue_State";
const char* const packagesChild = "SCE_PTI";

const int restyleTimer = 1;
const int subComponentTimer = 4;
const int initTimer = 5;

const char* const layoutsFolder = "components/mcrRouter/hubXptOutKey/layouts";
const char* const settingsSeparator = "---------------------------";

const int everyKeySelected = -2;

// The booking label's events (the last nine) are passed on; "destHold" is listed but never sent.
const char* const eventList[] = {
    "index=*", "destTally=*", "destWithTally=*", "monFollowTally=*", "destHold=*",
    "LabelDev=*", "LabelSlot=*", "VESKState=*", "VESKLabel=*", "VESKBookingNumber=*",
    "VESKEndTime=*", "VESKEndDate=*", "VESKEndDateTime=*", "VESKTitle=*",
};
const char* const commandList[] = {"buttonIndex=[value]", "selectedIndex=[value]", "pressed=pressed"};

template <size_t N>
kelm_string joined(const char* const (&lines)[N]) {
    kelm_stringlist list;
    for (const char* line : lines) {
        list << line;
    }
    return list.toString('\n');
}

const char* highwaySheet(HighwayFlags::Look look) {
    switch (look) {
    case HighwayFlags::Look::changed:
        return "mcrMRtrTally_Changed";
    case HighwayFlags::Look::inHighway:
        return "mcrMRtrTally_InHwy";
    case HighwayFlags::Look::normal:
        return "mcrMRtrTally_Normal";
    case HighwayFlags::Look::none:
        break;
    }
    return nullptr;
}

}  // namespace

hubXptOutKey::hubXptOutKey(kelm_client_callback* host, const char* path)
    : kelm_script_helper(host, path),
      tallyStyle("mcrRtrDestTally"),
      destButtonStyle("mcrRtrButton"),
      destSelectedState("hubXptOutKey_Selected"),
      destUnselectedState("hubXptOutKey_Unselected"),
      // Until the parent names the queue level, the key reads the first item of a level list.
      queuePosition(0),
      routerDevice(-1),
      destination(-1),
      selectedIndex(everyKeySelected),
      tally(-1),
      infodriverMode(false),
      sourcePackageDevice(0),
      destPackageDevice(0),
      queueSlot(0),
      cleanFeedAllowed(0),
      highwayDevice(-1),
      changedDevice(-1),
      highwayValue(0),
      changedValue(0),
      parkSource(0),
      parkSource2(0) {
    panelShow(ownPanel, "p1.kelm_ui");
    layoutName = "hubXptOutKey1";
    panelDestroy(ownPanel);
    panelShow(ownPanel, kelm_string("layouts/%1.kelm_ui").arg(layoutName));
}

// ---------------------------------------------------------------------------------------------
// Parameters
// ---------------------------------------------------------------------------------------------

kelm_string hubXptOutKey::parentCallback(parentNotify* notify) {
    const kelm_string command = notify->command();
    const kelm_string value = notify->value();

    if (command == "instance") {
        if (value != instance) {
            setInstance(value);
        }
    } else if (command == "CFQinstance") {
        if (value != queueInstance) {
            queueInstance = value;
            textPut("instance", queueInstance, ownPanel, queueChild);
            debug("hubXptOutKey:: >>>>>>> C/F Queue instance is %1", queueInstance);
        }
    } else if (command == "CFQlevel") {
        if (value != queueLevelText) {
            queueLevelText = value;
            queuePosition = value.toInt() - 1;
            debug("hubXptOutKey:: >>>>>>> C/F Queue level number is %1", queueLevelText);
        }
    } else if (command == "ScePkgInstance") {
        if (value != sourcePackageInstance) {
            sourcePackageInstance = value;
            sourcePackageDevice = lookupDevice(value);
            textPut("ScePkgInstance", value, ownPanel, packagesChild);
            debug("hubXptOutKey:: >>>>>>> Sce Pkg Device number is %1", kelm_string(sourcePackageDevice));
        }
    } else if (command == "DestPkgInstance") {
        if (value != destPackageInstance) {
            destPackageInstance = value;
            destPackageDevice = lookupDevice(value);
            debug("hubXptOutKey:: >>>>>>> Dest Pkg Device number is %1", kelm_string(destPackageDevice));
        }
    } else if (command == "HwyMgrinstance") {
        if (value != highwayInstance) {
            highwayInstance = value;
            highwayDevice = lookupDevice(value);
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
    } else if (command == "deviceindex") {
        if (value != deviceIndex) {
            deviceIndex = value;
            textPut("deviceindex", value, ownPanel, packagesChild);
            debug("hubXptOutKey:: >>>>>>> Device index number is %1", deviceIndex);
        }
    } else if (command == "deviceMode") {
        infodriverMode = value.lower() == "infodriver";
        timerStart(initTimer, 1);
    } else if (command == "buttonIndex") {
        if (value.toInt() != destination) {
            setDestination(value);
        }
    } else if (command == "selectedIndex") {
        setSelectedIndex(value.toInt());
    } else if (command == "pressed") {
        // Accepted so that a parent can list it; a press comes from the key itself.
    } else if (command == "layout") {
        if (value != layoutName && applyLayout(ownPanel, layoutName, *this, notify)) {
            timerStart(restyleTimer, 1);
        }
    } else if (command == "tallyStyle") {
        tallyStyle = value;
        timerStart(restyleTimer, 1);
    } else if (command == "tallyOKState") {
        tallyOKState = value;
    } else if (command == "tallyLoopbackState") {
        tallyLoopbackState = value;
    } else if (command == "destButtonStyle") {
        destButtonStyle = value;
    } else if (command == "destUnselectedState") {
        destUnselectedState = value;
    } else if (command == "destSelectedState") {
        destSelectedState = value;
    } else if (command.lower() == "subcomponent") {
        if (notify->sub(0) == 1) {
            addComponentParams(*this, notify, subComponentParams);
            timerStart(subComponentTimer, 1);
        }
    } else if (command == "return") {
        return answerReturn(value);
    } else if (command == "_events") {
        return joined(eventList);
    } else if (command == "_commands") {
        return joined(commandList);
    }
    return kelm_string();
}

void hubXptOutKey::setInstance(const kelm_string& value) {
    if (routerDevice > 0) {
        routerUnregister(routerDevice);
    }
    instance = value;
    routerDevice = lookupDevice(instance);
    debug("hubXptOutKey:: >>>>>>> instance=%1 device=%2\n", instance, kelm_string(routerDevice));
    feedLabelsInstance();
    textPut("rtrinstance", instance, ownPanel, packagesChild);
    // The old router's registration is gone: a key that already has its destination registers
    // again on the new router, or its tally would stay frozen until the next new destination.
    if (destination > 0) {
        timerStart(initTimer, 1);
    }
}

void hubXptOutKey::setDestination(const kelm_string& value) {
    if (routerDevice > 0) {
        routerUnregister(routerDevice);
    }
    destination = value.toInt();
    debug("hubXptOutKey:: >>>>>>> iDest is %1\n", kelm_string(destination));
    const char* const children[] = {keyControl, tallyControl, labelChild, queueChild};
    if (destination > 0) {
        for (const char* control : children) {
            controlEnable(ownPanel, control);
        }
        timerStart(initTimer, 1);
        textPut("statesheet", destStatesheet(selectedIndex == destination || selectedIndex == everyKeySelected),
                ownPanel, keyControl);
    } else {
        textPut("text", "", ownPanel, keyControl);
        textPut("text", "", ownPanel, tallyControl);
        textPut("index", "0", ownPanel, labelChild);
        textPut("index", "0", ownPanel, queueChild);
        for (const char* control : children) {
            controlDisable(ownPanel, control);
        }
    }
    textPut("index", value, ownPanel, labelChild);
    labelsInstance = instance + "_DstLabels";
    textPut("instance", labelsInstance, ownPanel, labelChild);
    textPut("Dest", value, ownPanel, queueChild);
}

void hubXptOutKey::setSelectedIndex(int value) {
    selectedIndex = value;
    textPut("statesheet", destStatesheet(selectedIndex == destination && selectedIndex > 0), ownPanel, keyControl);
}

kelm_string hubXptOutKey::answerReturn(const kelm_string& query) const {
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

kelm_stringlist hubXptOutKey::settings() const {
    kelm_stringlist lines = layoutChoices(layoutName, layoutsFolder);
    lines << kelm_string("buttonIndex=%1").arg(destination);
    lines << kelm_string("tallyStyle=%1").arg(tallyStyle);
    lines << kelm_string("destButtonStyle=%1").arg(destButtonStyle);
    lines << kelm_string("destUnselectedState=%1").arg(destUnselectedState);
    lines << kelm_string("destSelectedState=%1").arg(destSelectedState);
    lines << kelm_string("tallyOKState=%1").arg(tallyOKState);
    lines << kelm_string("HwyMgrinstance=%1").arg(highwayInstance);
    lines << kelm_string("Changedinstance=%1").arg(changedInstance);
    lines << kelm_string("ParkSource=%1").arg(parkSource);
    lines << kelm_string("ParkSource2=%1").arg(parkSource2);
    if (infodriverMode) {
        lines << "deviceMode=Infodriver";
    }
    lines << settingsSeparator;
    lines << returnComponentParams("subComponent", subComponentParams);
    return lines;
}

// ---------------------------------------------------------------------------------------------
// Timers
// ---------------------------------------------------------------------------------------------

void hubXptOutKey::timerCallback(int id) {
    timerStop(id);
    switch (id) {
    case restyleTimer:
        restyle();
        break;
    case subComponentTimer:
        setComponentParam(subComponentParams, "0", "0", *this);
        break;
    case initTimer:
        init();
        break;
    default:
        break;
    }
}

void hubXptOutKey::init() {
    // A key without a destination (buttonIndex 0, or a deviceMode before any buttonIndex) keeps
    // its empty, disabled look and registers nothing.
    if (destination <= 0) {
        return;
    }
    kelm_string name = "instance|not|set";
    if (routerDevice > 0) {
        routerName(routerDevice, 1, destination, name);
    }
    textPut("text", padLabel(name), ownPanel, keyControl);
    textPut("text", "---", ownPanel, tallyControl);
    textPut("statesheet", destUnselectedState, ownPanel, keyControl);
    textPut("statesheet", tallyOKState, ownPanel, tallyControl);
    tally = -1;
    if (infodriverMode) {
        infoRegister(routerDevice, destination, destination, false);
        infoPoll(routerDevice, destination, destination);
    } else {
        routerRegister(routerDevice, destination, destination, false);
        routerPoll(routerDevice, destination, destination);
    }
    if (highwayDevice > 0 && changedDevice > 0) {
        infoRegister(highwayDevice, destination, destination, false);
        infoPoll(highwayDevice, destination, destination);
        infoRegister(changedDevice, destination, destination, false);
        infoPoll(changedDevice, destination, destination);
    }
}

void hubXptOutKey::restyle() {
    textPut("stylesheet", destButtonStyle, ownPanel, keyControl);
    textPut("stylesheet", tallyStyle, ownPanel, tallyControl);
    textPut("statesheet", tallyOKState, ownPanel, tallyControl);
    textPut("statesheet", destStatesheet(destination != -1 && selectedIndex != -1 && destination == selectedIndex),
            ownPanel, keyControl);
    setComponentParam(subComponentParams, "0", "0", *this);
    feedLabelsInstance();
}

void hubXptOutKey::feedLabelsInstance() {
    labelsInstance = instance + "_DstLabels";
    debug("hubXptOutKey:: >>>>>>> sLabelsInstance is %1\n ", labelsInstance);
    textPut("instance", labelsInstance, ownPanel, labelChild);
}

// ---------------------------------------------------------------------------------------------
// Operator
// ---------------------------------------------------------------------------------------------

void hubXptOutKey::buttonCallback(buttonNotify* notify) {
    if (notify->panel() != ownPanel) {
        return;
    }
    const kelm_string control = notify->id();
    if (control == keyControl) {
        if (notify->value() == "pressed") {
            destPressed();
        }
    } else if (control == labelChild) {
        if (countsAsSelected() && notify->command() != "index") {
            hostNotify(kelm_string("%1=%2").arg(notify->command()).arg(notify->value()));
        }
    } else if (control == queueChild) {
        if (countsAsSelected()) {
            hostNotify(kelm_string("%1=%2").arg(notify->command()).arg(notify->value()));
        }
    }
}

void hubXptOutKey::destPressed() {
    selectedIndex = destination;
    textPut("statesheet", destSelectedState, ownPanel, keyControl);
    notifyDestAndTally();
    debug("hubXptOutKey::destPressed: [%1/%2] hostNotify monFollowTally=%3\n", kelm_string(destination),
          kelm_string(selectedIndex), kelm_string(tally));
    hostNotify(kelm_string("monFollowTally=%1").arg(tally));
    // Ask again for what init registered; a key without a destination registered nothing.
    if (destination > 0 && infodriverMode) {
        infoPoll(routerDevice, destination, destination);
    } else if (destination > 0) {
        routerPoll(routerDevice, destination, destination);
    }
    textPut("index", kelm_string(destination), ownPanel, labelChild);
    hostNotify(kelm_string("CFQslot=%1").arg(queueSlot));
    textPut("rePollQ", kelm_string(queueSlot), ownPanel, queueChild);
    if (destPackageDevice != 0) {
        infoRegister(destPackageDevice, destination, destination, false);
        infoPoll(destPackageDevice, destination, destination);
    }
    hostNotify(kelm_string("CFallowed=%1").arg(cleanFeedAllowed));
}

void hubXptOutKey::notifyDestAndTally() {
    hostNotify(kelm_string("index=%1").arg(destination));
    hostNotify(kelm_string("destTally=%1").arg(tally));
    hostNotify(kelm_string("destWithTally=dest=%1,destTally=%2").arg(destination).arg(tally));
}

// ---------------------------------------------------------------------------------------------
// Devices
// ---------------------------------------------------------------------------------------------

void hubXptOutKey::revertiveCallback(revertiveNotify* notify) {
    const int device = notify->device();
    const int index = notify->index();
    // The first match decides: one device may serve more than one role.
    if (device == routerDevice && index == destination) {
        if (!infodriverMode) {
            tallyChanged(notify->value());
        }
    } else if (sourcePackageDevice != 0 && device == sourcePackageDevice && index == tally) {
        sourcePackageChanged(notify->text());
    } else if (destPackageDevice != 0 && device == destPackageDevice && index == destination) {
        destPackageChanged(notify->text());
    } else if (device == highwayDevice && index == destination) {
        highwayValue = HighwayFlags::valueOf(notify->text());
        showHighwayLook();
    } else if (device == changedDevice && index == destination) {
        changedValue = HighwayFlags::valueOf(notify->text());
        showHighwayLook();
    }
}

void hubXptOutKey::tallyChanged(int source) {
    if (source == tally) {
        return;
    }
    if (tally <= 0 && selectedIndex == destination) {
        hostNotify(kelm_string("monFollowTally=%1").arg(source));
    }
    tally = source;
    kelm_string name;
    if (source != 0) {
        routerName(routerDevice, 0, source, name);
        if (sourcePackageDevice != 0) {
            infoRegister(sourcePackageDevice, source, source, false);
            infoPoll(sourcePackageDevice, source, source);
        }
    } else {
        name = "[Park]";
    }
    textPut("text", padLabel(name), ownPanel, tallyControl);
    textPut("stylesheet", isParkSource(source) ? tallyStyle + "_Park" : tallyStyle, ownPanel, tallyControl);
    if (countsAsSelected()) {
        notifyDestAndTally();
    }
    if (!tallyLoopbackState.isEmpty()) {
        textPut("statesheet", source == destination ? tallyLoopbackState : tallyStyle, ownPanel, tallyControl);
    }
}

void hubXptOutKey::sourcePackageChanged(const kelm_string& levelList) {
    queueSlot = packageListItem(levelList, queuePosition);
    textPut("CFQslot", kelm_string(queueSlot), ownPanel, queueChild);
    debug("hubXptOutKey:: >>>>>>> C/F Dest index is %1\n", kelm_string(queueSlot));
    // Every key of a grid hears its own source's package; only the selected key speaks for the
    // grid, or the panel would take another key's queue slot for the selected destination's.
    if (countsAsSelected()) {
        hostNotify(kelm_string("CFQslot=%1").arg(queueSlot));
    }
}

void hubXptOutKey::destPackageChanged(const kelm_string& levelList) {
    cleanFeedAllowed = packageListItem(levelList, queuePosition) != 0 ? 1 : 0;
    if (countsAsSelected()) {
        hostNotify(kelm_string("CFallowed=%1").arg(cleanFeedAllowed));
    }
}

void hubXptOutKey::showHighwayLook() {
    const bool parked = isParkSource(tally);
    if (const char* sheet = highwaySheet(HighwayFlags::look(highwayValue, changedValue, parked))) {
        textPut("statesheet", sheet, ownPanel, tallyControl);
    }
    if (parked) {
        textPut("statesheet", "mcrRtrDestTally_Park", ownPanel, tallyControl);
    }
}

void hubXptOutKey::databaseCallback(revertiveNotify* notify) {
    if (routerDevice <= 0 || notify->device() != routerDevice) {
        return;
    }
    kelm_string name;
    if (notify->database() == 1 && notify->index() == destination) {
        routerName(routerDevice, 1, destination, name);
        textPut("text", padLabel(name), ownPanel, keyControl);
    } else if (notify->database() == 0 && tally > 0 && notify->index() == tally) {
        routerName(routerDevice, 0, tally, name);
        textPut("text", padLabel(name), ownPanel, tallyControl);
    }
}

// ---------------------------------------------------------------------------------------------

bool hubXptOutKey::countsAsSelected() const {
    return selectedIndex == destination || selectedIndex == everyKeySelected;
}

bool hubXptOutKey::isParkSource(int source) const { return source == parkSource || source == parkSource2; }

kelm_string hubXptOutKey::destStatesheet(bool selected) const {
    return selected ? destSelectedState : destUnselectedState;
}

KELM_CLIENT_SCRIPT(hubXptOutKey)
