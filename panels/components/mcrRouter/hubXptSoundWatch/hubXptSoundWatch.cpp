#include "hubXptSoundWatch.h"

#include "kelm_config.h"
#include "kelm_export.h"
#include "kelm_monitoring_position.h"
#include "kelm_router_formats.h"

namespace {

const char* const ownPanel = "1";
const int initialiseTimer = 1;
const int initialiseDelayMs = 50;

const char* const allControls[] = {"mono", "dual", "stereo", "tally1", "tally2", "label"};

}  // namespace

hubXptSoundWatch::hubXptSoundWatch(kelm_client_callback* host, const char* path)
    : kelm_script_helper(host, path), source(0), initialiseDue(false) {
    introspection.events({"notify=*"})
        .setting("instance2", instance2)
        .setting("dest1param", dest1param)
        .setting("dest2param", dest2param)
        .setting("layout", layoutName)
        .setting("label", label)
        .setting("source", source);
    monitor1.tally = "tally1";
    monitor2.tally = "tally2";
    panelShow(ownPanel, "p1.kelm_ui");
}

// ---------------------------------------------------------------------------------------------
// Parameters
// ---------------------------------------------------------------------------------------------

kelm_string hubXptSoundWatch::parentCallback(parentNotify* notify) {
    const kelm_string command = notify->command();
    const kelm_string value = notify->value();

    if (command == "instance") {
        instance = value;
    } else if (command == "instance2") {
        instance2 = value;
    } else if (command == "dest1param") {
        dest1param = value;
        initialiseDue = true;
        timerStart(initialiseTimer, initialiseDelayMs);
    } else if (command == "dest2param") {
        dest2param = value;
    } else if (command == "layout") {
        // The label belongs on whichever layout is shown, also when it came before the layout.
        if (applyLayout(ownPanel, layoutName, *this, notify) && !label.isEmpty()) {
            textPut("text", label, ownPanel, "label");
        }
    } else if (command == "source") {
        source = value.toInt();
    } else if (command == "label") {
        label = value;
        textPut("text", label, ownPanel, "label");
    }
    return kelm_string();
}

// ---------------------------------------------------------------------------------------------
// Initialisation
// ---------------------------------------------------------------------------------------------

void hubXptSoundWatch::timerCallback(int id) {
    timerStop(id);
    if (id == initialiseTimer) {
        initialise();
    }
}

void hubXptSoundWatch::initialise() {
    initialiseDue = false;
    readDest1param = dest1param;
    readDest2param = dest2param;
    const kelm_stringlist position = monitoringPosition(getWorkstation());
    const int dest1 = position.getNamedParam(dest1param).toInt();
    const int dest2 = position.getNamedParam(dest2param).toInt();
    debug("hubXptSoundWatch  instance=%1, dest1param=%2, dest2param=%3 dest1=%4 dest2=%5", instance, dest1param,
          dest2param, kelm_string(dest1), kelm_string(dest2));

    type = kelm_config(kelm_string("instances.%1").arg(instance)).attr("type").lower();

    monitor1 = placeMonitor(dest1, "tally1");
    monitor2 = placeMonitor(dest2, "tally2");
    watch(monitor1, false);
    watch(monitor2, true);

    if (dest1 == 0 && dest2 == 0) {
        for (const char* control : allControls) {
            controlHide(ownPanel, control);
        }
    }
}

hubXptSoundWatch::Monitor hubXptSoundWatch::placeMonitor(int destination, const char* tally) {
    // Each destination goes to its own device of the pair by the shared 4096 split, so a pair
    // that straddles the split routes both halves correctly, and 4096 itself stays on the first
    // device.
    Monitor monitor;
    monitor.tally = tally;
    const DevicePairSlot at = splitOverDevicePair(destination);
    if (!at.isValid()) {
        return monitor;
    }
    lookupInstance(at.device == DevicePairSlot::first ? instance : instance2, &monitor.device, nullptr);
    monitor.slot = at.slot;
    return monitor;
}

void hubXptSoundWatch::watch(const Monitor& monitor, bool addToEarlier) {
    if (!monitor.isSet()) {
        return;
    }
    if (type == "infodriver") {
        infoRegister(monitor.device, monitor.slot, monitor.slot, addToEarlier);
        infoPoll(monitor.device, monitor.slot, monitor.slot);
    } else if (type == "router") {
        routerRegister(monitor.device, monitor.slot, monitor.slot, addToEarlier);
        routerPoll(monitor.device, monitor.slot, monitor.slot);
    }
}

// ---------------------------------------------------------------------------------------------
// Operator
// ---------------------------------------------------------------------------------------------

void hubXptSoundWatch::buttonCallback(buttonNotify* notify) {
    if (notify->panel() != ownPanel) {
        return;
    }
    const kelm_string button = notify->id();
    if (button != "mono" && button != "dual" && button != "stereo") {
        return;
    }
    if (notify->value() == "released" && button == pressedButton) {
        pressedButton = kelm_string();
        return;
    }
    pressedButton = notify->value() == "pressed" ? button : kelm_string();
    buttonPressed(button);
}

// Only entries other than those the monitors were read for make a press wait: the same entries
// sent again are read again, but the monitors held are theirs already.
bool hubXptSoundWatch::monitorsBeingRead() const {
    return initialiseDue && (dest1param != readDest1param || dest2param != readDest2param);
}

void hubXptSoundWatch::buttonPressed(const kelm_string& button) {
    // The monitors held are those of the entries named before: routing to them now would switch
    // monitors this desk no longer names.
    if (monitorsBeingRead()) {
        debug("hubXptSoundWatch  %1 refused: waits for the monitor destinations '%2' and '%3' to be read, nothing "
              "routed",
              button, dest1param, dest2param);
        return;
    }
    route(source, monitor1);
    if (button == "dual") {
        route(source, monitor2);
    } else if (button == "stereo") {
        // The right leg is the next source; an infodriver's "no source" stays no source.
        const bool noSource = infodriverType() && source == 0;
        const std::optional<int> next = noSource ? 0 : boundedSum(source, 1);
        if (!next) {
            debug("hubXptSoundWatch  source %1 has no next source: right leg not routed", kelm_string(source));
            return;
        }
        route(*next, monitor2);
    }
}

void hubXptSoundWatch::route(int routedSource, const Monitor& monitor) {
    // A destination the monitoring position does not name is no monitor to route to.
    if (!monitor.isSet()) {
        return;
    }
    if (infodriverType()) {
        infoWrite(monitor.device, kelm_string(routedSource), monitor.slot, false);
    } else {
        routerCrosspoint(monitor.device, routedSource, monitor.slot, kelm_string(), false);
    }
}

bool hubXptSoundWatch::infodriverType() const { return type == "infodriver"; }

// ---------------------------------------------------------------------------------------------
// Devices
// ---------------------------------------------------------------------------------------------

void hubXptSoundWatch::revertiveCallback(revertiveNotify* notify) {
    const int device = notify->device();
    const int index = notify->index();
    const bool onFirst = monitor1.is(device, index);
    const bool onSecond = monitor2.is(device, index);
    if (!onFirst && !onSecond) {
        return;
    }
    kelm_string shown;
    if (notify->kind() == kelmKindRouter) {
        shown = notify->text();
    } else if (notify->kind() == kelmKindInfo) {
        // An infodriver standing for a router holds the source number; its name comes from
        // the device's source names.
        routerName(device, 0, notify->text().toInt(), shown);
    } else {
        return;
    }
    if (onFirst) {
        textPut("text", shown, ownPanel, monitor1.tally);
    }
    if (onSecond) {
        textPut("text", shown, ownPanel, monitor2.tally);
    }
}

KELM_CLIENT_SCRIPT(hubXptSoundWatch)
