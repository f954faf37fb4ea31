/*
 * Routes a source to one of two monitors when its key is released, and keeps each monitor's tally
 * up to date from router and infodriver answers. Parent messages fill in the settings, and a
 * mondest message starts a short timer whose start-up resolves the destinations and registers for
 * them. From then on the destination array links everything: keys route to it, new sources follow
 * it when the monitor is armed, and answers are matched against it. Instances have to be known
 * before the start-up runs, because it registers on the devices they gave.
 */
#include "Console_Watch.h"

#include "kelm_config.h"
#include "kelm_export.h"
#include "kelm_router_formats.h"

namespace {

const char* const ownPanel = "1";
// This mask text means no mask and is also the default; crosspointMask() turns it into an empty
// string before routing.
const char* const noMask = "- - -";

const int startUpTimer = 1;
const int repeatTimer = 2;
const int repeatWindowMs = 600;
// Releases of the key used last that arm it.
const int armingCount = 2;

kelm_string keyId(int monitor) { return kelm_string("ConsoleWatch_%1").arg(monitor); }
// The tally's id begins with the key's id, so ids have to be compared whole, as buttonCallback()
// does; a prefix test would take "ConsoleWatch_1_Tally" for key 1.
kelm_string tallyId(int monitor) { return kelm_string("ConsoleWatch_%1_Tally").arg(monitor); }

}  // namespace

Console_Watch::Console_Watch(kelm_client_callback* host, const char* path)
    : kelm_script_helper(host, path),
      routerDevice(0),
      hwmDevice(0),
      changedDevice(0),
      mask(noMask),
      layout("Console_Watch"),
      monitorDests{},
      hwmFlags{},
      changedFlags{},
      armed{},
      source(0),
      lastDest(0),
      pressCount(0) {
    // The parent's "return=all" lists these settings in this order with their current values. The
    // instance and source messages are handled below but are not listed.
    introspection.events({"notify=*"})
        .commands({"myParam=[value]"})
        .setting("hwmInstance", hwmInstance)
        .setting("changedInstance", changedInstance)
        .setting("mask", mask)
        .setting("layout", layout)
        .setting("Tally_Changed", tallyChanged)
        .setting("Tally_InHwy", tallyInHwy)
        .setting("Tally_Normal", tallyNormal)
        .setting("mondest1", mondest1)
        .setting("mondest2", mondest2);
    panelShow(ownPanel, kelm_string("layouts/%1.kelm_ui").arg(layout));
}

// Most messages only store a value. The three instance messages register nothing themselves, so a
// new device gets its registrations at the next start-up, which a mondest message triggers.
kelm_string Console_Watch::parentCallback(parentNotify* notify) {
    const kelm_string command = notify->command();
    const kelm_string value = notify->value();

    if (command == "instance") {
        storeInstance(value, instance, routerDevice);
    } else if (command == "hwmInstance") {
        storeInstance(value, hwmInstance, hwmDevice);
    } else if (command == "changedInstance") {
        storeInstance(value, changedInstance, changedDevice);
    } else if (command == "mask") {
        mask = value;
    } else if (command == "layout") {
        layout = value;
        panelShow(ownPanel, kelm_string("layouts/%1.kelm_ui").arg(layout));
    } else if (command == "mondest1") {
        mondest1 = value;
        // The delay lets mondest1 and mondest2 arrive together and be handled by one start-up that
        // sees both names.
        timerStart(startUpTimer, 100);
    } else if (command == "mondest2") {
        mondest2 = value;
        timerStart(startUpTimer, 100);
    } else if (command == "source") {
        // The source is stored before follow() runs, since route() reads it from the field. It is
        // not compared with the old one, so repeating a source routes it again to the armed
        // monitors.
        source = value.toInt();
        follow();
    } else if (command == "Tally_Changed") {
        tallyChanged = value;
    } else if (command == "Tally_InHwy") {
        tallyInHwy = value;
    } else if (command == "Tally_Normal") {
        tallyNormal = value;
    }
    return kelm_string();
}

// Each branch stops its timer, so every timer acts once per start. The end of the repeat window
// clears the count but leaves armed monitors armed.
void Console_Watch::timerCallback(int id) {
    if (id == startUpTimer) {
        timerStop(startUpTimer);
        startUp();
    } else if (id == repeatTimer) {
        pressCount = 0;
        timerStop(repeatTimer);
    } else {
        timerStop(id);
    }
}

// The arrays are cleared first, so a monitor whose setting has gone keeps destination 0 and drops
// out of routing and tallies. Both monitors must be prepared before registerFlags(), which reads
// their destinations.
void Console_Watch::startUp() {
    monitorDests.fill(0);
    hwmFlags.fill(0);
    changedFlags.fill(0);
    armed.fill(false);
    prepareMonitor(1, mondest1);
    prepareMonitor(2, mondest2);
    registerFlags(hwmDevice);
    registerFlags(changedDevice);
}

// Looks up workstation_settings.<workstation>.<name>, so DESK_L on workstation 7 is
// "workstation_settings.7.DESK_L". An empty or unknown name hides key and tally and leaves the
// destination at the 0 set by startUp().
void Console_Watch::prepareMonitor(int n, const kelm_string& settingName) {
    kelm_config setting(kelm_string("workstation_settings.%1.%2").arg(getWorkstation()).arg(settingName));
    if (settingName.isEmpty() || !setting.isValid()) {
        controlHide(ownPanel, keyId(n));
        controlHide(ownPanel, tallyId(n));
        return;
    }
    const int destination = setting.attr("dest_index").toInt();
    monitorDests[n - 1] = destination;
    // Needed when an earlier start-up hid this monitor for lack of a setting.
    controlShow(ownPanel, keyId(n));
    controlShow(ownPanel, tallyId(n));
    const kelm_string label = setting.attr("button_label");
    if (!label.isEmpty()) {
        textPut("text", label, ownPanel, keyId(n));
    }
    // Destination 0 and an unknown router are nothing to watch.
    if (routerDevice > 0 && destination > 0) {
        // The last argument adds to the device's registrations; without it the second monitor
        // would replace the first. The poll then fetches the present source, so the tally need not
        // wait for a change.
        routerRegister(routerDevice, destination, destination, true);
        routerPoll(routerDevice, destination, destination);
    }
}

// The flags of a destination sit in the infodriver slot of the same number: destinations 11 and 12
// use slots 11 and 12 on both flag devices.
void Console_Watch::registerFlags(int device) {
    if (device <= 0) {
        return;
    }
    for (int destination : monitorDests) {
        if (destination > 0) {
            infoRegister(device, destination, destination, true);
            infoPoll(device, destination, destination);
        }
    }
}

void Console_Watch::buttonCallback(buttonNotify* notify) {
    if (notify->panel() != ownPanel || notify->value() != "released") {
        return;
    }
    const kelm_string id = notify->id();
    for (int monitor = 1; monitor <= monitorCount; ++monitor) {
        if (id == keyId(monitor)) {
            keyReleased(monitor);
            return;
        }
    }
}

// Routes on every release, including the one that arms. With destination 11, the first release
// only records it as the last one, the second makes the count 1, the third makes it 2 and arms,
// and a fourth within the window makes it 3 and disarms.
void Console_Watch::keyReleased(int monitor) {
    const int destination = monitorDests[monitor - 1];
    textPut("colour.background", "grey", ownPanel, keyId(monitor));
    route(destination);
    if (destination == lastDest) {
        ++pressCount;
        timerStart(repeatTimer, repeatWindowMs);
    }
    lastDest = destination;
    // Equality, not "at least", is what lets one more release disarm the key. Only this monitor's
    // flag changes, and grey was set above so that red remains just for an armed key.
    armed[monitor - 1] = pressCount == armingCount;
    if (armed[monitor - 1]) {
        textPut("colour.background", "red", ownPanel, keyId(monitor));
    }
}

void Console_Watch::follow() {
    for (int position = 0; position < monitorCount; ++position) {
        if (armed[position]) {
            route(monitorDests[position]);
        }
    }
}

// Key releases and follow() both go through this check, so a monitor can be armed while there is
// no source and start routing when one arrives.
void Console_Watch::route(int destination) {
    // A monitor without a destination or router has nothing to route to.
    if (source <= 0 || destination <= 0 || routerDevice <= 0) {
        return;
    }
    routerCrosspoint(routerDevice, source, destination, crosspointMask(), false);
}

kelm_string Console_Watch::crosspointMask() const { return mask == noMask ? kelm_string() : mask; }

// Flag slots and router destinations share numbers, so the index alone is ambiguous: kind and
// device decide whether an answer is a tally text, a highway flag or a Changed flag. The loop does
// not stop at a match, because both monitors may have the same destination.
void Console_Watch::revertiveCallback(revertiveNotify* notify) {
    const int device = notify->device();
    const int kind = notify->kind();
    for (int position = 0; position < monitorCount; ++position) {
        if (monitorDests[position] <= 0 || notify->index() != monitorDests[position]) {
            continue;
        }
        if (kind == kelmKindRouter && device == routerDevice) {
            textPut("text", notify->text(), ownPanel, tallyId(position + 1));
        } else if (kind == kelmKindInfo && device == hwmDevice) {
            hwmFlags[position] = HighwayFlags::valueOf(notify->text());
            tallyStyle(position);
        } else if (kind == kelmKindInfo && device == changedDevice) {
            changedFlags[position] = HighwayFlags::valueOf(notify->text());
            tallyStyle(position);
        }
    }
}

// The look depends on both stored flags, so a change in either one calls this. For Look::none the
// pointer stays null and the tally keeps the style it had.
void Console_Watch::tallyStyle(int position) {
    const kelm_string* sheet = nullptr;
    switch (HighwayFlags::look(hwmFlags[position], changedFlags[position], false)) {
        case HighwayFlags::Look::inHighway:
            sheet = &tallyInHwy;
            break;
        case HighwayFlags::Look::changed:
            sheet = &tallyChanged;
            break;
        case HighwayFlags::Look::normal:
            sheet = &tallyNormal;
            break;
        case HighwayFlags::Look::none:
            break;
    }
    if (sheet) {
        textPut("statesheet", *sheet, ownPanel, tallyId(position + 1));
    }
}

KELM_CLIENT_SCRIPT(Console_Watch)
