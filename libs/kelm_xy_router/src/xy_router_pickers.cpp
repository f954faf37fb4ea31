/*
 * Turns router settings and operator choices into text writes to named controls of one panel, with
 * put as the common way out. readRouter has to run before configurePickers and before a selection,
 * because the instance name and device number it stores go into the pickers' settings and the
 * long-name look-ups. The select methods store the index first and then write every text and
 * number from that stored value. The clear methods empty the texts but leave the stored index as
 * it was.
 */
#include "kelm_xy_router_pickers.h"

namespace {

const char* const ownPanel = "1";

const char* const sourceGroups = "Sce_Groups";
const char* const sourceGrid = "Sce_Grid";
const char* const destGroups = "Dest_Groups";
const char* const take = "TAKE";
const char* const destTrace = "Dest_Trace";

const char* const sourceIndexText = "101";
const char* const sourceNameText = "103";
const char* const destIndexText = "111";
const char* const destNameText = "113";

// Sources and destinations have separate long-name databases, so the same index can carry a
// different name in each.
const int sourceLongNames = 2;
const int destLongNames = 3;

}  // namespace

XyRouterPickers::XyRouterPickers(kelm_script_helper& screen) : screen_(screen) {}

void XyRouterPickers::put(const kelm_string& param, const kelm_string& value, const kelm_string& control) {
    screen_.textPut(param, value, ownPanel, control);
}

void XyRouterPickers::readRouter(const kelm_string& opsAreaSetting) {
    routerInstance_ = kelm_script_helper::getOpsAreaSetting(opsAreaSetting);
    screen_.lookupInstance(routerInstance_, &routerDevice_, nullptr);
}

void XyRouterPickers::configurePickers() {
    // The order matters to the pickers: each group selector gets its maps before the press of
    // its first key.
    const kelm_string device(routerDevice_);
    const kelm_string groups(groupDatabase_);
    put("instance", routerInstance_, sourceGroups);
    put("mapoffset", "2400", sourceGroups);
    put("mapdb", groups, sourceGroups);
    put("device.map", device, sourceGroups);
    put("namesdb", groups, sourceGroups);
    put("namesoffset", "2000", sourceGroups);
    put("page", "1", sourceGroups);

    put("instance", routerInstance_, sourceGrid);
    put("mapdb", groups, sourceGrid);
    put("device.map", device, sourceGrid);
    put("namesdb", "0", sourceGrid);
    put("pageoffset", "0", sourceGrid);
    put("page", "1", sourceGrid);

    put("instance", routerInstance_, destGroups);
    put("mapdb", groups, destGroups);
    put("device.map", device, destGroups);
    put("namesdb", groups, destGroups);
    put("namesoffset", "3000", destGroups);
    put("mapoffset", "3400", destGroups);

    // Both selectors are fully set up before either release, so index events from the first cannot
    // meet a destination selector without its maps.
    put("button.1", "released", sourceGroups);
    put("button.1", "released", destGroups);
}

void XyRouterPickers::clearSource() {
    put("text", "", sourceIndexText);
    put("text", "", sourceNameText);
}

void XyRouterPickers::clearDestination() {
    put("text", "", destIndexText);
    put("text", "", destNameText);
}

kelm_string XyRouterPickers::longName(int database, int index) {
    kelm_string name;
    screen_.routerName(routerDevice_, database, index, name);
    return name;
}

void XyRouterPickers::selectSource(int source) {
    // Source 12 puts 12 in text 101, the name at index 12 of database 2 in text 103, then 12 as
    // the source of TAKE and as the index of the source grid.
    source_ = source;
    put("text", kelm_string(source_), sourceIndexText);
    put("text", longName(sourceLongNames, source_), sourceNameText);
    put("source", kelm_string(source_), take);
    put("index", kelm_string(source_), sourceGrid);
}

void XyRouterPickers::selectDestination(int dest) {
    dest_ = dest;
    put("text", kelm_string(dest_), destIndexText);
    put("text", longName(destLongNames, dest_), destNameText);
    put("dest", kelm_string(dest_), take);
    put("dest", kelm_string(dest_), destTrace);
}
