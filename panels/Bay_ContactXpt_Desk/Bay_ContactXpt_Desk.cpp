/*
 * Links the grids of a GPI router screen to the router's databases and crosspoints. Choices from
 * the source and destination grids arrive in buttonCallback, go to pickers, and then have their
 * database entry read, whose device and contact are written to the controls. The source routed to
 * the chosen destination comes by two paths, the grid's tally and the router's answer in
 * revertiveCallback, and both end in showRoutedSource. pickers holds the chosen destination
 * against which router answers are checked, and it takes its router from readRouter at start-up.
 */
#include "Bay_ContactXpt_Desk.h"

#include "kelm_export.h"

namespace {

const char* const ownPanel = "1";

const char* const sourceGroups = "Sce_Groups";
const char* const sourceGrid = "Sce_Grid";
const char* const destGroups = "Dest_Groups";
const char* const destGrid = "Dest_Grid";
const char* const take = "TAKE";
const char* const destTrace = "Dest_Trace";
const char* const park = "PARK";

const char* const sourceDeviceText = "104";
const char* const sourceContactText = "105";
const char* const sourceGpiView = "106";
const char* const destDeviceText = "114";
const char* const destContactText = "115";
const char* const routedGpiView = "116";

const char* const parkSelected = "GPI_source_selected";
const char* const parkDeselected = "GPI_source_deselected";

const int sourceGpiEntries = 4;
const int destGpiEntries = 5;
const int parkSource = 0;

}  // namespace

Bay_ContactXpt_Desk::Bay_ContactXpt_Desk(kelm_client_callback* host, const char* path)
    : kelm_script_helper(host, path),
      pickers(*this),
      sourceGroup(0),
      destGroup(0) {
    panelShow(ownPanel, "Bay_ContactXpt_Desk.kelm_ui");
    setSize(1280, 1024);
    setSize(ownPanel);
    startUp();
}

void Bay_ContactXpt_Desk::put(const kelm_string& param, const kelm_string& value, const kelm_string& control) {
    textPut(param, value, ownPanel, control);
}

// readRouter comes first because the instance and device used below come from it. Without a router
// the instance is empty and is still written to the controls.
void Bay_ContactXpt_Desk::startUp() {
    pickers.readRouter("GPIRouter");
    debug("Bay_ContactXpt_Desk >>>>>> Rtr Instance=%1, RtrDev=%2", pickers.routerInstance(),
          kelm_string(pickers.routerDevice()));
    put("instance", pickers.routerInstance(), take);
    put("instance", pickers.routerInstance(), destGrid);
    put("instance", pickers.routerInstance(), destTrace);
    pickers.configurePickers();
}

void Bay_ContactXpt_Desk::buttonCallback(buttonNotify* notify) {
    if (notify->panel() != ownPanel) {
        return;
    }
    const kelm_string id = notify->id();
    const kelm_string event = notify->command();
    const kelm_string value = notify->value();

    if (id == sourceGroups && event == "index") {
        sourceGroup = value.toInt();
        put("page", kelm_string(sourceGroup), sourceGrid);
        put("statesheet", parkDeselected, park);
        // Clears the pickers' own texts; the GPI device and contact of the last source stay shown.
        pickers.clearSource();
    } else if (id == destGroups && event == "index") {
        destGroup = value.toInt();
        put("page", kelm_string(destGroup), destGrid);
        pickers.clearDestination();
        // The routed source belonged to a destination of the old group.
        clearRoutedSource();
    } else if (id == sourceGrid && event == "index") {
        sourceSelected(value.toInt());
        put("statesheet", parkDeselected, park);
    } else if (id == destGrid && event == "dest") {
        destinationSelected(value.toInt());
    } else if (id == destGrid && event == "tally") {
        put("destTally", value, take);
        showRoutedSource(value);
    } else if (id == park && value == "released") {
        put("statesheet", parkSelected, park);
        put("index", kelm_string(parkSource), sourceGrid);
        sourceSelected(parkSource);
    }
}

// For "s5,31,12" the device is 31 and the contact 12; "s6,32" gives device 32 and an empty
// contact.
Bay_ContactXpt_Desk::GpiEntry Bay_ContactXpt_Desk::readGpiEntry(int database, int index) {
    GpiEntry entry;
    routerName(pickers.routerDevice(), database, index, entry.text);
    // The first field is not used; a missing field reads as empty.
    const kelm_stringlist fields(entry.text, ',');
    entry.device = fields[1];
    entry.contact = fields[2];
    return entry;
}

void Bay_ContactXpt_Desk::sourceSelected(int source) {
    pickers.selectSource(source);
    sourceGpi = readGpiEntry(sourceGpiEntries, source);
    // Empty fields are written too, so a source without an entry wipes what the previous one
    // showed.
    put("text", sourceGpi.device, sourceDeviceText);
    put("text", sourceGpi.contact, sourceContactText);
    put("device", sourceGpi.device, sourceGpiView);
    put("slot", sourceGpi.contact, sourceGpiView);
}

void Bay_ContactXpt_Desk::destinationSelected(int dest) {
    // Compared before selectDestination stores the new number, after which the two would be equal.
    // Choosing the same destination again keeps the routed source on display.
    const bool newDestination = dest != pickers.dest();
    pickers.selectDestination(dest);
    destGpi = readGpiEntry(destGpiEntries, dest);
    put("text", destGpi.device, destDeviceText);
    put("text", destGpi.contact, destContactText);
    if (newDestination) {
        // The routed source shown was the previous destination's. The grid may have told this
        // one's tally before its destination, or may not tell it at all: it is read here.
        clearRoutedSource();
        readRoutedSource();
    }
}

void Bay_ContactXpt_Desk::readRoutedSource() {
    const int device = pickers.routerDevice();
    const int dest = pickers.dest();
    if (device <= 0 || dest < 1) {
        return;
    }
    // The range runs from dest to dest, one crosspoint. The poll's answer comes back later through
    // revertiveCallback.
    routerRegister(device, dest, dest, false);
    routerPoll(device, dest, dest);
}

// The view gets "0" for device and slot, while routedGpi itself becomes empty.
void Bay_ContactXpt_Desk::clearRoutedSource() {
    routedGpi = GpiEntry();
    put("device", "0", routedGpiView);
    put("slot", "0", routedGpiView);
}

// A tally is a source number, so the source database is read even though the result belongs to a
// destination: tally 6 looks up source 6.
void Bay_ContactXpt_Desk::showRoutedSource(const kelm_string& tally) {
    routedGpi = readGpiEntry(sourceGpiEntries, tally.toInt());
    put("device", routedGpi.device, routedGpiView);
    put("slot", routedGpi.contact, routedGpiView);
}

kelm_string Bay_ContactXpt_Desk::parentCallback(parentNotify*) { return kelm_string(); }

void Bay_ContactXpt_Desk::timerCallback(int id) { timerStop(id); }

// Destinations chosen earlier are not unregistered in this class, so their changes can still
// arrive; the index test keeps them off the display.
void Bay_ContactXpt_Desk::revertiveCallback(revertiveNotify* notify) {
    // Only the chosen destination's crosspoint: a late answer for the one before is not its.
    if (notify->kind() != kelmKindRouter || pickers.routerDevice() <= 0 || notify->device() != pickers.routerDevice()
        || pickers.dest() < 1 || notify->index() != pickers.dest()) {
        return;
    }
    showRoutedSource(kelm_string(notify->value()));
}

KELM_CLIENT_SCRIPT(Bay_ContactXpt_Desk)
