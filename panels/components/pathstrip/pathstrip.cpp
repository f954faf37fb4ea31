/*
 * Traces a signal path upstream through routers and draws each point on the next button of a bar.
 * A source or destination given by the parent starts the trace; a timer then draws one step, and
 * the bar registers for the destination that carries the signal on. The revertive names the source
 * routed there and starts the timer for the next step, until no tie line, no routed source or no
 * button is left. The current device, index, port, name and step kind carry the trace between
 * callbacks. Instance and panel have to be set before a trace starts, as they supply the device
 * and the buttons.
 */
#include "pathstrip.h"

#include "kelm_export.h"

namespace {

const char* const ownPanel = "1";
const char* const buttonPrefix = "button_";
// Has to equal the length of buttonPrefix: buttonCallback cuts that many characters off an id to
// get the button number.
const int buttonPrefixLength = 7;
const int traceTimer = 1;
const int maxTraceLists = 20;

// Databases whose names are used as navigation targets, one for sources and one for destinations,
// looked up with the same index as the port drawn.
const int sourceNavigationDatabase = 6;
const int destNavigationDatabase = 7;
const char* const navigationPixmap = "/images/navigateAvailable.png";

}  // namespace

pathstrip::pathstrip(kelm_client_callback* host, const char* path)
    : kelm_script_helper(host, path),
      readOnly(false),
      stepKind(noTrace),
      currentDevice(0),
      currentIndex(1),
      currentPort(0),
      step(0),
      packageMode(false),
      dynamic(false),
      blankLook("default"),
      sourceLook("source_selected"),
      routeLook("default"),
      destinationLook("dest_selected") {
    // The trace bar answers every return with all its settings, whatever the value.
    introspection.commands({"dest=<dest index>", "source=<source index>"})
        .everyReturnListsAll()
        .setting("panel", panelFile)
        .setting("stylesheet.destination", destinationLook)
        .setting("stylesheet.source", sourceLook)
        .setting("stylesheet.route", routeLook)
        .setting("stylesheet.unused", blankLook)
        .setting("dynamic", [this] { return kelm_string(dynamic ? 1 : 0); });
    // The lists are read here only, so a change to these settings reaches a bar when it is created
    // again.
    readTraceLists();
}

// Reads the settings numbered from 1 with three digits, "Index_001" first. Each holds a
// comma-separated list of routers, and the first of them is the router whose sources the list
// helps to follow.
void pathstrip::readTraceLists() {
    for (int number = 1; number <= maxTraceLists; ++number) {
        const kelm_string routers = getObjectSetting("pathstrip", "Index_" + kelm_string(number, '0', 3));
        // The first empty setting ends the scan, so a gap at 3 hides entries 4 and up.
        if (routers.isEmpty()) {
            break;
        }
        traceLists.push_back(kelm_stringlist(routers, ','));
    }
}

// ---------------------------------------------------------------------------------------------
// Parameters
// ---------------------------------------------------------------------------------------------

kelm_string pathstrip::parentCallback(parentNotify* notify) {
    const kelm_string command = notify->command();
    const kelm_string value = notify->value();

    if (command == "instance") {
        instance = value;
        packageMode = instance.find("package") >= 0;
        reset();
        timerStart(traceTimer, 1);
    } else if (command == "panel") {
        setPanel(value);
    } else if (command == "source") {
        startTrace(sourceStep, value.toInt());
    } else if (command == "dest") {
        startTrace(destStep, value.toInt());
    } else if (command == "stylesheet") {
        setStylesheet(notify);
    } else if (command == "readonly") {
        // Once read-only, a bar stays so.
        if (value == "true") {
            setReadOnly();
        }
    } else if (command == "dynamic") {
        dynamic = value == "1" || value == "true";
    }
    return kelm_string();
}

void pathstrip::setPanel(const kelm_string& file) {
    panelDestroy(ownPanel);
    panelFile = file;
    panelShow(ownPanel, panelFile);
    setSize("1");
    // The ids belong to the panel just shown. They limit how far a trace can be drawn and are the
    // buttons that reset blanks.
    buttons = getIdList(ownPanel, buttonPrefix);
    timerStart(traceTimer, 1);
}

// Resetting first returns the trace to the bar's own instance, whose device the name lookup below
// needs. A negative index therefore just clears the bar.
void pathstrip::startTrace(StepKind kind, int index) {
    reset();
    if (index < 0) {
        return;
    }
    stepKind = kind;
    currentPort = index;
    // Database 0 holds source names and 1 destination names. If the name stays empty, traceStep
    // returns without drawing.
    routerName(currentDevice, kind == sourceStep ? 0 : 1, index, currentName);
    timerStart(traceTimer, 1);
}

// A new look is only stored; buttons already drawn keep theirs until they are drawn or blanked
// again.
void pathstrip::setStylesheet(parentNotify* notify) {
    const kelm_string look = notify->sub(0);
    if (look == "unused") {
        blankLook = notify->value();
    } else if (look == "source") {
        sourceLook = notify->value();
    } else if (look == "route") {
        routeLook = notify->value();
    } else if (look == "destination") {
        destinationLook = notify->value();
    }
}

void pathstrip::setReadOnly() {
    readOnly = true;
    for (const kelm_string& button : buttons) {
        textPut("style", "label", ownPanel, button);
    }
}

// ---------------------------------------------------------------------------------------------
// Tracing
// ---------------------------------------------------------------------------------------------

void pathstrip::reset() {
    // A trace moves this on to other routers, so it has to be looked up again from the instance.
    currentDevice = 0;
    lookupInstance(instance, &currentDevice, nullptr);
    // Give back every registration of the last trace; an unregister of device 0 alone is not
    // understood by every host, and traces would otherwise pile registrations up.
    for (int device : attachedDevices) {
        if (packageMode) {
            infoUnregister(device);
        } else {
            routerUnregister(device);
        }
    }
    attachedDevices.clear();
    routerUnregister(0);
    step = 0;
    for (const kelm_string& button : buttons) {
        textPut("text", "", ownPanel, button);
        textPut("stylesheet", blankLook, ownPanel, button);
        textPut("pixmapalign=topright", ownPanel, button);
        textPut("pixmap=", ownPanel, button);
    }
    // Without this a press on the blank bar could still navigate to a target of the old trace.
    navigationTargets.clear();
    tracePoints.clear();
    // No trace until a new port is given: a revertive of the old trace must not draw on the
    // blank bar.
    stepKind = noTrace;
    currentIndex = 0;
    currentPort = 0;
    currentName = kelm_string();
}

// Each start of the timer gives one step. Revertives only restart it, so a step is not drawn
// inside the revertive callback.
void pathstrip::timerCallback(int id) {
    timerStop(id);
    traceStep();
}

void pathstrip::traceStep() {
    // After endTrace or reset a timer still running ends up here and does nothing.
    if (currentDevice == 0 || currentName.isEmpty() || stepKind == noTrace) {
        return;
    }
    if (!drawStep()) {
        // The panel has no button for a further point, so nothing more is registered for.
        endTrace();
    } else if (stepKind == destStep) {
        followDestination();
    } else {
        followTieLine();
    }
}

// Draws the current point and returns whether a button is left for the next. The step counts the
// points drawn so far, so the first goes to button_1 with step 0, and its navigation target is
// kept under key 0.
bool pathstrip::drawStep() {
    const kelm_string button = buttonId(step + 1);
    textPut("text", currentName, ownPanel, button);
    textPut("stylesheet", stepKind == sourceStep ? sourceLook : destinationLook, ownPanel, button);

    // The port is known when the parent or a revertive gave it; otherwise the name has to be
    // searched on the device.
    const int index = currentPort > 0 ? currentPort : routerIndex(currentDevice, stepKind, currentName);
    kelm_string target;
    routerName(currentDevice, stepKind == sourceStep ? sourceNavigationDatabase : destNavigationDatabase, index,
               target);
    if (navigateAvailable(target)) {
        navigationTargets[step] = target;
        textPut("pixmap", navigationPixmap, ownPanel, button);
    } else {
        textPut("pixmap=", ownPanel, button);
    }
    // The new point is on button step + 1, so this restyles the one before it. At step 2 button_3
    // takes the source look and button_2 falls back to the route look. The first button is left
    // alone and keeps its own look.
    if (step > 1) {
        textPut("stylesheet", routeLook, ownPanel, buttonId(step));
    }
    ++step;
    return buttons.find(buttonId(step + 1)) >= 0;
}

void pathstrip::followDestination() {
    const int index = currentPort > 0 ? currentPort : routerIndex(currentDevice, destStep, currentName);
    // The answer to the registration below is a source, and from here on each further step is one
    // too. The destination look thus appears only on the first button.
    stepKind = sourceStep;
    if (index <= 0) {
        debug("pathstrip:: no destination named %1 on device %2", currentName, kelm_string(currentDevice));
        endTrace();
        return;
    }
    // Set before attaching, because the revertive is recognised as the awaited one by this device
    // and index.
    currentIndex = index;
    attach(currentDevice, currentIndex);
}

// A source of one router continues the path when a router in its list has a destination of the
// same name. The routers are tried in list order, the current one included as it comes first, and
// the first match is taken.
void pathstrip::followTieLine() {
    for (const kelm_stringlist& routers : traceLists) {
        if (routers.count() == 0 || routers[0].toInt() != currentDevice) {
            continue;
        }
        // Only the first list of the router counts.
        kelm_string barredName = currentName;
        // The name is also tried with bars for its spaces, so "CAM 1" finds a destination called
        // "CAM|1".
        barredName.replace(' ', '|');
        for (const kelm_string& item : routers) {
            const int device = item.toInt();
            int index = routerIndex(device, destStep, currentName);
            if (index == 0) {
                index = routerIndex(device, destStep, barredName);
            }
            if (index != 0) {
                currentDevice = device;
                currentIndex = index;
                currentPort = 0;  // the source's index belongs to the router it came from
                attach(currentDevice, currentIndex);
                return;
            }
        }
        break;
    }
    // No router feeds this source, so the path ends here with its buttons left as drawn.
    endTrace();
}

// Registers for and polls a destination of the path; its revertive continues the trace.
void pathstrip::attach(int device, int index) {
    // Remembered so that reset can give the registration back.
    attachedDevices.insert(device);
    if (packageMode) {
        // The last argument adds to the earlier registrations, so points already passed go on
        // reporting their changes.
        infoRegister(device, index, index, true);
        infoPoll(device, index, index);
    } else {
        routerRegister(device, index, index, true);
        routerPoll(device, index, index);
    }
    if (dynamic) {
        // Keeps how many points were drawn before this destination's source. With step 1 the
        // source belongs on button_2, and a later change is redrawn from there.
        tracePoints[PointKey(device, index)] = TracePoint{step, 0};
    }
}

// Stops the tracing only. The drawn buttons, registrations and trace points stay, so a dynamic bar
// still reacts to changes along the finished path.
void pathstrip::endTrace() {
    currentDevice = 0;
    currentIndex = 0;
    currentPort = 0;
    currentName = kelm_string();
}

// Takes the path back to the given step. With step 1 on a bar of five, buttons 3 to 5 are blanked;
// button_2 is left for the caller to redraw or blank.
void pathstrip::clearFrom(int fromStep) {
    step = fromStep;
    for (int number = fromStep + 2; number <= buttons.count(); ++number) {
        blankButton(buttonId(number));
    }
    // Targets are keyed by button number less one, so this also drops the one of the button about
    // to be redrawn.
    navigationTargets.erase(navigationTargets.lower_bound(fromStep), navigationTargets.end());
    for (auto it = tracePoints.begin(); it != tracePoints.end();) {
        // The changed destination itself has exactly this step and stays, so its next change is
        // noticed as well.
        it = it->second.step > fromStep ? tracePoints.erase(it) : std::next(it);
    }
}

void pathstrip::blankButton(const kelm_string& button) {
    textPut("text", "", ownPanel, button);
    textPut("stylesheet", blankLook, ownPanel, button);
    textPut("pixmap=", ownPanel, button);
}

kelm_string pathstrip::buttonId(int number) { return kelm_string(buttonPrefix) + kelm_string(number); }

// ---------------------------------------------------------------------------------------------
// Devices
// ---------------------------------------------------------------------------------------------

int pathstrip::routedSource(revertiveNotify& notify) const {
    // A package device reports a comma-separated text in which the parameter named index is the
    // source; a router gives the number directly.
    if (packageMode) {
        return kelm_stringlist(notify.text(), ',').getNamedParam("index").toInt();
    }
    return notify.value();
}

void pathstrip::revertiveCallback(revertiveNotify* notify) {
    if (notify->kind() != (packageMode ? kelmKindInfo : kelmKindRouter)) {
        return;
    }
    const int device = notify->device();
    const int index = notify->index();
    const int source = routedSource(*notify);

    // The device is 0 once a trace has ended, so a late answer cannot continue it.
    const bool atCurrentPoint = currentDevice != 0 && device == currentDevice && index == currentIndex;
    if (atCurrentPoint) {
        if (source != 0) {
            routerName(currentDevice, 0, source, currentName);
            currentPort = source;
            timerStart(traceTimer, 1);
        } else {
            endTrace();
        }
    }
    if (!dynamic) {
        return;
    }
    auto point = tracePoints.find(PointKey(device, index));
    // A repeated report of the same source must not draw the path again.
    if (point == tracePoints.end() || point->second.source == source) {
        return;
    }
    // Stored for the awaited point too, so its first answer counts as the known state. Only a
    // different source later leads to a redraw.
    point->second.source = source;
    if (!atCurrentPoint) {
        routingChanged(device, point->second.step, source);
    }
}

// The routing changed at a destination the path passed: the path is drawn again from there.
void pathstrip::routingChanged(int device, int fromStep, int source) {
    clearFrom(fromStep);
    if (source == 0) {
        // Nothing routed any more: the path ends at that destination.
        blankButton(buttonId(fromStep + 1));
        endTrace();
        return;
    }
    stepKind = sourceStep;
    currentDevice = device;
    // No destination is awaited until the tie line is followed, so a revertive arriving before
    // that cannot match the current point.
    currentIndex = 0;
    currentPort = source;
    routerName(device, 0, source, currentName);
    timerStart(traceTimer, 1);
}

// ---------------------------------------------------------------------------------------------
// Operator
// ---------------------------------------------------------------------------------------------

void pathstrip::buttonCallback(buttonNotify* notify) {
    if (readOnly) {
        return;
    }
    const kelm_string control = notify->id();
    // One push navigates once: its release is not a second request.
    if (!control.startsWith(buttonPrefix) || notify->value() == "released") {
        return;
    }
    // Buttons count from 1; an id with any other number is no button of the bar.
    const int number = control.mid(buttonPrefixLength).toInt();
    // Text that is no number also gives 0 and is turned away here.
    if (number < 1) {
        return;
    }
    // Targets are stored by step, which counts from 0, so button_3 looks under key 2.
    const auto found = navigationTargets.find(number - 1);
    const kelm_string target = found == navigationTargets.end() ? kelm_string() : found->second;
    // Availability is checked again at the press, as it may differ from when the button was drawn.
    if (navigateAvailable(target)) {
        navigate(target);
    }
}

KELM_CLIENT_SCRIPT(pathstrip)
