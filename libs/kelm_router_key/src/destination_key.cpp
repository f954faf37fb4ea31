/*
 * Runs a router destination key: parent commands and device answers change its fields, and from
 * these it writes texts and styles to the panel and notifications to the host. parentCallback()
 * offers a command to three parsers in turn and then to the plug-in. Registration is put off to
 * registerTimer, after which registerDestination() names the key, forgets the tally and asks the
 * devices. The answers arrive in revertiveCallback(), where tallyChanged() sets the tally that
 * later source package answers are matched against. selectedIndex decides whether tally changes
 * and lamp events are passed on to the host.
 */
#include "kelm_destination_key.h"

#include "kelm_router_formats.h"

namespace {

const char* const settingsSeparator = "---------------------------";
const char* const noInstanceName = "instance|not|set";

// Kept apart from -1, the value destination starts with, so that "no selection reported" and "no
// destination" cannot be taken for each other.
const int neverSelected = -2;

kelm_string number(int value) { return kelm_string(value); }

}  // namespace

// The layouts have to use these control ids: the writes to the panel and the dispatch in
// buttonCallback() both go by them.
const char* const DestinationKey::ownPanel = "1";
const char* const DestinationKey::keyControl = "dest";
const char* const DestinationKey::tallyControl = "tally";
const char* const DestinationKey::queueChild = "Queue_State";

// Members are initialised in the order of their declaration, and options is declared before the
// members copied from it here. The copies may change later at the parent's request, while options
// stays const. The router and highway devices start at -1, which means that no instance was given.
DestinationKey::DestinationKey(kelm_client_callback* host, const char* path, DestinationKeyOptions keyOptions)
    : kelm_script_helper(host, path),
      options(keyOptions),
      layout(options.layout),
      routerDevice(-1),
      destination(-1),
      selectedIndex(neverSelected),
      tally(-1),
      tallyStyle(options.styles.tallyStyle),
      tallyLooks(options.tallyLooks),
      sourcePackageDevice(0),
      destPackageDevice(0),
      queueSlot(0),
      cleanFeedAllowed(0),
      infodriverMode(false),
      destButtonStyle(options.styles.destButtonStyle),
      destSelectedState(options.styles.destSelectedState),
      destUnselectedState(options.styles.destUnselectedState),
      parkSource(0),
      parkSource2(0),
      highwayDevice(-1),
      changedDevice(-1),
      highwayValue(0),
      changedValue(0) {
    // The settings are handed over as a function, so they can be read with their current values.
    // settings() calls the pure virtual keySettings(), so it must not run while this constructor
    // is still at work.
    introspection.events(options.events)
        .commands({"buttonIndex=[value]", "selectedIndex=[value]", "pressed=pressed"})
        .listsByName()
        .settingLines([this] { return settings(); });
}

void DestinationKey::showLayout() {
    panelDestroy(ownPanel);
    panelShow(ownPanel, kelm_string("layouts/%1.kelm_ui").arg(layout));
}

void DestinationKey::keyDebug(const kelm_string& format, const kelm_string& a1, const kelm_string& a2) const {
    debug(options.name + format, a1, a2);
}

// ---------------------------------------------------------------------------------------------
// Parameters
// ---------------------------------------------------------------------------------------------

kelm_string DestinationKey::parentCallback(parentNotify* notify) {
    const kelm_string command = notify->command();
    const kelm_string value = notify->value();

    if (command == "layout") {
        // The comparison comes first, so the layout already in use is not applied again. After a
        // change the styles have to be put on the controls anew, which restyle() does when the
        // timer fires.
        if (value != layout && applyLayout(ownPanel, layout, *this, notify)) {
            timerStart(restyleTimer, 1);
        }
    } else if (command.lower() == "subcomponent") {
        // Only parameters for the key's own panel are kept.
        if (notify->sub(0) == 1) {
            addComponentParams(*this, notify, subComponentParams);
            timerStart(subComponentTimer, 1);
        }
    } else if (!commonParameter(command, value) && !packageParameter(command, value) &&
               !styleParameter(command, value)) {
        // Reached when all three parsers returned false. A command they know therefore cannot be
        // overridden by a plug-in through this hook.
        keyParameter(command, value);
    }
    return kelm_string();
}

bool DestinationKey::commonParameter(const kelm_string& command, const kelm_string& value) {
    if (command == "instance") {
        // Repeating the current instance must not drop and renew a working registration, which
        // would set the tally back to "---" in between.
        if (value != instance) {
            setInstance(value);
        }
    } else if (command == "HwyMgrinstance") {
        // Nothing is registered from here; registerDestination() uses the two highway devices the
        // next time it runs.
        storeInstance(value, highwayInstance, highwayDevice);
    } else if (command == "Changedinstance") {
        storeInstance(value, changedInstance, changedDevice);
    } else if (command == "ParkSource") {
        parkSource = value.toInt();
    } else if (command == "ParkSource2") {
        parkSource2 = value.toInt();
    } else if (command == "deviceMode") {
        // The case of the value does not matter, and anything other than "infodriver" switches
        // back to router mode. The destination has to be registered again because the two modes
        // use different calls.
        infodriverMode = value.lower() == "infodriver";
        timerStart(registerTimer, options.registerDelay);
    } else if (command == "buttonIndex") {
        // Compared as numbers, so a repeated index does nothing. This also holds for "-1" before
        // any destination was given, while a first "0" differs from -1 and clears the key.
        if (value.toInt() != destination) {
            setDestination(value);
        }
    } else if (command == "selectedIndex") {
        setSelectedIndex(value.toInt());
    } else if (command == "pressed") {
        // Accepted so that a parent can list it; a press comes from the key itself.
    } else {
        return false;
    }
    return true;
}

bool DestinationKey::packageParameter(const kelm_string& command, const kelm_string& value) {
    if (command == "CFQinstance") {
        if (value != queueInstance) {
            queueInstance = value;
            textPut("instance", value, ownPanel, queueChild);
            keyDebug(":: >>>>>>> C/F Queue instance is %1", value);
        }
    } else if (command == "ScePkgInstance") {
        if (storeInstance(value, sourcePackageInstance, sourcePackageDevice)) {
            sourcePackageNamed(value);
            keyDebug(":: >>>>>>> Sce Pkg Device number is %1", number(sourcePackageDevice));
        }
    } else if (command == "DestPkgInstance") {
        if (storeInstance(value, destPackageInstance, destPackageDevice)) {
            keyDebug(":: >>>>>>> Dest Pkg Device number is %1", number(destPackageDevice));
        }
    } else {
        return false;
    }
    return true;
}

bool DestinationKey::styleParameter(const kelm_string& command, const kelm_string& value) {
    if (command == "tallyStyle") {
        tallyStyle = value;
        timerStart(restyleTimer, 1);
    } else if (command == "destButtonStyle") {
        // This style and the two states below are only stored. The stylesheet reaches the key with
        // the next restyle(), the states with the next write of the key's statesheet.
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

void DestinationKey::setInstance(const kelm_string& value) {
    // Must come before the lookup, which overwrites the number of the device that holds the old
    // registration.
    if (routerDevice > 0) {
        routerUnregister(routerDevice);
    }
    instance = value;
    routerDevice = lookupDevice(instance);
    keyDebug(":: >>>>>>> instance=%1 device=%2\n", instance, number(routerDevice));
    routerChanged();
    // The old router's registration is gone: a key that keeps its destination (a grid sends the
    // same page again after a new instance) registers again, or its tally would stay frozen.
    if (destination > 0) {
        timerStart(registerTimer, options.registerDelay);
    }
}

// Moves the key to another destination, or clears it for 0 or less. The texts for a new
// destination are not written here but in registerDestination(), once the timer has fired. The
// hooks are called at fixed points in between, so a plug-in that overrides them depends on this
// order.
void DestinationKey::setDestination(const kelm_string& value) {
    if (routerDevice > 0) {
        routerUnregister(routerDevice);
    }
    destination = value.toInt();
    keyDebug(":: >>>>>>> iDest is %1\n", number(destination));
    if (destination > 0) {
        for (const kelm_string& control : options.keyControls) {
            // A key that its plug-in keeps closed (on air) stays closed to presses.
            if (control != keyControl || mayEnableKey()) {
                controlEnable(ownPanel, control);
            }
        }
        timerStart(registerTimer, options.registerDelay);
        textPut("statesheet", destStatesheet(countsAsSelected()), ownPanel, keyControl);
    } else {
        textPut("text", "", ownPanel, keyControl);
        textPut("text", "", ownPanel, tallyControl);
        destinationCleared();
        textPut("index", "0", ownPanel, queueChild);
        for (const kelm_string& control : options.keyControls) {
            controlDisable(ownPanel, control);
        }
    }
    // The queue slot and the clean-feed right were read for the old destination and its source:
    // a press before the new ones are read tells the panel none rather than the old ones.
    queueSlot = 0;
    cleanFeedAllowed = 0;
    destinationGiven(value);
    // Sent for a cleared key as well, after its "index=0".
    textPut("Dest", value, ownPanel, queueChild);
}

// Stricter than countsAsSelected(): the key looks selected just for a matching index above 0. With
// destination 5, a value of 5 selects it and 3 does not; a cleared key with destination 0 stays
// unselected even when 0 is reported.
void DestinationKey::setSelectedIndex(int value) {
    selectedIndex = value;
    textPut("statesheet", destStatesheet(selectedIndex == destination && selectedIndex > 0), ownPanel, keyControl);
}

kelm_stringlist DestinationKey::settings() const {
    kelm_stringlist lines = layoutChoices(layout, options.layoutsFolder);
    lines << kelm_string("buttonIndex=%1").arg(destination);
    lines << kelm_string("tallyStyle=%1").arg(tallyStyle);
    keySettings(lines);
    // Router mode is the default and gets no line.
    if (infodriverMode) {
        lines << "deviceMode=Infodriver";
    }
    lines << settingsSeparator;
    lines << returnComponentParams("subComponent", subComponentParams);
    return lines;
}

void DestinationKey::styleSettings(kelm_stringlist& lines) const {
    lines << kelm_string("destButtonStyle=%1").arg(destButtonStyle);
    lines << kelm_string("destUnselectedState=%1").arg(destUnselectedState);
    lines << kelm_string("destSelectedState=%1").arg(destSelectedState);
}

void DestinationKey::highwaySettings(kelm_stringlist& lines) const {
    lines << kelm_string("HwyMgrinstance=%1").arg(highwayInstance);
    lines << kelm_string("Changedinstance=%1").arg(changedInstance);
}

void DestinationKey::parkSettings(kelm_stringlist& lines) const {
    lines << kelm_string("ParkSource=%1").arg(parkSource);
    lines << kelm_string("ParkSource2=%1").arg(parkSource2);
}

// ---------------------------------------------------------------------------------------------
// Timers
// ---------------------------------------------------------------------------------------------

void DestinationKey::timerCallback(int id) {
    // Stopped before the dispatch, which makes each timer fire once. Stopping it afterwards would
    // cancel a timer that its own handler has just started again.
    timerStop(id);
    switch (id) {
    case restyleTimer:
        restyle();
        break;
    case subComponentTimer:
        setComponentParam(subComponentParams, "0", "0", *this);
        break;
    case registerTimer:
        registerDestination();
        break;
    default:
        keyTimer(id);
        break;
    }
}

// Starts the key afresh for the current destination: name, empty tally and unselected look first,
// then the requests to the devices. It runs from registerTimer and can run again for the same
// destination, after a new instance or deviceMode.
void DestinationKey::registerDestination() {
    // A key without a destination (buttonIndex 0, or a deviceMode before any buttonIndex) keeps
    // its empty, disabled look and registers nothing.
    if (destination <= 0) {
        return;
    }
    // Without a router, or when the router has no name for the destination, the key says so
    // rather than keep the name of the destination it showed before.
    kelm_string destName = noInstanceName;
    if (routerDevice > 0) {
        routerName(routerDevice, 1, destination, destName);
    }
    textPut("text", padLabel(destName), ownPanel, keyControl);
    textPut("text", "---", ownPanel, tallyControl);
    textPut("statesheet", destUnselectedState, ownPanel, keyControl);
    showTallyOkLook();
    // Makes the next answer count as a change. If source 7 was shown before and the poll reports 7
    // again, tallyChanged() would otherwise return early and leave "---" on the tally.
    tally = -1;
    // A key never given an instance has no router to ask; one whose instance did not resolve
    // (device 0) asks device 0, as every other command of the key does.
    if (routerDevice >= 0) {
        if (infodriverMode) {
            infoRegister(routerDevice, destination, destination, false);
            infoPoll(routerDevice, destination, destination);
        } else {
            routerRegister(routerDevice, destination, destination, false);
            routerPoll(routerDevice, destination, destination);
        }
    }
    // The look is worked out from both flags together, so neither device is asked unless both are
    // known.
    if (highwayDevice > 0 && changedDevice > 0) {
        infoRegister(highwayDevice, destination, destination, false);
        infoPoll(highwayDevice, destination, destination);
        infoRegister(changedDevice, destination, destination, false);
        infoPoll(changedDevice, destination, destination);
    }
}

// Puts the current styles on the controls again, after a new layout or tallyStyle. The plug-in's
// restyled() comes last, so what it writes is not overwritten here.
void DestinationKey::restyle() {
    textPut("stylesheet", destButtonStyle, ownPanel, keyControl);
    textPut("stylesheet", tallyStyle, ownPanel, tallyControl);
    showTallyOkLook();
    // The test for -1 keeps a key without a destination from looking selected when the reported
    // selection is -1 too. A key with no selection reported (-2) is drawn unselected here,
    // although countsAsSelected() is true for it.
    textPut("statesheet", destStatesheet(destination != -1 && selectedIndex != -1 && destination == selectedIndex),
            ownPanel, keyControl);
    setComponentParam(subComponentParams, "0", "0", *this);
    restyled();
}

// ---------------------------------------------------------------------------------------------
// Operator
// ---------------------------------------------------------------------------------------------

void DestinationKey::buttonCallback(buttonNotify* notify) {
    if (notify->panel() != ownPanel) {
        return;
    }
    const kelm_string control = notify->id();
    if (control == keyControl) {
        // Other values from the key control are ignored, so one push does not run destPressed() a
        // second time with a different value.
        if (notify->value() == "pressed") {
            destPressed();
        }
    } else if (control == queueChild) {
        // Several keys may have a lamp of their own; one that lost the selection must not report
        // its queue as that of the selected destination.
        if (countsAsSelected()) {
            hostNotify(kelm_string("%1=%2").arg(notify->command()).arg(notify->value()));
        }
    } else {
        childEvent(control, notify);
    }
}

// Handles a press from start to end. The key marks itself as selected without waiting for the
// parent to send selectedIndex, so answers that follow are already passed on. The host hears the
// destination and tally first, then the queue slots and last the clean-feed right, with the
// plug-in's hooks in between.
void DestinationKey::destPressed() {
    selectedIndex = destination;
    textPut("statesheet", destSelectedState, ownPanel, keyControl);
    notifyDestAndTally();
    // Calls debug() directly because keyDebug() takes no more than two values.
    debug(options.name + "::destPressed: [%1/%2] hostNotify monFollowTally=%3\n", number(destination),
          number(selectedIndex), number(tally));
    hostNotify(kelm_string("monFollowTally=%1").arg(tally));
    // The router is asked in both modes. A key never given an instance, or without a
    // destination, has no router index to ask for.
    if (routerDevice >= 0 && destination > 0) {
        routerPoll(routerDevice, destination, destination);
    }
    pressed();
    notifyQueueSlots();
    textPut("rePollQ", number(queueSlot), ownPanel, queueChild);
    // This class asks for the destination's package on a press and not in registerDestination().
    // The answer comes back through revertiveCallback() to destPackageChanged().
    if (destPackageDevice > 0 && destination > 0) {
        infoRegister(destPackageDevice, destination, destination, false);
        infoPoll(destPackageDevice, destination, destination);
    }
    hostNotify(kelm_string("CFallowed=%1").arg(cleanFeedAllowed));
    pressNotified();
}

// Sends the pair both as single values and in one line, so a receiver can take the two together.
// Destination 5 with tally 12 gives "index=5", "destTally=12" and
// "destWithTally=dest=5,destTally=12". Until a tally is known its value is -1.
void DestinationKey::notifyDestAndTally() {
    hostNotify(kelm_string("index=%1").arg(destination));
    hostNotify(kelm_string("destTally=%1").arg(tally));
    hostNotify(kelm_string("destWithTally=dest=%1,destTally=%2").arg(destination).arg(tally));
}

// ---------------------------------------------------------------------------------------------
// Devices
// ---------------------------------------------------------------------------------------------

void DestinationKey::revertiveCallback(revertiveNotify* notify) {
    const int device = notify->device();
    const int index = notify->index();
    // The first match decides: one device may serve more than one role. A role whose device is
    // not known (-1, or 0 for the infodrivers) matches nothing.
    if (routerDevice >= 0 && device == routerDevice && index == destination) {
        if (!infodriverMode) {
            tallyChanged(notify->value());
        }
    } else if (sourcePackageDevice > 0 && device == sourcePackageDevice && index == tally) {
        sourcePackageChanged(notify->text());
    } else if (destPackageDevice > 0 && device == destPackageDevice && index == destination) {
        destPackageChanged(notify->text());
    } else if (highwayDevice > 0 && device == highwayDevice && index == destination) {
        // The two flags arrive in separate revertives. Each is stored, and the look is worked out
        // from the new one and the last known value of the other.
        highwayValue = HighwayFlags::valueOf(notify->text());
        showHighwayLook();
    } else if (changedDevice > 0 && device == changedDevice && index == destination) {
        changedValue = HighwayFlags::valueOf(notify->text());
        showHighwayLook();
    } else {
        keyRevertive(notify);
    }
}

// Takes over a newly routed source. A repeated value ends at once, so polls that bring nothing new
// cause no writes and no notifications.
void DestinationKey::tallyChanged(int source) {
    if (source == tally) {
        return;
    }
    // Tests the old tally, so it has to stand before the assignment. A selected key reports its
    // first source after none or park: going from -1 to 7 sends "monFollowTally=7", going on from
    // 7 to 9 sends nothing here. A key with no selection reported (-2) does not send it.
    if (tally < 1 && selectedIndex == destination) {
        hostNotify(kelm_string("monFollowTally=%1").arg(source));
    }
    // Set before the package is polled, because revertiveCallback() accepts a source package
    // answer just for the index held in tally.
    tally = source;
    kelm_string name;
    if (source != 0) {
        // Database 0 holds the source names and database 1 the destination names.
        routerName(routerDevice, 0, source, name);
        if (sourcePackageDevice > 0) {
            infoRegister(sourcePackageDevice, source, source, false);
            infoPoll(sourcePackageDevice, source, source);
        }
        sourceRouted(source);
    } else {
        name = "[Park]";
    }
    textPut("text", padLabel(name), ownPanel, tallyControl);
    // A park source other than 0 keeps its router name and differs by the stylesheet alone: a
    // tallyStyle of "x" becomes "x_Park".
    textPut("stylesheet", isParkSource(source) ? tallyStyle + "_Park" : tallyStyle, ownPanel, tallyControl);
    if (countsAsSelected()) {
        notifyDestAndTally();
    }
    // Park has no package and registers none: without this the destination would keep the
    // previous source's queue slots, and a clean-feed request would name that source's queue.
    if (source == 0) {
        sourcePackageChanged(kelm_string());
    }
    tallyShown(source);
}

void DestinationKey::showHighwayLook() {
    const bool parked = isParkSource(tally);
    switch (HighwayFlags::look(highwayValue, changedValue, parked)) {
    case HighwayFlags::Look::changed:
        textPut("statesheet", tallyLooks.changed, ownPanel, tallyControl);
        break;
    case HighwayFlags::Look::inHighway:
        textPut("statesheet", tallyLooks.inHighway, ownPanel, tallyControl);
        break;
    case HighwayFlags::Look::normal:
        textPut("statesheet", tallyLooks.normal, ownPanel, tallyControl);
        break;
    // Leaves the statesheet as it is, unless the park look below replaces it.
    case HighwayFlags::Look::none:
        break;
    }
    if (parked) {
        textPut("statesheet", tallyLooks.park, ownPanel, tallyControl);
    }
}

// Refreshes a label when a name changes in the router's database. The name is fetched again
// through routerName(), and the tally itself does not change, so the panel is not notified.
void DestinationKey::databaseCallback(revertiveNotify* notify) {
    if (routerDevice < 0 || notify->device() != routerDevice) {
        return;
    }
    kelm_string name;
    if (notify->database() == 1 && notify->index() == destination) {
        routerName(routerDevice, 1, destination, name);
        // Also replaces the placeholder name that registerDestination() shows when the router had
        // none.
        textPut("text", padLabel(name), ownPanel, keyControl);
    } else if (notify->database() == 0 && tally > 0 && notify->index() == tally) {
        // A parked destination keeps "[Park]" whatever source 0 is called.
        routerName(routerDevice, 0, tally, name);
        textPut("text", padLabel(name), ownPanel, tallyControl);
    }
}

// ---------------------------------------------------------------------------------------------
// Hooks: by default nothing is added.
// ---------------------------------------------------------------------------------------------

bool DestinationKey::keyParameter(const kelm_string&, const kelm_string&) { return false; }
void DestinationKey::keyTimer(int) {}
void DestinationKey::keyRevertive(revertiveNotify*) {}
void DestinationKey::childEvent(const kelm_string&, buttonNotify*) {}
void DestinationKey::routerChanged() {}
void DestinationKey::sourcePackageNamed(const kelm_string&) {}
void DestinationKey::destinationCleared() {}
void DestinationKey::destinationGiven(const kelm_string&) {}
// With this default, a destination above 0 enables the key whenever keyControls lists it.
bool DestinationKey::mayEnableKey() const { return true; }
void DestinationKey::showTallyOkLook() {}
void DestinationKey::restyled() {}
void DestinationKey::sourceRouted(int) {}
void DestinationKey::tallyShown(int) {}
void DestinationKey::pressed() {}
void DestinationKey::pressNotified() {}

// This class sets queueSlot to 0 and nothing else, so another value has to come from a deriving
// class. Overriding this hook replaces the "CFQslot" line, unless the override calls this version
// too.
void DestinationKey::notifyQueueSlots() { hostNotify(kelm_string("CFQslot=%1").arg(queueSlot)); }

// ---------------------------------------------------------------------------------------------

bool DestinationKey::countsAsSelected() const {
    // For destination 5 this holds with selectedIndex 5 or -2 and fails once the parent reports 3.
    // A key whose parent never reports a selection therefore still passes its events on.
    return selectedIndex == destination || selectedIndex == neverSelected;
}

// Both park sources start at 0, so source 0 counts as park by default. Setting just ParkSource to
// 99 makes it 0 and 99, as ParkSource2 is still 0.
bool DestinationKey::isParkSource(int source) const { return source == parkSource || source == parkSource2; }

kelm_string DestinationKey::destStatesheet(bool selected) const {
    return selected ? destSelectedState : destUnselectedState;
}
