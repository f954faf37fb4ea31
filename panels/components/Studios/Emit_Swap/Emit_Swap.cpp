/*
 * Turns parent commands and key presses into GPI and router commands, and turns device reports
 * back into tallies and mode notifications. Both switching paths meet in switchTo, but neither
 * touches the tallies: those move when a revertive for the tally GPI or the destination reaches
 * showMode. The parent sends its settings first; the GPI instance starts a short timer, and
 * registerDevices then subscribes with whatever settings have arrived. The on-air state is shared
 * by armKeys, buttonCallback and revertiveCallback, which together decide whether the bars key may
 * be used.
 */
#include "Emit_Swap.h"

#include "kelm_export.h"

namespace {

const char* const ownPanel = "1";

const int registrationTimer = 1;
const int disarmTimer = 2;

const char* const normalKey = "NORMAL";
const char* const emergencyKey = "ECUT";
const char* const barsKey = "LINEUP";
const char* const bypassKey = "BYPASS";

const char* const selectedLook = "StdOp_Changeover_selected";
const char* const deselectedLook = "StdOp_Changeover_deselected";

// Ties a mode to the panel control that lights up for it and to the text the parent is sent, so
// showMode can pick both with one pointer.
struct ModeLook {
    const char* tally;
    const char* event;
};
const ModeLook normalLook{"TALLY_NORMAL", "currentmode=normal"};
const ModeLook emergencyLook{"TALLY_ECUT", "currentmode=emergency"};
const ModeLook barsLook{"TALLY_BARS", "currentmode=bars"};
const ModeLook bypassLook{"TALLY_BYPASS", "currentmode=bypass"};

// The tally states of the changeover unit's position.
const int tallyNormal = 0;
const int tallyChangedOver = 1;

}  // namespace

// Devices, indexes and sources start at -1 because 0 is accepted as a real index or source. The
// on-air GPI starts at 0, which the code treats as none.
Emit_Swap::Emit_Swap(kelm_client_callback* host, const char* path)
    : kelm_script_helper(host, path),
      gpiDevice(-1),
      routerDevice(-1),
      destination(-1),
      gpiOutput(-1),
      gpiTally(-1),
      emergencySource(-1),
      barsSource(-1),
      bypassSource(-1),
      onAirGpi(0),
      keysArmed(false) {
    // These are the names and the order in which the component lists its settings to the parent.
    // The mode is listed as "mode" although the command that sets it is "setmode".
    introspection.events({"notify=*"})
        .commands({"=[value]"})
        .setting("gpiinstance", gpiInstance)
        .setting("rtrinstance", routerInstance)
        .setting("layout", layout)
        .setting("mode", mode)
        .setting("dest", destination)
        .setting("gpo", gpiOutput)
        .setting("gpi", gpiTally)
        .setting("emcut", emergencySource)
        .setting("bars", barsSource)
        .setting("bypass", bypassSource)
        .setting("onair", onAirGpi)
        .setting("label", label);
}

kelm_string Emit_Swap::parentCallback(parentNotify* notify) {
    const kelm_string command = notify->command();
    const kelm_string value = notify->value();

    if (command == "gpiinstance") {
        if (storeInstance(value, gpiInstance, gpiDevice)) {
            // The delay lets the destination, tally and on-air settings that follow in the same
            // burst arrive before registerDevices reads them.
            timerStart(registrationTimer, 200);
        }
    } else if (command == "rtrinstance") {
        storeInstance(value, routerInstance, routerDevice);
    } else if (command == "layout") {
        // Sending the layout already in use does not show the panel again.
        if (value != layout) {
            layout = value;
            panelShow(ownPanel, kelm_string("layouts/%1.kelm_ui").arg(layout));
        }
    } else if (command == "setmode") {
        // The mode is stored before switching, so it records the last request even when switchTo
        // refuses it. The mode in force comes from the tallies.
        mode = value;
        switchTo(mode);
    } else if (command == "dest") {
        destination = value.toInt();
    } else if (command == "gpo") {
        gpiOutput = value.toInt();
    } else if (command == "gpi") {
        gpiTally = value.toInt();
    } else if (command == "emcut") {
        emergencySource = value.toInt();
    } else if (command == "bars") {
        barsSource = value.toInt();
    } else if (command == "bypass") {
        bypassSource = value.toInt();
    } else if (command == "enable") {
        armKeys();
    } else if (command == "onair") {
        onAirGpi = value.toInt();
    } else if (command == "label") {
        label = value;
        textPut("text", label, ownPanel, "Label");
    }
    return kelm_string();
}

void Emit_Swap::buttonCallback(buttonNotify* notify) {
    // Both the press and the release of a key switch: the second asks for what the first did.
    if (notify->panel() != ownPanel) {
        return;
    }
    const kelm_string id = notify->id();
    if (id == normalKey) {
        switchTo("normal");
    } else if (id == emergencyKey) {
        switchTo("emergency");
    } else if (id == barsKey) {
        // Armed while off air, the key may be used after the output went on air.
        if (onAirState.is(1)) {
            debug("Emit_Swap LINEUP refused: the output is on air (GPI %1), no bars sent", kelm_string(onAirGpi));
            return;
        }
        switchTo("bars");
    } else if (id == bypassKey) {
        switchTo("bypass");
    }
}

// Names are matched exactly, case included; an unknown name switches nothing. The key handler and
// the parent's "setmode" both end here, and no on-air check is made at this level.
void Emit_Swap::switchTo(const kelm_string& modeName) {
    if (modeName == "normal") {
        // Normal needs only the GPI output, so it still works when the router, the destination or
        // the sources are not set.
        if (gpiDevice <= 0 || gpiOutput < 0) {
            debug("Emit_Swap no changeover GPI configured (device %1, gpo %2)", kelm_string(gpiDevice),
                  kelm_string(gpiOutput));
            return;
        }
        gpiSet(gpiDevice, false, gpiOutput, false);
    } else if (modeName == "emergency") {
        changeOver(emergencySource);
    } else if (modeName == "bars") {
        changeOver(barsSource);
    } else if (modeName == "bypass") {
        changeOver(bypassSource);
    }
}

void Emit_Swap::changeOver(int source) {
    // Changing the output over to a destination that cannot be given its source would put
    // whatever the destination carries on air, so an incomplete set-up switches nothing.
    if (gpiDevice <= 0 || gpiOutput < 0 || routerDevice <= 0 || destination < 0 || source < 0) {
        debug("Emit_Swap changeover not configured (gpi device %1, gpo %2, router %3, dest %4, source %5)",
              kelm_string(gpiDevice), kelm_string(gpiOutput), kelm_string(routerDevice), kelm_string(destination),
              kelm_string(source));
        return;
    }
    // With device 7, output 3, router 5, destination 12 and source 20, this sets output 3 of
    // device 7 to 1 and routes source 20 to destination 12.
    gpiSet(gpiDevice, true, gpiOutput, false);
    routerCrosspoint(routerDevice, source, destination, "", false);
}

void Emit_Swap::timerCallback(int id) {
    // Stopping the timer first makes each start count once; otherwise it could fire again and
    // repeat the registration or the disarming.
    timerStop(id);
    if (id == registrationTimer) {
        registerDevices();
    } else if (id == disarmTimer) {
        disarmKeys();
    }
}

void Emit_Swap::registerDevices() {
    if (gpiDevice > 0) {
        // The last argument adds this registration to the device's others, so the tally and on-air
        // GPIs can both be watched on one device. Index 0 is valid for the tally but means none
        // for the on-air GPI.
        if (gpiTally >= 0) gpiRegister(gpiDevice, gpiTally, gpiTally, true);
        if (onAirGpi > 0) gpiRegister(gpiDevice, onAirGpi, onAirGpi, true);
        // Polling fetches the present state, so the tallies are right from the start and need not
        // wait for a change.
        if (gpiTally >= 0) gpiPoll(gpiDevice, gpiTally, gpiTally);
        if (onAirGpi > 0) gpiPoll(gpiDevice, onAirGpi, onAirGpi);
    }
    if (routerDevice > 0 && destination >= 0) {
        routerRegister(routerDevice, destination, destination, false);
        routerPoll(routerDevice, destination, destination);
    }
}

void Emit_Swap::armKeys() {
    timerStart(disarmTimer, 2000);
    // Set so that an on-air report arriving during the armed time knows it has to take the bars
    // key away again.
    keysArmed = true;
    controlEnable(ownPanel, normalKey);
    controlEnable(ownPanel, emergencyKey);
    // Bars never go out on an output that is on air from an operator's key.
    if (!onAirState.is(1)) {
        controlEnable(ownPanel, barsKey);
    }
    controlEnable(ownPanel, bypassKey);
}

void Emit_Swap::disarmKeys() {
    keysArmed = false;
    controlDisable(ownPanel, normalKey);
    controlDisable(ownPanel, emergencyKey);
    controlDisable(ownPanel, barsKey);
    controlDisable(ownPanel, bypassKey);
}

void Emit_Swap::revertiveCallback(revertiveNotify* notify) {
    const int index = notify->index();
    if (notify->kind() == kelmKindGpi && gpiDevice > 0 && notify->device() == gpiDevice) {
        // The on-air GPI comes first: when it is also the tally GPI it is read only as on air.
        if (onAirGpi > 0 && index == onAirGpi) {
            onAirState = Reported{true, notify->value()};
            debug("Emit_Swap rinfo=%1, rsinfo=%2", kelm_string(notify->value()), notify->text());
            // Going on air while the keys are armed takes bars off them at once.
            if (onAirState.is(1) && keysArmed) {
                controlDisable(ownPanel, barsKey);
            }
        } else if (gpiTally >= 0 && index == gpiTally) {
            tallyState = Reported{true, notify->value()};
            showMode();
        }
    } else if (notify->kind() == kelmKindRouter && routerDevice > 0 && notify->device() == routerDevice &&
               destination >= 0 && index == destination) {
        routedSource = Reported{true, notify->value()};
        showMode();
    }
}

// Redraws from the stored reports, and runs on each tally or destination report, so the parent can
// hear the same mode more than once.
void Emit_Swap::showMode() {
    // All four tallies go dark first, so a state that matches no mode, such as an unknown source
    // on the destination, leaves none lit and sends no event.
    for (const ModeLook* look : {&normalLook, &emergencyLook, &barsLook, &bypassLook}) {
        textPut("statesheet", deselectedLook, ownPanel, look->tally);
    }
    const ModeLook* inForce = nullptr;
    if (tallyState.is(tallyNormal)) {
        inForce = &normalLook;
    } else if (tallyState.is(tallyChangedOver)) {
        // The order settles shared sources: if emergency and bars both use source 20, a
        // changed-over unit with 20 routed shows emergency.
        if (routedSource.is(emergencySource)) {
            inForce = &emergencyLook;
        } else if (routedSource.is(barsSource)) {
            inForce = &barsLook;
        } else if (routedSource.is(bypassSource)) {
            inForce = &bypassLook;
        }
    }
    if (inForce) {
        textPut("statesheet", selectedLook, ownPanel, inForce->tally);
        hostNotify(inForce->event);
    }
}

KELM_CLIENT_SCRIPT(Emit_Swap)
