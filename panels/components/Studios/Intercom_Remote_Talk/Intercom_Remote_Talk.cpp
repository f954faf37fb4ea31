/*
 * Parent commands fill in the settings, and a new instance starts a short timer that ends in
 * startUp, which resolves device numbers, reads the room's port list and loads the group values.
 * keyPorts and groupValues hold both pages, while pagePorts and pageValues hold what the ten keys
 * on screen stand for now; a release reads the page arrays, so showPage must refill them on each
 * page turn. Writes are not echoed locally: tallies and key states change when revertives arrive.
 * A device number of 0 means unresolved and blocks registering and writing.
 */
#include "Intercom_Remote_Talk.h"

#include "kelm_export.h"
#include "kelm_package_formats.h"

namespace {

const char* const ownPanel = "1";
const char* const pageKey = "GROUP";
const char* const toSecondPage = "GO TO|COMMS|11-20";
const char* const toFirstPage = "GO TO|COMMS|1-10";

const int startUpTimer = 1;

// The intercom's devices sit at fixed distances from the device of its instance.
const int roomDeviceOffset = 12;
const int portDeviceOffset = 13;
const int portRouteDeviceOffset = 14;
const int groupValueDeviceOffset = 18;

const int namesDatabase = 0;
const int portTypeDatabase = 4;
// Read on two devices: on the room device it gives a room's port list, on the combiner device the
// group values.
const int listDatabase = 8;
const char* const commsPortType = "3";
const int groupValueEntryBase = 9000;

kelm_string keyId(int n) { return kelm_string("COMMS_%1").arg(n); }
kelm_string tallyId(int n) { return kelm_string("TALLY_%1").arg(n); }

}  // namespace

// Nothing is resolved here. The zero device numbers make connect and revertiveCallback refuse work
// until startUp has run, and "NULL" marks a room that was never sent.
Intercom_Remote_Talk::Intercom_Remote_Talk(kelm_client_callback* host, const char* path)
    : kelm_script_helper(host, path),
      room("NULL"),
      source(0),
      park(0),
      roomDevice(0),
      portDevice(0),
      portRouteDevice(0),
      groupValueDevice(0),
      combinerDevice(0),
      scePkgDevice(0),
      portCount(0),
      keyPorts{},
      pagePorts{},
      pageValues{},
      secondPage(false) {
    // The settings are bound to the members, so a later report gives their current values rather
    // than those at construction.
    introspection.events({"notify=*"})
        .commands({"myParam=[value]"})
        .setting("instance", instance)
        .setting("combinerinstance", combinerInstance)
        .setting("scepkginstance", scePkgInstance)
        .setting("room", room)
        .setting("park", park)
        .setting("destgroup", destgroup);
    panelShow(ownPanel, "Intercom_Remote_Talk.kelm_ui");
}

kelm_string Intercom_Remote_Talk::parentCallback(parentNotify* notify) {
    const kelm_string command = notify->command();
    const kelm_string value = notify->value();

    if (command == "instance") {
        if (value != instance) {
            instance = value;
            // The delay lets the other settings sent along with the instance arrive, because
            // startUp reads room, combiner instance and destgroup in one go.
            timerStart(startUpTimer, 200);
        }
    } else if (command == "combinerinstance") {
        if (value != combinerInstance) {
            // Only the name is kept; startUp looks up the device number.
            combinerInstance = value;
        }
    } else if (command == "scepkginstance") {
        storeInstance(value, scePkgInstance, scePkgDevice);
    } else if (command == "room") {
        room = value;
    } else if (command == "source") {
        if (value.toInt() != source) {
            newSource(value.toInt());
        }
    } else if (command == "park") {
        park = value.toInt();
    } else if (command == "destgroup") {
        destgroup = value;
    }
    return kelm_string();
}

void Intercom_Remote_Talk::newSource(int newSource) {
    source = newSource;
    // The package slot of the source decides whether the keys are live; it comes back as a
    // revertive. Slot 0 and unknown devices hold no package.
    if (scePkgDevice > 0 && source > 0) {
        infoRegister(scePkgDevice, source, source, false);
        infoPoll(scePkgDevice, source, source);
    }
}

void Intercom_Remote_Talk::timerCallback(int id) {
    timerStop(id);
    if (id == startUpTimer) {
        startUp();
    }
}

void Intercom_Remote_Talk::startUp() {
    if (room == "NULL") {
        panelDestroy(ownPanel);
        return;
    }
    int device = 0;
    lookupInstance(instance, &device, nullptr);
    combinerDevice = 0;
    lookupInstance(combinerInstance, &combinerDevice, nullptr);

    // Cleared before the instance is checked, so a start that fails below leaves no ports or
    // values of an earlier intercom behind.
    keyPorts.fill(0);
    pagePorts.fill(0);
    pageValues.fill(0);
    groupValues.clear();
    portCount = 0;

    // Without a known intercom the derived numbers would be other devices (12, 13, ...), whose
    // slots must not be registered or written.
    // A device so high that the others would lie past the largest device number is none either.
    if (device > 0 && !boundedSum(device, groupValueDeviceOffset)) {
        debug("Intercom_Remote_Talk:: >>>> intercom device %1 is out of range\n", kelm_string(device));
        device = 0;
    }
    if (device <= 0) {
        // Zeroing all four makes connect return early and stops revertives of a former intercom
        // from matching.
        roomDevice = portDevice = portRouteDevice = groupValueDevice = 0;
        debug("Intercom_Remote_Talk:: >>>> intercom instance '%1' is unknown: no comms keys\n", instance);
        return;
    }
    // Instance device 100 gives room device 112, port device 113, route device 114 and group value
    // device 118.
    roomDevice = device + roomDeviceOffset;
    portDevice = device + portDeviceOffset;
    portRouteDevice = device + portRouteDeviceOffset;
    groupValueDevice = device + groupValueDeviceOffset;

    // The room's position in the name database is also its position in the list database. A name
    // that is not found leaves portList empty, so no key gets a port.
    const int roomIndex = routerIndex(roomDevice, namesDatabase, room);
    kelm_string portList;
    if (roomIndex > 0) {
        routerName(roomDevice, listDatabase, roomIndex, portList);
    }
    const kelm_stringlist roomPorts(portList, ',');
    portCount = roomPorts.count();

    for (const kelm_string& item : roomPorts) {
        const int port = item.toInt();
        if (port <= 0) {
            continue;
        }
        kelm_string type;
        routerName(portDevice, portTypeDatabase, port, type);
        if (type == commsPortType) {
            assignKey(port);
            // The registration brings later route changes, and the poll fetches the present route
            // so that the tally does not wait for a change.
            infoRegister(portRouteDevice, port, port, true);
            infoPoll(portRouteDevice, port, port);
        }
    }
    if (portCount > pageSize) {
        controlShow(ownPanel, pageKey);
    }

    kelm_string values;
    // Destination group 4 reads entry 9004. A sum out of range gives no entry, and the group
    // values are then parsed from an empty text.
    const std::optional<int> valuesEntry = boundedSum(destgroup.toInt(), groupValueEntryBase);
    if (valuesEntry) {
        routerName(combinerDevice, listDatabase, *valuesEntry, values);
    } else {
        debug("Intercom_Remote_Talk:: >>>> destination group '%1' has no group values\n", destgroup);
    }
    groupValues.fromString(values, ',');
    for (int k = 0; k < pageSize; ++k) {
        pageValues[k] = groupValues[k].toInt();
    }
}

// Puts a port on the key its name asks for: "IC_STA_3" goes to position 3 and "IC_STA_B" to
// position 2. If two ports claim one position, the later one in the room's list replaces the
// earlier in keyPorts.
void Intercom_Remote_Talk::assignKey(int port) {
    kelm_string name;
    routerName(portDevice, namesDatabase, port, name);
    // The key field of a port name is its third '_' field: a key position, or a letter A to H.
    const kelm_string field = kelm_stringlist(name, '_')[2];
    const int position = field.toInt();
    if (position >= 1 && position <= keyCount) {
        keyPorts[position - 1] = port;
        // Positions 11 to 20 stay in keyPorts alone until showPage brings them to the screen.
        if (position <= pageSize) {
            pagePorts[position - 1] = port;
        }
        textPut("text", name, ownPanel, keyId(position));
    } else if (!field.isEmpty() && field[0] >= 'A' && field[0] <= 'H') {
        const int letterPosition = field[0] - 'A' + 1;
        keyPorts[letterPosition - 1] = port;
        textPut("text", name, ownPanel, keyId(letterPosition));
    }
}

void Intercom_Remote_Talk::showPage() {
    pagePorts.fill(0);
    pageValues.fill(0);
    for (int k = 1; k <= pageSize; ++k) {
        // Key 1 stands for index 0 on the first page and index 10, which is position 11, on the
        // second.
        const int position = secondPage ? k + pageSize - 1 : k - 1;
        const int port = keyPorts[position];
        pagePorts[k - 1] = port;
        pageValues[k - 1] = groupValues[position].toInt();
        if (port != 0) {
            controlShow(ownPanel, keyId(k));
            controlShow(ownPanel, tallyId(k));
            kelm_string name;
            routerName(portDevice, namesDatabase, port, name);
            textPut("text", name, ownPanel, keyId(k));
            // portRouted drops routes of ports that are not on the page, so the tally must be
            // fetched anew. pagePorts is already set above, which lets the answer find its key.
            infoPoll(portRouteDevice, port, port);
        } else {
            controlHide(ownPanel, keyId(k));
            controlHide(ownPanel, tallyId(k));
        }
    }
}

void Intercom_Remote_Talk::buttonCallback(buttonNotify* notify) {
    if (notify->panel() != ownPanel || notify->value() != "released") {
        return;
    }
    const kelm_string id = notify->id();
    kelm_string before;
    kelm_string after;
    id.split('_', before, after);
    // "COMMS_3" yields 3, the number of the key on screen. The page arrays already account for the
    // page, so no offset is added.
    const int n = after.toInt();
    if (n >= 1 && n <= pageSize) {
        connect(pagePorts[n - 1], pageValues[n - 1]);
    } else if (id == pageKey) {
        secondPage = !secondPage;
        // The label names the page the next press leads to, not the one being shown.
        textPut("text", secondPage ? toFirstPage : toSecondPage, ownPanel, pageKey);
        showPage();
    }
}

void Intercom_Remote_Talk::connect(int port, int groupValue) {
    // Slot 0 is no port: a key that carries none (a letter key before the first page turn)
    // must not write the source anywhere.
    if (port <= 0 || portRouteDevice <= 0) {
        debug("Intercom_Remote_Talk:: >>>> key without a port: nothing connected\n");
        return;
    }
    // Source 0 is no source, also while no park source is known.
    if (source <= 0) {
        return;
    }
    // Parking writes "0" to the port's slot and the negated group value to the park source's slot:
    // with group value 6 and park 15, "-6" goes to slot 15.
    if (source == park) {
        infoWrite(portRouteDevice, "0", port, false);
        infoWrite(groupValueDevice, kelm_string("-%1").arg(groupValue), park, false);
        return;
    }
    infoWrite(portRouteDevice, kelm_string(source), port, false);
    // Group value 0 means there is nothing to write for this source; the route itself is still
    // made.
    if (groupValue != 0) {
        infoWrite(groupValueDevice, kelm_string(groupValue), source, false);
    }
}

void Intercom_Remote_Talk::revertiveCallback(revertiveNotify* notify) {
    if (notify->kind() != kelmKindInfo) {
        return;
    }
    if (portRouteDevice > 0 && notify->device() == portRouteDevice) {
        portRouted(notify->index(), notify->text());
    } else if (scePkgDevice > 0 && notify->device() == scePkgDevice && notify->index() == source) {
        packageChanged(notify->text());
    }
}

void Intercom_Remote_Talk::portRouted(int port, const kelm_string& sourceText) {
    kelm_string name;
    routerName(combinerDevice, namesDatabase, sourceText.toInt(), name);
    for (int k = 0; k < pageSize; ++k) {
        // Only ports on the visible page have a tally to label; a route for any other port falls
        // through without effect.
        if (pagePorts[k] == port) {
            textPut("text", name, ownPanel, tallyId(k + 1));
            return;
        }
    }
}

void Intercom_Remote_Talk::packageChanged(const kelm_string& levelList) {
    // The park source counts as live whatever its package says, since it must be able to clear
    // ports.
    const bool live = BundleTierList(levelList).item(BundleTierList::commsItem) != 0 || source == park;
    for (int n = 1; n <= pageSize; ++n) {
        if (live) {
            controlEnable(ownPanel, keyId(n));
        } else {
            controlDisable(ownPanel, keyId(n));
        }
    }
}

KELM_CLIENT_SCRIPT(Intercom_Remote_Talk)
