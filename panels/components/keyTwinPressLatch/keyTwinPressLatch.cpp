#include "keyTwinPressLatch.h"

#include "kelm_export.h"

#include <climits>

namespace {

const char* const ownPanel = "1";
const char* const keyControl = "button";

const int windowTimer = 2;  // the double-push window
const int holdTimer = 3;    // the hold that overrides the lock

const int defaultDoublePushDelay = 2000;
const int defaultHoldDelay = 1000;

// Parents give delays either in milliseconds or, below 100, in seconds.
int delayFromValue(const kelm_string& value) {
    const long long number = value.toInt();
    const long long ms = number < 100 ? number * 1000 : number;
    return ms < INT_MIN ? INT_MIN : static_cast<int>(ms);
}

// A period of 0 would be sent as "ET <id>", which stops the timer instead of starting it, and a
// negative one means nothing to the host: an armed key would then stay armed until the next
// press fires it. Such a setting is kept as given but the key runs on the default.
int usablePeriod(int ms, int fallback) {
    return ms > 0 ? ms : fallback;
}

}  // namespace

keyTwinPressLatch::keyTwinPressLatch(kelm_client_callback* host, const char* path)
    : kelm_script_helper(host, path),
      stylesheet("tovTakeButton"),
      activeStatesheet("tovTakeButtonActive"),
      inactiveStatesheet("tovTakeButtonInactive"),
      locked(false),
      armed(false),
      holdOverride(false),
      holding(false),
      doublePushDelay(defaultDoublePushDelay),
      holdDelay(defaultHoldDelay) {
    introspection.events({"reset=reset", "notify=pressed"})
        .commands({"text=[value]", "Lock=[value]", "reset=reset", "statesheet=[value]"})
        .setting("stylesheet", stylesheet)
        .setting("activeStatesheet", activeStatesheet)
        .setting("inactiveStatesheet", inactiveStatesheet)
        .setting("text", text, ComponentIntrospection::listedAndByName)
        .setting("doublePushDelay", doublePushDelay)
        .setting("holdDelay", holdDelay);
    panelShow(ownPanel, "p1.kelm_ui");
}

void keyTwinPressLatch::buttonCallback(buttonNotify* notify) {
    if (notify->panel() != ownPanel || notify->id() != keyControl) {
        return;
    }
    const kelm_string value = notify->value();
    const bool pressed = value == "pressed";
    if (!pressed && value != "released") {
        return;
    }
    // The hold counts only while the key is still held: its release stops the hold timer even
    // when the parent unlocked the key meanwhile.
    const bool endsUnfinishedHold = !pressed && holding;
    if ((!locked || holdOverride) && !endsUnfinishedHold) {
        handleFreeEvent(pressed);
    } else {
        handleLockedEvent(pressed);
    }
}

void keyTwinPressLatch::handleFreeEvent(bool pressed) {
    // The release that ends a completed hold, and every release of a free key, mean nothing.
    if (!pressed) {
        return;
    }
    hostNotify("reset=reset");
    if (armed) {
        fire();
    } else {
        arm();
    }
}

void keyTwinPressLatch::handleLockedEvent(bool pressed) {
    if (pressed) {
        // The parent hears of the press first, as for every press that counts.
        hostNotify("reset=reset");
        showState(inactiveStatesheet);
        holding = true;
        timerStart(holdTimer, usablePeriod(holdDelay, defaultHoldDelay));
    } else {
        // Let go before the hold time: the lock stands.
        showState(inactiveStatesheet);
        holdOverride = false;
        endHold();
    }
}

void keyTwinPressLatch::endHold() {
    holding = false;
    timerStop(holdTimer);
}

void keyTwinPressLatch::arm() {
    showState(activeStatesheet);
    armed = true;
    timerStart(windowTimer, usablePeriod(doublePushDelay, defaultDoublePushDelay));
}

void keyTwinPressLatch::fire() {
    holdOverride = false;
    armed = false;
    showState(inactiveStatesheet);
    timerStop(windowTimer);
    timerStop(holdTimer);
    hostNotify("button=pressed");
}

void keyTwinPressLatch::disarm() {
    holdOverride = false;
    armed = false;
    showState(inactiveStatesheet);
}

void keyTwinPressLatch::timerCallback(int id) {
    timerStop(id);
    if (id == windowTimer) {
        disarm();
    } else if (id == holdTimer && holding) {
        holding = false;
        // Held long enough: the lock is overridden for one double push window, and the press
        // that ends it fires.
        holdOverride = true;
        armed = true;
        showState(activeStatesheet);
        timerStart(windowTimer, usablePeriod(doublePushDelay, defaultDoublePushDelay));
    }
}

void keyTwinPressLatch::revertiveCallback(revertiveNotify*) {
    // The key registers for no device.
}

kelm_string keyTwinPressLatch::parentCallback(parentNotify* notify) {
    const kelm_string command = notify->command();
    const kelm_string value = notify->value();

    if (command == "doublePushDelay") {
        doublePushDelay = delayFromValue(value);
    } else if (command == "holdDelay") {
        holdDelay = delayFromValue(value);
    } else if (command == "text") {
        text = value;
        textPut("text", value, ownPanel, keyControl);
    } else if (command == "stylesheet") {
        stylesheet = value;
        textPut("stylesheet", value, ownPanel, keyControl);
    } else if (command == "statesheet") {
        showState(value);
    } else if (command == "inactiveStatesheet") {
        inactiveStatesheet = value;
        showState(value);
    } else if (command == "activeStatesheet") {
        activeStatesheet = value;
    } else if (command == "Lock") {
        setLock(value);
    } else if (command == "reset") {
        holding = false;
        timerStop(holdTimer);
        timerStop(windowTimer);
        disarm();
    }
    return kelm_string();
}

void keyTwinPressLatch::setLock(const kelm_string& value) {
    const bool wasLocked = locked;
    const kelm_string lowered = value.lower();
    if (lowered == "true" || lowered.startsWith("lock") || value == "1") {
        locked = true;
    } else if (lowered == "false" || lowered.startsWith("unlock") || value == "0") {
        locked = false;
    }
    // Any other word leaves the lock as it was: a garbled lock text must not unlock a take.

    // A hold is made against the lock that stood when the key went down; once that lock is
    // lifted the hold means nothing, and it must not arm the key for a single press.
    if (locked != wasLocked && holding) {
        showState(inactiveStatesheet);
        endHold();
    }
}

void keyTwinPressLatch::showState(const kelm_string& statesheet) {
    textPut("statesheet", statesheet, ownPanel, keyControl);
}

KELM_CLIENT_SCRIPT(keyTwinPressLatch)
