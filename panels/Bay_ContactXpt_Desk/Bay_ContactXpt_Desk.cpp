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

const char* const sourceIndexText = "101";
const char* const sourceNameText = "103";
const char* const sourceDeviceText = "104";
const char* const sourceContactText = "105";
const char* const sourceGpiView = "106";
const char* const destIndexText = "111";
const char* const destNameText = "113";
const char* const destDeviceText = "114";
const char* const destContactText = "115";
const char* const routedGpiView = "116";

const char* const parkSelected = "GPI_source_selected";
const char* const parkDeselected = "GPI_source_deselected";

const int sourceLongNames = 2;
const int destLongNames = 3;
const int sourceGpiEntries = 4;
const int destGpiEntries = 5;
const int parkSource = 0;

}  // namespace

Bay_ContactXpt_Desk::Bay_ContactXpt_Desk(kelm_client_callback* host, const char* path)
    : kelm_script_helper(host, path),
      routerDevice(0),
      groupDatabase(8),
      sourceGroup(0),
      destGroup(0),
      source(0),
      dest(0) {
    panelShow(ownPanel, "Bay_ContactXpt_Desk.kelm_ui");
    setSize(1280, 1024);
    setSize(ownPanel);
    startUp();
}

void Bay_ContactXpt_Desk::put(const kelm_string& param, const kelm_string& value, const kelm_string& control) {
    textPut(param, value, ownPanel, control);
}

void Bay_ContactXpt_Desk::startUp() {
    routerInstance = getOpsAreaSetting("GPIRouter");
    lookupInstance(routerInstance, &routerDevice, nullptr);
    debug("Bay_ContactXpt_Desk >>>>>> Rtr Instance=%1, RtrDev=%2", routerInstance, kelm_string(routerDevice));

    const kelm_string device(routerDevice);
    const kelm_string groups(groupDatabase);
    put("instance", routerInstance, take);
    put("instance", routerInstance, destGrid);
    put("instance", routerInstance, destTrace);

    put("instance", routerInstance, sourceGroups);
    put("mapoffset", "2400", sourceGroups);
    put("mapdb", groups, sourceGroups);
    put("device.map", device, sourceGroups);
    put("namesdb", groups, sourceGroups);
    put("namesoffset", "2000", sourceGroups);
    put("page", "1", sourceGroups);

    put("instance", routerInstance, sourceGrid);
    put("mapdb", groups, sourceGrid);
    put("device.map", device, sourceGrid);
    put("namesdb", "0", sourceGrid);
    put("pageoffset", "0", sourceGrid);
    put("page", "1", sourceGrid);

    put("instance", routerInstance, destGroups);
    put("mapdb", groups, destGroups);
    put("device.map", device, destGroups);
    put("namesdb", groups, destGroups);
    put("namesoffset", "3000", destGroups);
    put("mapoffset", "3400", destGroups);

    // Each group selector answers as if its first key had been released; the index event that
    // follows gives the grids their first page.
    put("button.1", "released", sourceGroups);
    put("button.1", "released", destGroups);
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
        put("text", "", sourceIndexText);
        put("text", "", sourceNameText);
    } else if (id == destGroups && event == "index") {
        destGroup = value.toInt();
        put("page", kelm_string(destGroup), destGrid);
        put("text", "", destIndexText);
        put("text", "", destNameText);
        // The routed source belonged to a destination of the old group.
        put("device", "0", routedGpiView);
        put("slot", "0", routedGpiView);
    } else if (id == sourceGrid && event == "index") {
        source = value.toInt();
        sourceSelected();
        put("statesheet", parkDeselected, park);
    } else if (id == destGrid && event == "dest") {
        dest = value.toInt();
        destinationSelected();
    } else if (id == destGrid && event == "tally") {
        put("destTally", value, take);
        showRoutedSource(value);
    } else if (id == park && value == "released") {
        put("statesheet", parkSelected, park);
        put("index", kelm_string(parkSource), sourceGrid);
        source = parkSource;
        sourceSelected();
    }
}

Bay_ContactXpt_Desk::GpiEntry Bay_ContactXpt_Desk::readGpiEntry(int database, int index) {
    GpiEntry entry;
    routerName(routerDevice, database, index, entry.text);
    // The first field is not used; a missing field reads as empty.
    const kelm_stringlist fields(entry.text, ',');
    entry.device = fields[1];
    entry.contact = fields[2];
    return entry;
}

void Bay_ContactXpt_Desk::sourceSelected() {
    put("text", kelm_string(source), sourceIndexText);
    sourceLongName = kelm_string();
    routerName(routerDevice, sourceLongNames, source, sourceLongName);
    put("text", sourceLongName, sourceNameText);
    put("source", kelm_string(source), take);
    put("index", kelm_string(source), sourceGrid);

    sourceGpi = readGpiEntry(sourceGpiEntries, source);
    put("text", sourceGpi.device, sourceDeviceText);
    put("text", sourceGpi.contact, sourceContactText);
    put("device", sourceGpi.device, sourceGpiView);
    put("slot", sourceGpi.contact, sourceGpiView);
}

void Bay_ContactXpt_Desk::destinationSelected() {
    put("text", kelm_string(dest), destIndexText);
    destLongName = kelm_string();
    routerName(routerDevice, destLongNames, dest, destLongName);
    put("text", destLongName, destNameText);
    put("dest", kelm_string(dest), take);
    put("dest", kelm_string(dest), destTrace);

    destGpi = readGpiEntry(destGpiEntries, dest);
    put("text", destGpi.device, destDeviceText);
    put("text", destGpi.contact, destContactText);
}

void Bay_ContactXpt_Desk::showRoutedSource(const kelm_string& tally) {
    routedGpi = readGpiEntry(sourceGpiEntries, tally.toInt());
    put("device", routedGpi.device, routedGpiView);
    put("slot", routedGpi.contact, routedGpiView);
}

kelm_string Bay_ContactXpt_Desk::parentCallback(parentNotify*) { return kelm_string(); }

void Bay_ContactXpt_Desk::timerCallback(int id) { timerStop(id); }

void Bay_ContactXpt_Desk::revertiveCallback(revertiveNotify*) {}

KELM_CLIENT_SCRIPT(Bay_ContactXpt_Desk)
