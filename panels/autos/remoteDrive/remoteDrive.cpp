/*
 * Turns GPI revertives into router crosspoints, over one driver link per device. An instance from
 * the parent runs loadConfiguration, which looks up both devices, connects the links and then
 * fills the source and destination tables. From then on the links call back: ExtHostRevertive
 * hands GPI card messages to gpiChanged and router messages to routerRevertive. These two share
 * gpiStates and returnSources: the closed GPIs decide both what is routed and whether a router
 * change may be remembered. Everything routed passes through route, which the router driver's TX
 * state gates.
 */
#include "remoteDrive.h"

#include "kelm_config.h"
#include "kelm_export.h"

namespace {

const char* const ownPanel = "1";
const char* const linkName = "zdRemoteDrive";
const char* const fullMask = "FULL";
const int namesDatabase = 8;
const int sourcesEntry = 1;
// Group g, counted from 0, reads its destination from entry 1001 + g and its second one from 1011
// + g, so group 1 uses entries 1002 and 1012.
const int destinationsEntry = 1001;
const int secondDestinationsEntry = 1011;

}  // namespace

remoteDrive::remoteDrive(kelm_client_callback* host, const char* path) : kelm_script_helper(host, path) {
    sources.setCount(gpiCount, "0");
    gpiStates.setCount(gpiCount, "0");
    returnSources.setCount(groupCount, "0");
    panelShow(ownPanel, "remoteDrive.kelm_ui", "");
}

remoteDrive::~remoteDrive() {
    // The links hold a pointer to this object and are declared before the lists their callbacks
    // use. Left to member destruction, they would outlive those lists, so they are dropped first.
    gpiLink.reset();
    routerLink.reset();
}

kelm_string remoteDrive::parentCallback(parentNotify* notify) {
    // A repeated instance is ignored because loading drops and reconnects both links. A different
    // value, even an empty one, loads again.
    if (notify->command() == "instance" && notify->value() != instance) {
        instance = notify->value();
        loadConfiguration();
    }
    return kelm_string();
}

void remoteDrive::buttonCallback(buttonNotify* notify) {
    // There is no link until the first instance has been loaded.
    if (!gpiLink) return;
    const kelm_string id = notify->id();
    if (id == "tx")
        gpiLink->setTxRx(2, false);
    else if (id == "txf")
        gpiLink->setTxRx(2, true);
    else if (id == "rx")
        gpiLink->setTxRx(1, false);
}

void remoteDrive::revertiveCallback(revertiveNotify*) {}

void remoteDrive::timerCallback(int id) { timerStop(id); }

kelm_string remoteDrive::memberInstance(const char* member) const {
    const kelm_config node(kelm_string("%1.%2.%3").arg("instances").arg(instance).arg(member));
    return node.attr("instance");
}

// A fresh text per read, so that a missing entry reads as empty rather than as the one before.
kelm_string remoteDrive::gpiName(int entry) {
    kelm_string text;
    routerName(gpiDevice, namesDatabase, entry, text);
    return text;
}

void remoteDrive::loadConfiguration() {
    gpiInstance = memberInstance("GPIcard");
    routerInstance = memberInstance("Router");
    int offset = 0;
    // Device 0 stands unless the look-up writes another number.
    gpiDevice = 0;
    routerDevice = 0;
    lookupInstance(gpiInstance, &gpiDevice, &offset);
    lookupInstance(routerInstance, &routerDevice, &offset);
    debug("remoteDrive >>>>>> Composite device = %1, GPI(temp Infdrv) Device = %2 & Rtr Device = %3", instance,
          gpiInstance, routerInstance);
    debug("remoteDrive >>>>>> GPI Dev# = %1, Rtr Dev# = %2 ", kelm_string(gpiDevice), kelm_string(routerDevice));

    // The old link is destroyed before its successor is made; assignment alone would construct the
    // second one while the first still existed.
    gpiLink.reset();
    gpiLink = std::make_unique<zdRemoteDrive>(this, linkName);
    // Callbacks compare their device with gpiDevice and routerDevice, so both numbers must be set
    // before either link connects.
    gpiLink->connectDriver('G', gpiDevice, 1);
    routerLink.reset();
    routerLink = std::make_unique<zdRemoteDrive>(this, linkName);
    routerLink->connectDriver('R', routerDevice, 1);

    sources = kelm_stringlist(gpiName(sourcesEntry), ',');
    for (int g = 0; g < groupCount; ++g) groupDestinations[g] = gpiName(destinationsEntry + g).toInt();
    // The same four destinations as text, so that find() turns a destination back into its group.
    // Unused groups keep their 0 to hold the positions: with 201,202,0,204, destination 204 is
    // found at 3.
    destinationList = kelm_stringlist(kelm_string("%1,%2,%3,%4")
                                          .arg(groupDestinations[0])
                                          .arg(groupDestinations[1])
                                          .arg(groupDestinations[2])
                                          .arg(groupDestinations[3]),
                                      ',');

    for (int g = 0; g < groupCount; ++g) {
        if (groupDestinations[g] <= 0) continue;
        // Starting from 0 gives a defined return source when the read delivers nothing.
        int value = 0;
        routerLink->readSlot(groupDestinations[g], &value, nullptr);
        returnSources.replaceItem(kelm_string(value), g);
    }
    debug("remoteDrive >>>>>> End of startup reverives = %1 ", returnSources.toString(','));

    // Second destinations stay out of destinationList, so they have no return source and keep
    // their last route when the group opens.
    for (int g = 0; g < groupCount; ++g) secondDestinations[g] = gpiName(secondDestinationsEntry + g).toInt();
}

void remoteDrive::showLinkState(int device, const char* text, const char* sheet) {
    const char* control = device == gpiDevice ? "Status_GPI" : device == routerDevice ? "Status_RTR" : nullptr;
    if (!control) return;
    textPut("text", text, ownPanel, control);
    textPut("statesheet", sheet, ownPanel, control);
}

void remoteDrive::zdeConnected(int device) {
    debug("remoteDrive >>>>>> zdeConnected  Device = %1 ", kelm_string(device));
    showLinkState(device, "Connected", "enum_normal");
}

void remoteDrive::zdeDisconnected(int device) { showLinkState(device, "Disconnected", "enum_alarm"); }

void remoteDrive::zdeTxRxState(int device, int state) {
    if (device != routerDevice) return;
    tx = state == 2;
    const kelm_string text = state == 1 ? kelm_string("RX only") : state == 2 ? kelm_string("TX")
                                                                              : kelm_string("%1: ??").arg(routerDevice);
    textPut("text", text, ownPanel, "redundancy");
    textPut("statesheet", tx ? "enum_normal" : "enum_alarm", ownPanel, "redundancy");
}

bool remoteDrive::ExtHostCommand(int, int, int, std::string, int) { return false; }

void remoteDrive::ExtHostRevertive(int device, int index, int info, std::string text) {
    const kelm_string shown = kelm_string("Dev=%1 Index=%2 Info=%3 String=%4")
                                  .arg(device)
                                  .arg(index)
                                  .arg(info)
                                  .arg(kelm_string(text.c_str()));
    textPut("text", shown, ownPanel, "revertive");
    debug("remoteDrive >>>>>> ExtHostRevertive received  " + shown + " ");
    if (device == gpiDevice)
        gpiChanged(index, info);
    else if (device == routerDevice)
        routerRevertive(index, info);
}

bool remoteDrive::groupHasClosedGpi(int group) const {
    for (int n = group * groupSize; n < (group + 1) * groupSize; ++n)
        if (gpiStates[n] == "1") return true;
    return false;
}

void remoteDrive::route(int destination, int source) {
    // While the driver is not TX the route is dropped, not queued; gpiStates is still updated by
    // the caller.
    if (tx && routerLink) routerLink->routeCrosspoint(routerDevice, destination, source, fullMask, 0);
}

void remoteDrive::gpiChanged(int gpi, int state) {
    // GPIs count from 1 and the lists from 0; 0 and 33 are dropped here before they can index
    // anything.
    if (gpi < 1 || gpi > gpiCount) return;
    gpiStates.replaceItem(kelm_string(state), gpi - 1);
    debug("remoteDrive >>>>>> GPI Revertives = %1 ", gpiStates.toString(','));
    // GPI 10 gives (10 - 1) / 8 = 1, the group of GPIs 9 to 16.
    const int group = (gpi - 1) / groupSize;
    const int destination = groupDestinations[group];
    if (state == 1) {
        // sources[] yields an empty text (source 0) past a short list, so it never reads beyond it.
        const int source = sources[gpi - 1].toInt();
        route(destination, source);
        if (secondDestinations[group] > 0) route(secondDestinations[group], source);
    } else if (state == 0) {
        // The opened GPI is already stored as "0", so the scan finds only others. With 10 and 12
        // closed, opening 10 stops at n = 11 and routes the source of GPI 12.
        for (int n = group * groupSize; n < (group + 1) * groupSize; ++n) {
            if (gpiStates[n] == "1") {
                route(destination, sources[n].toInt());
                return;
            }
        }
        const int position = destinationList.find(kelm_string(destination));
        if (position >= 0) route(destination, returnSources[position].toInt());
    }
}

void remoteDrive::routerRevertive(int destination, int source) {
    const int position = destinationList.find(kelm_string(destination));
    // The group's own routes come back as revertives while its GPI is closed. Storing them would
    // replace the return source with a GPI's source, leaving nothing to go back to.
    if (position < 0 || groupHasClosedGpi(position)) return;
    returnSources.replaceItem(kelm_string(source), position);
    debug("remoteDrive >>>>>>  Revertive to store = %1, iPtr=%2 GPI state=%3", kelm_string(source),
          kelm_string(position), gpiStates[position * groupSize + groupSize - 1]);
}

KELM_CLIENT_SCRIPT(remoteDrive)
