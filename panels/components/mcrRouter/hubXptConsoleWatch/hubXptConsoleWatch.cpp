/*
 * Routes a desk's chosen source to its monitors and shows on tallies what the monitors carry.
 * Settings from the parent store the devices and the source, and a short timer then registers and
 * polls those devices. Button releases make crosspoints or write IP monitor inputs, while the
 * revertives that come back update tallies, styles and the third monitor's and sidecar's current
 * destinations. The destinations array ties the two directions together: presses and new sources
 * route to its entries, and revertives are matched against it by index. Whatever changes the third
 * monitor's destination must therefore update both desk.deskPackage3 and destinations[desk3].
 */
#include "hubXptConsoleWatch.h"

#include "kelm_export.h"
#include "kelm_monitoring_position.h"
#include "kelm_router_formats.h"

namespace {

// The id under which the constructor shows the panel; the later control and text calls address
// their controls through it, so it must match the one given to panelShow.
const char* const ownPanel = "1";
const char* const waveformMonitor = "WFM";

const int registrationTimer = 1;
// Registration waits this long after the router instance is stored, so device settings that arrive
// just behind it are already known when registerDevices runs once for them together.
const int registrationDelayMs = 200;
const int pressCountTimer = 2;
// The window for repeated presses: when it runs out, the press count goes back to 0.
const int pressCountDelayMs = 400;
const int swapTimer = 3;
// The gap between the two halves of a swap, the write to the third monitor's slot and the write to
// the sidecar's.
const int swapDelayMs = 150;

// A flag infodriver holds one slot per router destination.
const int flagSlots = 4096;
// In an entry of the IP monitor's database 4, the desk monitors' own router.
const int ownRouterNumber = 200;
// The device whose database 0 names the measurement devices WFM_ADJUST may adjust.
const int measurementDevices = 190;
// The router name in a waveform monitor's take that means the sidecar's QTR monitor.
const char* const qtrRouterName = "UK_RTR_QTR";

// Indexed by Position, so the order here must match the enum. Each name is also the stem of the
// tally's name: CONSOLEWATCH_1 has the tally CONSOLEWATCH_1_TALLY.
const char* const positionControls[hubXptConsoleWatch::positionCount] = {
    "CONSOLEWATCH_1", "CONSOLEWATCH_2", "CONSOLEWATCH_3", "CONSOLEWATCH_3VR", "STACK_L",
    "STACK_R",        "DELEC_1",        "DELEC_2",        "SIDECAR",
};

// These two tallies stand in for the normal ones while an IP monitor shows a destination of
// another router. The input handlers show one of the pair and hide the other.
const char* const thirdMonitorOtherRouterTally = "DESKSMR_3_TALLY";
const char* const sidecarOtherRouterTally = "SIDECARSMR_TALLY";

// The controls of the IP monitors, hidden on a desk whose third monitor has no IP inputs.
const char* const ipMonitorControls[] = {
    "IPSDHD1", "IPSDHD2", "WFM", "SIDECAR", "SIDECAR_TALLY", "SIDECARSMR_TALLY", "WFM_ADJUST", "SWAP",
};

const char* const unpressedColour = "#cfcbc0";
const char* const followingColour = "red";

// Gives the stylesheet for a look, or null when the look asks for no change; the caller must test
// for null before using it.
const char* tallySheet(HighwayFlags::Look look) {
    switch (look) {
    case HighwayFlags::Look::changed:
        return "mcrMRtrTally_Changed";
    case HighwayFlags::Look::inHighway:
        return "mcrMRtrTally_InHwy";
    case HighwayFlags::Look::normal:
        return "mcrMRtrMonTally_Normal";
    case HighwayFlags::Look::none:
        break;
    }
    return nullptr;
}

// An entry of the IP monitor's database 4: "<router>,<destination>".
struct IpInputRoute {
    // Zero marks a part that is not known, and isValid rejects a route in which either part is
    // still zero.
    int router = 0;
    int destination = 0;

    bool isValid() const { return router > 0 && destination > 0; }
    bool onOwnRouter() const { return router == ownRouterNumber; }
};

// Looks an input value up in database 4 and splits the entry at the comma. An entry "200,37" gives
// router 200 and destination 37, which is on the desk monitors' own router. Callers must check
// isValid before they use the result.
IpInputRoute ipInputRoute(kelm_script_helper& component, int ipMonDevice, int value) {
    kelm_string entry;
    component.routerName(ipMonDevice, 4, value, entry);
    kelm_string router;
    kelm_string destination;
    entry.split(',', router, destination);
    IpInputRoute route;
    route.router = router.toInt();
    route.destination = destination.toInt();
    return route;
}

}  // namespace

// The starting values matter before the first revertive. A lastPressedDestination of -1 equals no
// configured destination and not the 0 of an unconfigured one, so the very first press cannot
// count as a repeat. The followFlags entries are in Position order: the three desk monitors start
// at 0 and can be switched to following, the others stay at -1. The IP input values start at 0,
// which writeIpInput refuses to write.
hubXptConsoleWatch::hubXptConsoleWatch(kelm_client_callback* host, const char* path)
    : kelm_script_helper(host, path),
      routerDevice(-1),
      packageDevice(0),
      highwayDevice(-1),
      changedDevice(0),
      ipMonDevice(0),
      source(0),
      destinations{},
      followFlags{0, 0, 0, -1, -1, -1, -1, -1, -1},
      highwayValues{},
      changedValues{},
      sdhdPort1(0),
      sdhdPort2(0),
      sdhdMode(-1),
      thirdMonitorInput(0),
      sidecarDestination(0),
      sidecarInput(0),
      mainIpRouter(-1),
      mainIpDestination(-1),
      sidecarIpRouter(-1),
      sidecarIpDestination(-1),
      mainIpValue(0),
      sidecarIpValue(0),
      swapPendingValue(0),
      lastPressedDestination(-1),
      pressCount(0) {
    introspection.events({"notify=*"})
        .commands({"myParam=[value]"})
        .setting("instance", instance)
        .setting("ScePkgIDinstance", packageInstance)
        .setting("HwyMgrinstance", highwayInstance)
        .setting("Changedinstance", changedInstance)
        .setting("IPMoninstance", ipMonInstance)
        .setting("source", source)
        .setting("layout", layoutName);
    panelShow(ownPanel, "p1.kelm_ui");
    const int workstation = getWorkstation();
    // Must run before the registration timer fires, since registerDevices takes the destinations
    // and IP monitor slots from what is read here.
    readMonitoringPosition();
    debug("hubXptConsoleWatch >>>>>> Workstation number is %1", kelm_string(workstation));
}

// Fills desk from the workstation's named parameters and then derives the destinations array from
// it. The array is a copy, so later changes to a field of desk do not reach it by themselves.
void hubXptConsoleWatch::readMonitoringPosition() {
    const kelm_stringlist position = monitoringPosition(getWorkstation());
    auto value = [&position](const char* id) { return position.getNamedParam(id).toInt(); };

    desk.deskPackage1 = value("DeskPackage1");
    desk.deskPackage2 = value("DeskPackage2");
    desk.deskPackage3 = value("DeskPackage3");
    // The two IP choices matter only to a third monitor that has no fixed destination.
    if (desk.deskPackage3 == 0) {
        desk.deskPackage3_1 = value("DeskPackage3.1");
        desk.deskPackage3_2 = value("DeskPackage3.2");
    }
    desk.vrdPackage = value("DeskVRDPackage");
    desk.vrdSource = value("DeskVRDSource");
    desk.stackLeft = value("StackPackage_L");
    desk.stackRight = value("StackPackage_R");
    desk.delec1 = value("DeskDelec1");
    desk.delec2 = value("DeskDelec2");
    desk.ipmonPixmon = value("IPmon_Pixmon");
    desk.ipmonSidecar = value("IPmon_Sidecar");
    desk.pixmonSdhd1 = value("IPmon_Pixmon_SDHD1");
    desk.pixmonSdhd2 = value("IPmon_Pixmon_SDHD2");
    desk.sidecarSdhd1 = value("IPmon_Sidecar_SDHD1");
    desk.sidecarSdhd2 = value("IPmon_Sidecar_SDHD2");
    desk.sidecarPackageSdhd1 = value("SidecarPackage_SDHD1");
    desk.sidecarPackageSdhd2 = value("SidecarPackage_SDHD2");

    // The order is that of Position. The VR source is left out because it is a source, routed to
    // the third monitor by vrMonitorPressed, and not a destination. The sidecar starts on its
    // SD/HD 1 package until an IP monitor revertive names another destination.
    destinations = {desk.deskPackage1, desk.deskPackage2, desk.deskPackage3, desk.vrdPackage, desk.stackLeft,
                    desk.stackRight,   desk.delec1,       desk.delec2,       desk.sidecarPackageSdhd1};
}

// ---------------------------------------------------------------------------------------------
// Parameters
// ---------------------------------------------------------------------------------------------

kelm_string hubXptConsoleWatch::parentCallback(parentNotify* notify) {
    const kelm_string command = notify->command();
    const kelm_string value = notify->value();

    if (command == "instance") {
        // Only the router instance starts the registration timer; the other instances are just
        // stored, and registerDevices uses whichever of them are known when the timer fires.
        if (storeInstance(value, instance, routerDevice)) {
            timerStart(registrationTimer, registrationDelayMs);
        }
    } else if (command == "ScePkgIDinstance") {
        storeInstance(value, packageInstance, packageDevice);
    } else if (command == "HwyMgrinstance") {
        storeInstance(value, highwayInstance, highwayDevice);
    } else if (command == "Changedinstance") {
        storeInstance(value, changedInstance, changedDevice);
    } else if (command == "IPMoninstance") {
        storeInstance(value, ipMonInstance, ipMonDevice);
    } else if (command == "source") {
        // A repeat of the current source is ignored, so it does not route the following monitors
        // again or poll the package once more.
        if (value.toInt() != source) {
            source = value.toInt();
            debug("hubXptConsoleWatch >>>>>> New source to monitor is %1", kelm_string(source));
            newSource();
        }
    } else if (command == "layout") {
        applyLayout(ownPanel, layoutName, *this, notify);
    }
    return kelm_string();
}

// Routes the new source to the positions that follow it, then asks for its package. A source of 0
// or less routes and asks nothing, so the monitors keep what they carry.
void hubXptConsoleWatch::newSource() {
    if (source > 0) {
        for (int i = desk1; i < sidecar; ++i) {
            // Only a flag of 1 routes, so positions marked -1 are passed over although the loop
            // visits them. The third monitor uses its entry in destinations, which the IP input
            // methods keep up to date.
            if (followFlags[i] == 1 && destinations[i] > 0) {
                routerCrosspoint(routerDevice, source, destinations[i], "FULL", false);
            }
        }
    }
    // The source's package tells which SD/HD levels it has.
    if (packageDevice > 0 && source > 0) {
        // The package device is read at the slot numbered like the source. The answer reaches
        // packageChanged through revertiveCallback.
        infoRegister(packageDevice, source, source, false);
        infoPoll(packageDevice, source, source);
    }
}

// ---------------------------------------------------------------------------------------------
// Timers
// ---------------------------------------------------------------------------------------------

void hubXptConsoleWatch::timerCallback(int id) {
    // Stopping the timer first makes each of the three timers fire once per start.
    timerStop(id);
    switch (id) {
    case registrationTimer:
        registerDevices();
        break;
    case pressCountTimer:
        pressCount = 0;
        break;
    case swapTimer:
        // The second half of a swap: the sidecar gets the value saved at the press, not
        // mainIpValue, which may have changed since.
        writeIpInput(swapPendingValue, desk.ipmonSidecar);
        break;
    default:
        break;
    }
}

// Registers with the devices first and polls the single positions afterwards, so that the answers
// find a registration in place. Optional devices are skipped while their number is not positive,
// and the sidecar's IP slot is considered only when the third monitor has one too.
void hubXptConsoleWatch::registerDevices() {
    routerRegister(routerDevice, 1, getDatabaseSize(routerDevice, 1), false);
    if (highwayDevice > 0) {
        infoRegister(highwayDevice, 1, flagSlots, false);
    }
    if (changedDevice > 0) {
        infoRegister(changedDevice, 1, flagSlots, false);
    }
    if (desk.ipmonPixmon > 0 && ipMonDevice > 0) {
        infoRegister(ipMonDevice, desk.ipmonPixmon, desk.ipmonPixmon, false);
        infoPoll(ipMonDevice, desk.ipmonPixmon, desk.ipmonPixmon);
        if (desk.ipmonSidecar > 0) {
            infoRegister(ipMonDevice, desk.ipmonSidecar, desk.ipmonSidecar, true);
            infoPoll(ipMonDevice, desk.ipmonSidecar, desk.ipmonSidecar);
        }
    }
    debug("hubXptConsoleWatch  >>>>>> Desk Mon Pkgs are %1, %2, %3, %4, %5, %6, %7, %8",
          kelm_string(desk.deskPackage1), kelm_string(desk.deskPackage2), kelm_string(desk.deskPackage3),
          kelm_string(desk.vrdPackage), kelm_string(desk.vrdSource), kelm_string(desk.stackLeft),
          kelm_string(desk.stackRight), kelm_string(desk.delec1));

    for (int i = desk1; i < sidecar; ++i) {
        // An IP third monitor gets its destination from the IP monitor's revertive instead.
        if (destinations[i] > 0 && (i != desk3 || desk.ipmonPixmon == 0)) {
            preparePosition(static_cast<Position>(i), destinations[i]);
        }
    }
    // Without an input value for either SD/HD level there is nothing to choose or swap, so the
    // whole group goes, including the sidecar and the waveform monitor.
    if (desk.pixmonSdhd1 == 0 && desk.pixmonSdhd2 == 0) {
        for (const char* control : ipMonitorControls) {
            controlHide(ownPanel, control);
        }
    }
    if (desk.ipmonSidecar >= 1) {
        // The destination may be 0 here; preparePosition then polls nothing but still enables the
        // button.
        preparePosition(sidecar, desk.sidecarPackageSdhd1);
    }
}

// Asks for the current state of one position and makes its button usable. It is called at
// registration and again whenever the third monitor or the sidecar moves to another destination on
// the desk's router, because the tally would otherwise go on showing the text and flags of the
// previous one.
void hubXptConsoleWatch::preparePosition(Position position, int destination) {
    // Every position is asked for, also one prepared before the registrations or beyond them.
    // A position without a destination (a monitoring position that leaves it out), a router
    // never named, or a flag device not known has nothing to ask.
    if (destination >= 1) {
        if (routerDevice >= 0) {
            routerPoll(routerDevice, destination, destination);
        }
        if (highwayDevice > 0) {
            infoPoll(highwayDevice, destination, destination);
        }
        if (changedDevice > 0) {
            infoPoll(changedDevice, destination, destination);
        }
    }
    // Enabling stands outside the destination check, so a position that was prepared without a
    // destination can still be pressed.
    controlEnable(ownPanel, positionControls[position]);
    if (position == deskVR) {
        // The VR button is labelled with its destination's name from database 3; the other buttons
        // keep the text they have.
        kelm_string name;
        routerName(routerDevice, 3, destination, name);
        textPut("text", name, ownPanel, positionControls[position]);
    }
}

// ---------------------------------------------------------------------------------------------
// Operator
// ---------------------------------------------------------------------------------------------

void hubXptConsoleWatch::buttonCallback(buttonNotify* notify) {
    const kelm_string control = notify->id();
    if (notify->panel() == ownPanel && notify->value() == "released") {
        releasedButton(control);
    } else if (control == waveformMonitor) {
        waveformMonitorEvent(notify);
    }
}

// Tallies are tested before the buttons. A released tally only reports its destination to the host
// as, for example, "dest=37", and routes nothing.
void hubXptConsoleWatch::releasedButton(const kelm_string& control) {
    for (int i = desk1; i < positionCount; ++i) {
        const Position position = static_cast<Position>(i);
        if (control == tallyOf(position)) {
            // The third monitor and the sidecar report the destination that a press would use now.
            // For the sidecar this can differ from its array entry, because packageChanged moves
            // sidecarDestination without touching destinations.
            const int destination = position == desk3     ? desk.deskPackage3
                                    : position == sidecar ? sidecarDestination
                                                          : destinations[i];
            hostNotify(kelm_string("dest=%1").arg(destination));
            return;
        }
    }

    if (control == "CONSOLEWATCH_1") {
        selectPosition(desk1, desk.deskPackage1);
    } else if (control == "CONSOLEWATCH_2") {
        selectPosition(desk2, desk.deskPackage2);
    } else if (control == "CONSOLEWATCH_3") {
        thirdMonitorPressed();
    } else if (control == "CONSOLEWATCH_3VR") {
        vrMonitorPressed();
    } else if (control == "STACK_L") {
        selectPosition(stackLeft, desk.stackLeft);
    } else if (control == "STACK_R") {
        selectPosition(stackRight, desk.stackRight);
    } else if (control == "DELEC_1") {
        selectPosition(delec1, desk.delec1);
    } else if (control == "DELEC_2") {
        selectPosition(delec2, desk.delec2);
    } else if (control == "SIDECAR") {
        sidecarPressed();
    } else if (control == "IPSDHD1") {
        chooseThirdMonitorInput(desk.deskPackage3_1, desk.pixmonSdhd1);
    } else if (control == "IPSDHD2") {
        chooseThirdMonitorInput(desk.deskPackage3_2, desk.pixmonSdhd2);
    } else if (control == "WFM_ADJUST") {
        hostNotify(kelm_string("ADJUST=%1").arg(measurementDevice));
    } else if (control == "SWAP") {
        swapPressed();
    }
}

// Routes the source to the position and decides from the run of presses whether the position
// follows. With destination 12 pressed after another monitor, the first press leaves the count at
// 0, a second within the window makes it 1 and a third makes it 2, which turns the button red and
// sets the flag. A press that leaves the count at another value ends following.
void hubXptConsoleWatch::selectPosition(Position position, int destination) {
    const char* control = positionControls[position];
    // The colour is reset on every press; a press that starts following paints it red again
    // further down.
    textPut("colour.background", unpressedColour, ownPanel, control);
    // A position whose destination the desk does not have routes nothing, but still counts.
    if (source > 0 && destination > 0) {
        routerCrosspoint(routerDevice, source, destination, "FULL", false);
    }

    // Presses count only while they are of one destination: pressing another one starts again,
    // so a position never starts following on presses that were partly of another monitor.
    if (destination == lastPressedDestination) {
        ++pressCount;
        timerStart(pressCountTimer, pressCountDelayMs);
    } else {
        pressCount = 0;
    }
    // Recorded before the return below, so a press on a position that cannot follow also breaks
    // the run of another monitor.
    lastPressedDestination = destination;

    if (followFlags[position] == -1) {
        return;
    }
    if (pressCount == 2) {
        textPut("colour.background", followingColour, ownPanel, control);
        followFlags[position] = 1;
    } else {
        followFlags[position] = 0;
    }
}

// On an IP third monitor the source's SD/HD level picks the destination and the input before the
// route is made. With both levels present (mode 3), or none known yet (-1), the last choice
// stands, for instance the one made with IPSDHD1 or IPSDHD2.
void hubXptConsoleWatch::thirdMonitorPressed() {
    if (desk.ipmonPixmon > 0) {
        if (sdhdMode == 1) {
            desk.deskPackage3 = desk.deskPackage3_1;
            thirdMonitorInput = desk.pixmonSdhd1;
        } else if (sdhdMode == 2) {
            desk.deskPackage3 = desk.deskPackage3_2;
            thirdMonitorInput = desk.pixmonSdhd2;
        }
        // newSource and positionOf read the array, so the choice must be copied there, or a
        // following monitor would be routed at its former destination.
        destinations[desk3] = desk.deskPackage3;
        writeIpInput(thirdMonitorInput, desk.ipmonPixmon);
        measureNow();
    }
    selectPosition(desk3, desk.deskPackage3);
}

// Routes the source to the VR monitor and also puts the VR source on the third monitor, so one
// press changes two monitors. On an IP third monitor its chosen input is written again, so that it
// shows the destination just routed.
void hubXptConsoleWatch::vrMonitorPressed() {
    selectPosition(deskVR, desk.vrdPackage);
    // An unconfigured VR source or third monitor would park the monitor or route to nothing.
    if (desk.vrdSource > 0 && desk.deskPackage3 > 0) {
        routerCrosspoint(routerDevice, desk.vrdSource, desk.deskPackage3, "FULL", false);
    }
    if (desk.ipmonPixmon >= 1) {
        writeIpInput(thirdMonitorInput, desk.ipmonPixmon);
        measureNow();
    }
}

void hubXptConsoleWatch::sidecarPressed() {
    // sidecarDestination comes from the source's package or from the sidecar's own IP revertive,
    // whichever arrived last. While it is still 0, nothing is routed.
    selectPosition(sidecar, sidecarDestination);
    if (desk.ipmonPixmon >= 1) {
        writeIpInput(sidecarInput, desk.ipmonSidecar);
        textPut("poolActive", "false", ownPanel, waveformMonitor);
    }
}

// Moves the third monitor to one of its two IP inputs without routing a source. The destination is
// set in both places and prepared before the input is written, so revertives of the new
// destination already match the third monitor.
void hubXptConsoleWatch::chooseThirdMonitorInput(int destination, int input) {
    desk.deskPackage3 = destination;
    destinations[desk3] = destination;
    preparePosition(desk3, destination);
    thirdMonitorInput = input;
    writeIpInput(thirdMonitorInput, desk.ipmonPixmon);
}

void hubXptConsoleWatch::swapPressed() {
    // Both values are taken now: the IP monitor's answer to the first write may arrive before
    // the second half runs, and would otherwise turn the swap into a copy.
    swapPendingValue = mainIpValue;
    // With the main monitor on input 5 and the sidecar on 7, this writes 7 to the main slot and
    // keeps 5 pending. Should mainIpValue become 7 before the timer fires, the sidecar still gets
    // 5.
    writeIpInput(sidecarIpValue, desk.ipmonPixmon);
    timerStart(swapTimer, swapDelayMs);
}

void hubXptConsoleWatch::writeIpInput(int value, int slot) {
    // Value 0 is an input nobody chose yet (no package, no IP revertive): writing it would blank
    // the monitor rather than change it.
    if (ipMonDevice <= 0 || slot <= 0 || value <= 0) {
        debug("hubXptConsoleWatch >>>>>> IP monitor input %1 not written to slot %2", kelm_string(value),
              kelm_string(slot));
        return;
    }
    infoWrite(ipMonDevice, kelm_string(value), slot, false);
}

void hubXptConsoleWatch::measureNow() { textPut("measure", "now", ownPanel, waveformMonitor); }

// Handles what the waveform monitor child reports: a take made there, or the device it measures
// with.
void hubXptConsoleWatch::waveformMonitorEvent(buttonNotify* notify) {
    const kelm_string command = notify->command();
    debug("hostNotify from WFM component >> Command is %1", command);
    if (command == "monTake") {
        // The value is a list such as "router=UK_RTR_QTR;port=12", which writes input 12 to the
        // sidecar's slot. Takes that name another router are ignored here.
        const kelm_stringlist take(notify->value(), ';');
        const int port = take.getNamedParam("port").toInt();
        if (take.getNamedParam("router") == qtrRouterName) {
            writeIpInput(port, desk.ipmonSidecar);
        }
    } else if (command == "measurementDevice") {
        measurementDevice = notify->value();
        // An index of 0 means the name is not in the database, so the adjust button is enabled
        // only for a listed device. The name is kept either way, for the ADJUST message that
        // WFM_ADJUST sends.
        if (routerIndex(measurementDevices, 0, measurementDevice) != 0) {
            controlEnable(ownPanel, "WFM_ADJUST");
        } else {
            controlDisable(ownPanel, "WFM_ADJUST");
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Devices
// ---------------------------------------------------------------------------------------------

void hubXptConsoleWatch::revertiveCallback(revertiveNotify* notify) {
    const int device = notify->device();
    const int index = notify->index();
    if (notify->kind() == kelmKindRouter) {
        routerRevertive(device, index, notify->text());
        return;
    }
    if (notify->kind() != kelmKindInfo) {
        return;
    }
    // Only the slot of the current source counts; a late answer for the source before it would
    // otherwise set the levels and the sidecar's destination wrongly.
    if (packageDevice > 0 && device == packageDevice && index == source) {
        packageChanged(notify->text());
    } else if (highwayDevice > 0 && device == highwayDevice) {
        flagChanged(highwayValues, index, notify->text());
    } else if (changedDevice > 0 && device == changedDevice) {
        flagChanged(changedValues, index, notify->text());
    } else if (ipMonDevice > 0 && device == ipMonDevice) {
        if (desk.ipmonPixmon > 0 && index == desk.ipmonPixmon) {
            thirdMonitorInputChanged(notify->text().toInt());
        } else if (desk.ipmonSidecar > 0 && index == desk.ipmonSidecar) {
            sidecarInputChanged(notify->text().toInt());
        }
    }
}

// Puts the text on the tally of the position that has this destination. The device is compared
// first, because the same index on another router is a different destination.
void hubXptConsoleWatch::routerRevertive(int device, int index, const kelm_string& text) {
    if (device == routerDevice) {
        const Position position = positionOf(index);
        if (position != positionCount) {
            textPut("text", text, ownPanel, tallyOf(position));
            return;
        }
    }
    // The third monitor shows a destination of another router: only that router's revertive of
    // that destination belongs on its tally.
    if (device == mainIpRouter && index == mainIpDestination) {
        textPut("text", text, ownPanel, thirdMonitorOtherRouterTally);
    }
}

// Works out from the source's package which SD/HD levels exist, and points the sidecar and the
// waveform monitor at the level to use. Item 14 holding 120 and item 15 holding 0 give mode 1 and
// the measure source "router=KRV_DRN_RTR_SDHD1;port=120".
void hubXptConsoleWatch::packageChanged(const kelm_string& levelList) {
    sdhdPort1 = packageListItem(levelList, 14);
    sdhdPort2 = packageListItem(levelList, 15);
    kelm_string measureSource;
    if (sdhdPort1 != 0) {
        // Both levels set: the first one counts.
        sdhdMode = sdhdPort2 != 0 ? 3 : 1;
        sidecarDestination = desk.sidecarPackageSdhd1;
        sidecarInput = desk.sidecarSdhd1;
        measureSource = kelm_string("router=KRV_DRN_RTR_SDHD1;port=%1").arg(sdhdPort1);
    } else if (sdhdPort2 != 0) {
        sdhdMode = 2;
        sidecarDestination = desk.sidecarPackageSdhd2;
        sidecarInput = desk.sidecarSdhd2;
        measureSource = kelm_string("router=KRV_DRN_RTR_SDHD2;port=%1").arg(sdhdPort2);
    } else {
        // With neither level, the mode, the sidecar's choice and the measure source stay as they
        // were.
        return;
    }
    textPut("measureSource", measureSource, ownPanel, waveformMonitor);
}

// Stores one flag value in the array the caller passes, highway or changed, and restyles the tally
// from both arrays together, since either flag can alter the look.
void hubXptConsoleWatch::flagChanged(std::array<int, sidecar>& values, int index, const kelm_string& text) {
    // The sidecar carries no highway or changed look: its flags are not kept.
    const Position position = positionOf(index);
    // This also catches positionCount, the answer for an index that belongs to no position. Both
    // values would lie outside the array, which ends before the sidecar.
    if (position >= sidecar) {
        return;
    }
    values[position] = HighwayFlags::valueOf(text);
    restyleTally(position);
}

// The position must lie before the sidecar, because both value arrays have entries only up to
// there. A look without a stylesheet leaves the tally's present style alone.
void hubXptConsoleWatch::restyleTally(Position position) {
    const HighwayFlags::Look look = HighwayFlags::look(highwayValues[position], changedValues[position], false);
    if (const char* sheet = tallySheet(look)) {
        textPut("statesheet", sheet, ownPanel, tallyOf(position));
    }
}

// Takes the third monitor's input as the IP monitor reports it, so changes made elsewhere are
// followed as well. An input on the desk's own router becomes the position's destination; one on
// another router is watched there and shown on the separate tally.
void hubXptConsoleWatch::thirdMonitorInputChanged(int value) {
    // Stored before the route is checked, because a swap needs the input value even when database
    // 4 names no destination for it.
    mainIpValue = value;
    const IpInputRoute route = ipInputRoute(*this, ipMonDevice, value);
    if (!route.isValid()) {
        debug("hubXptConsoleWatch >>>>>> IP monitor input %1 names no router destination", kelm_string(value));
        return;
    }
    mainIpRouter = route.router;
    mainIpDestination = route.destination;
    if (route.onOwnRouter()) {
        controlHide(ownPanel, thirdMonitorOtherRouterTally);
        controlShow(ownPanel, tallyOf(desk3));
        desk.deskPackage3 = route.destination;
        destinations[desk3] = route.destination;
        preparePosition(desk3, route.destination);
        // Compares the reported destination with the first choice: if deskPackage3_1 is 37 and the
        // route is "200,37", IPSDHD1 is marked. Another destination on this router marks IPSDHD2,
        // and thirdMonitorInput follows the marked button.
        const bool first = desk.deskPackage3 == desk.deskPackage3_1;
        textPut("statesheet", first ? "mcrMenubutton_selected" : "mcrMenubutton_deselected", ownPanel, "IPSDHD1");
        textPut("statesheet", first ? "mcrMenubutton_deselected" : "mcrMenubutton_selected", ownPanel, "IPSDHD2");
        thirdMonitorInput = first ? desk.pixmonSdhd1 : desk.pixmonSdhd2;
    } else {
        controlShow(ownPanel, thirdMonitorOtherRouterTally);
        // destinations[desk3] keeps the last destination on the desk's own router, so leaving that
        // tally visible would show what the monitor no longer displays.
        controlHide(ownPanel, tallyOf(desk3));
        routerRegister(route.router, route.destination, route.destination, true);
        routerPoll(route.router, route.destination, route.destination);
    }
}

// The sidecar's counterpart of thirdMonitorInputChanged. On the desk's own router it moves both
// sidecarDestination and the array entry, so presses and tallies agree.
void hubXptConsoleWatch::sidecarInputChanged(int value) {
    sidecarIpValue = value;
    const IpInputRoute route = ipInputRoute(*this, ipMonDevice, value);
    if (!route.isValid()) {
        debug("hubXptConsoleWatch >>>>>> IP monitor input %1 names no router destination", kelm_string(value));
        return;
    }
    sidecarIpRouter = route.router;
    sidecarIpDestination = route.destination;
    if (route.onOwnRouter()) {
        controlHide(ownPanel, sidecarOtherRouterTally);
        controlShow(ownPanel, tallyOf(sidecar));
        sidecarDestination = route.destination;
        destinations[sidecar] = route.destination;
        preparePosition(sidecar, route.destination);
    } else {
        controlShow(ownPanel, sidecarOtherRouterTally);
        controlHide(ownPanel, tallyOf(sidecar));
        kelm_string name;
        // For another router the tally shows the input's own name from database 0; that router is
        // not registered or polled for the sidecar.
        routerName(ipMonDevice, 0, value, name);
        textPut("text", name, ownPanel, sidecarOtherRouterTally);
    }
}

// ---------------------------------------------------------------------------------------------

hubXptConsoleWatch::Position hubXptConsoleWatch::positionOf(int index) const {
    // Unconfigured positions hold destination 0, which no revertive names.
    if (index <= 0) {
        return positionCount;
    }
    // The search stops at the first match, so if two positions share a destination, only the
    // earlier one in Position order is found.
    for (int i = desk1; i < positionCount; ++i) {
        if (destinations[i] == index) {
            return static_cast<Position>(i);
        }
    }
    return positionCount;
}

// Builds the tally's control name from the button's, for example SIDECAR_TALLY. The position must
// not be positionCount, which has no entry in positionControls.
kelm_string hubXptConsoleWatch::tallyOf(Position position) const {
    return kelm_string("%1_%2").arg(positionControls[position]).arg("TALLY");
}

KELM_CLIENT_SCRIPT(hubXptConsoleWatch)
