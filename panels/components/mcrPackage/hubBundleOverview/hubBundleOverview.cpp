/*
 * Relays settings from a parent to a panel of 60 tiles and passes the tiles' button events back
 * up. The parent's commands are kept in members, and a change starts a short timer instead of
 * touching the tiles at once. When the timer fires, the slot list is split and the full set of
 * values is written to the tiles. Nothing is read back from the tiles.
 */
#include "hubBundleOverview.h"

#include "kelm_export.h"
#include "kelm_router_grid.h"

namespace {

const char* const ownPanel = "1";

const int refreshTimer = 1;
// The wait lets settings that the parent sends close together reach the tiles in one refresh,
// which costs 360 writes (60 tiles, six values each).
const int refreshDelayMs = 200;

// The tiles' control ids are the plain numbers 1 to 60, so this has to match the panel's layout.
const int tileCount = 60;

}  // namespace

hubBundleOverview::hubBundleOverview(kelm_client_callback* host, const char* path)
    : kelm_script_helper(host, path),
      // Until the parent says otherwise the tiles show source packages.
      direction(0) {
    introspection.events({"notify=*"})
        .commands({"myParam=[value]"})
        .setting("btngroup", buttonGroup)
        .setting("rtrinstance", routerInstance)
        .setting("titleinstance", titleInstance)
        .setting("pkginstance", packageInstance)
        .setting("direction", direction)
        .setting("layout", layout);
    panelShow(ownPanel, "hubBundleOverview.kelm_ui", "");
}

void hubBundleOverview::buttonCallback(buttonNotify* notify) {
    if (notify->panel() != ownPanel) {
        return;
    }
    // The tile's own control id is not added: the parent reads the tile's event as it was sent.
    hostNotify(kelm_string("%1=%2").arg(notifyCommandPath(*notify)).arg(notify->value()));
}

void hubBundleOverview::revertiveCallback(revertiveNotify*) {}

kelm_string hubBundleOverview::parentCallback(parentNotify* notify) {
    const kelm_string command = notify->command();
    const kelm_string value = notify->value();

    if (command == "btngroup") {
        // There is no comparison with the old list here: sending the same list again still
        // refreshes the tiles, unlike the settings below.
        buttonGroup = value;
        debug("hubBundleOverview::btngroup=%1", buttonGroup);
        timerStart(refreshTimer, refreshDelayMs);
    } else if (command == "rtrinstance") {
        if (storeChanged(routerInstance, value, "rtrinstance")) timerStart(refreshTimer, refreshDelayMs);
    } else if (command == "titleinstance") {
        if (storeChanged(titleInstance, value, "titleinstance")) timerStart(refreshTimer, refreshDelayMs);
    } else if (command == "pkginstance") {
        if (storeChanged(packageInstance, value, "pkginstance")) timerStart(refreshTimer, refreshDelayMs);
    } else if (command == "direction") {
        // The comparison is between numbers, and the start value is 0, so a first "direction=0"
        // starts no refresh.
        if (value.toInt() != direction) {
            direction = value.toInt();
            debug("hubBundleOverview::direction=%1", kelm_string(direction));
            timerStart(refreshTimer, refreshDelayMs);
        }
    } else if (command == "layout") {
        // Reaches the tiles with the next refresh.
        layout = value;
    }
    return kelm_string();
}

// Returns true only when the value differs, and the caller then starts the refresh; a repeated
// value costs nothing.
bool hubBundleOverview::storeChanged(kelm_string& stored, const kelm_string& value, const char* name) {
    if (value == stored) {
        return false;
    }
    stored = value;
    debug(kelm_string("hubBundleOverview::%1=%2").arg(name).arg(value));
    return true;
}

void hubBundleOverview::timerCallback(int id) {
    // Stopped before the work, so one start gives one refresh.
    timerStop(id);
    if (id == refreshTimer) {
        refreshTiles();
    }
}

void hubBundleOverview::refreshTiles() {
    slots.fromString(buttonGroup, ',');
    // Every tile gets all six, changed or not: each tile decides what it applies. Tiles past
    // the end of the list get slot 0, which clears them.
    for (int tile = 1; tile <= tileCount; ++tile) {
        const kelm_string control(tile);
        textPut("rtrinstance", routerInstance, ownPanel, control);
        textPut("pkginstance", packageInstance, ownPanel, control);
        textPut("titleinstance", titleInstance, ownPanel, control);
        textPut("direction", kelm_string(direction), ownPanel, control);
        textPut("layout", layout, ownPanel, control);
        // The slot goes out after the other five values. Tiles count from 1 and the list from 0:
        // with "12,7", tile 1 gets 12, tile 2 gets 7 and tiles 3 to 60 get 0.
        textPut("slot", kelm_string(slots[tile - 1].toInt()), ownPanel, control);
    }
}

KELM_CLIENT_SCRIPT(hubBundleOverview)
