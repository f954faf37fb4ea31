/*
 * Turns revertives from two infodrivers into two lists for one selected port. Parent settings
 * arrive in parentCallback, which stores them and starts timers; registerDevices then resolves the
 * devices and sets slotCount, and until that is above zero isKnownSlot turns every revertive away.
 * Accepted revertives go into packagePorts and confMembers even when no port is selected.
 * refreshLists rebuilds both lists from these maps after a port change, while packageChanged and
 * conferenceChanged edit single entries in between, so both ways must name an entry alike.
 */
#include "hubXptLoopFigures.h"

#include "kelm_export.h"
#include "kelm_router_formats.h"
#include "port_number.h"

namespace {

const char* const ownPanel = "1";
const char* const packageList = "PKGS";
const char* const conferenceList = "CONFS";
const char* const packageLabel = "LBL_PKG";
const char* const conferenceLabel = "LBL_CONF";

enum timerId {
    registerTimer = 1,  // resolve the infodrivers, register and poll their slots
    refreshTimer = 2,   // rebuild both lists for the selected port
};
// A parent that gives instance and confInstance within this time has both resolved by the first
// run.
const int registerDelayMs = 5;
// Longer than registerDelayMs, so when all settings come together the slots are registered first
// and the lists are built from the revertives that arrived meanwhile.
const int refreshDelayMs = 400;

// Database 0 of this device names the packages.
const int packageNamesDevice = 200;
// Item of a package level list that holds the package's four-wire port.
const int fourWireLevelItem = 7;

}  // namespace

hubXptLoopFigures::hubXptLoopFigures(kelm_client_callback* host, const char* path)
    : kelm_script_helper(host, path),
      pkgInfoDevice(0),
      confDevice(0),
      combinerDevice(0),
      fourWireDevice(0),
      slotCount(0),
      port(0) {
    introspection.events({"notify=*"})
        .setting("confInstance", confInstance)
        .setting("combinerInstance", combinerInstance)
        .setting("4wrtrInstance", fourWireInstance)
        .setting("port", port);
    panelShow(ownPanel, "hubXptLoopFigures.kelm_ui");
}

// The lists are for display only: a click or a pick in them changes nothing.
void hubXptLoopFigures::buttonCallback(buttonNotify*) {}

// A setting is acted on only when it differs from the stored one, so a parent may repeat its
// settings without a new registration or rebuild. The answer is always empty.
kelm_string hubXptLoopFigures::parentCallback(parentNotify* notify) {
    const kelm_string command = notify->command();
    const kelm_string value = notify->value();

    if (command == "instance") {
        if (value != instance) {
            instance = value;
            timerStart(registerTimer, registerDelayMs);
        }
    } else if (command == "confInstance") {
        if (value != confInstance) {
            confInstance = value;
            // The conference device is resolved where the package device is; a new one has to be
            // registered even when the package instance stays as it is.
            timerStart(registerTimer, registerDelayMs);
        }
    } else if (command == "combinerInstance") {
        if (value != combinerInstance) {
            combinerInstance = value;
            // The combiner and the four-wire router only supply names, so they are looked up at
            // once and nothing is registered on them. The new device serves the next name that is
            // read.
            combinerDevice = deviceOf(combinerInstance);
        }
    } else if (command == "4wrtrInstance") {
        if (value != fourWireInstance) {
            fourWireInstance = value;
            fourWireDevice = deviceOf(fourWireInstance);
        }
    } else if (command == "port") {
        if (value.toInt() != port) {
            // The new port counts at once for revertives, while the lists wait for the timer.
            // Edits made in that time are not lost, because refreshLists clears the lists and
            // rebuilds them from the maps.
            port = value.toInt();
            timerStart(refreshTimer, refreshDelayMs);
        }
    }
    return kelm_string();
}

void hubXptLoopFigures::timerCallback(int id) {
    // Stopped first, so that each start of a timer leads to one run.
    timerStop(id);
    if (id == registerTimer) {
        registerDevices();
    } else if (id == refreshTimer) {
        refreshLists();
    }
}

int hubXptLoopFigures::deviceOf(const kelm_string& name) {
    // Stays 0 when the lookup fills in nothing, which registerDevices takes as no device.
    int device = 0;
    lookupInstance(name, &device, nullptr);
    return device;
}

void hubXptLoopFigures::registerDevices() {
    pkgInfoDevice = deviceOf(instance);
    // The size of database 0 sets the slot range for both infodrivers and the limit in
    // isKnownSlot, so it has to be read before either is registered.
    slotCount = getDatabaseSize(pkgInfoDevice, 0);
    confDevice = deviceOf(confInstance);
    if (pkgInfoDevice <= 0 || slotCount <= 0) {
        debug("hubXptLoopFigures:: no package slots: instance=%1 device=%2 slots=%3\n", instance,
              kelm_string(pkgInfoDevice), kelm_string(slotCount));
        return;
    }
    infoRegister(pkgInfoDevice, 1, slotCount);
    infoPoll(pkgInfoDevice, 1, slotCount);
    // The conference infodriver has as many slots as the package infodriver.
    if (confDevice <= 0) {
        debug("hubXptLoopFigures:: no conference device: confInstance=%1\n", confInstance);
        // The package side is already registered and goes on working; a later confInstance starts
        // registerTimer again.
        return;
    }
    infoRegister(confDevice, 1, slotCount);
    infoPoll(confDevice, 1, slotCount);
}

// ---------------------------------------------------------------------------------------------
// Lists
// ---------------------------------------------------------------------------------------------

kelm_string hubXptLoopFigures::packageName(int package) {
    kelm_string name;
    routerName(packageNamesDevice, 0, package, name);
    return name;
}

kelm_string hubXptLoopFigures::conferenceName(int conference) {
    kelm_string name;
    routerName(combinerDevice, 0, conference, name);
    return name;
}

kelm_string hubXptLoopFigures::portName() {
    kelm_string name;
    routerName(fourWireDevice, 0, port, name);
    return name;
}

bool hubXptLoopFigures::conferenceListed(const kelm_string& name) {
    kelm_string items;
    // The list control itself is the record of what is shown; its entries come back separated by
    // line breaks.
    textGet("items", ownPanel, conferenceList, items);
    // Whole entries only: "CONF 1" is not listed just because "CONF 10" is.
    return kelm_stringlist(items, '\n').find(name) != -1;
}

void hubXptLoopFigures::refreshLists() {
    textPut("clear", ownPanel, packageList);
    textPut("clear", ownPanel, conferenceList);
    if (port < 1) {
        textPut("text", "", ownPanel, packageLabel);
        textPut("text", "", ownPanel, conferenceLabel);
        return;
    }
    const kelm_string portText = portName();
    textPut("text", kelm_string("Source Pkgs|with|s%1|set as 4W level").arg(portText), ownPanel, packageLabel);
    textPut("text", kelm_string("%1|is a member|of these|conferences").arg(portText), ownPanel, conferenceLabel);

    // The map is ordered by package number, so a rebuild lists packages in that order, whereas
    // packageChanged appends in order of arrival.
    for (const auto& [package, packagePort] : packagePorts) {
        // slotCount can shrink with a new package instance; entries above it stay in the map but
        // are passed over.
        if (isKnownSlot(package) && packagePort == port) {
            textPut("add", packageName(package), ownPanel, packageList);
        }
    }
    for (const auto& [conference, members] : confMembers) {
        if (!isKnownSlot(conference) || portPosition(members, port) == -1) {
            continue;
        }
        const kelm_string name = conferenceName(conference);
        // Two conferences with the same name give one entry.
        if (!conferenceListed(name)) {
            textPut("add", name, ownPanel, conferenceList);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Revertives
// ---------------------------------------------------------------------------------------------

void hubXptLoopFigures::revertiveCallback(revertiveNotify* notify) {
    if (notify->kind() != kelmKindInfo || !isKnownSlot(notify->index())) {
        return;
    }
    // The test for a positive device keeps an unresolved one, held as 0, from matching.
    if (pkgInfoDevice > 0 && notify->device() == pkgInfoDevice) {
        packageChanged(notify->index(), notify->text());
    } else if (confDevice > 0 && notify->device() == confDevice) {
        conferenceChanged(notify->index(), notify->text());
    }
}

void hubXptLoopFigures::packageChanged(int package, const kelm_string& levelList) {
    const int newPort = packageListItem(levelList, fourWireLevelItem);
    const auto known = packagePorts.find(package);
    // A package not heard of before counts as -1, so its first level list can add it but never
    // remove it.
    const int oldPort = known == packagePorts.end() ? -1 : known->second;
    // Stored before the early return, so that a port selected later finds it. With port 5
    // selected, a change from 5 to 6 removes the package, 6 to 5 adds it, and 6 to 7 touches
    // nothing.
    packagePorts[package] = newPort;
    if (port <= 0 || oldPort == newPort) {
        return;
    }
    // Named from the same database as the full refresh, so that an entry that one put in the
    // list is the one the other takes out.
    if (oldPort == port) {
        textPut("remove.text", packageName(package), ownPanel, packageList);
    }
    if (newPort == port) {
        textPut("add", packageName(package), ownPanel, packageList);
    }
}

void hubXptLoopFigures::conferenceChanged(int conference, const kelm_string& members) {
    const auto known = confMembers.find(conference);
    // Must be worked out before confMembers is overwritten below, since it reads the old text
    // through the iterator.
    const int before = known == confMembers.end() ? -1 : portPosition(known->second, port);
    const int after = portPosition(members, port);
    confMembers[conference] = members;
    if (port <= 0 || (before == -1 && after == -1)) {
        return;
    }
    const kelm_string name = conferenceName(conference);
    // Compares positions, not just presence: for port 5, "6,5" to "5,6,7" moves it from 2 to 0, so
    // the entry is taken out here and added again below.
    if (before != -1 && after != before) {
        textPut("remove.text", name, ownPanel, conferenceList);
    }
    // When the position stays the same, as from "3,5" to "4,5", nothing was removed and this check
    // prevents a second entry.
    if (after != -1 && !conferenceListed(name)) {
        textPut("add", name, ownPanel, conferenceList);
    }
}

KELM_CLIENT_SCRIPT(hubXptLoopFigures)
