/*
 * Connects a host script to a ButtonGrid: construction fixes the grid's options and declares its
 * queries, after which key events, parent commands, timers and database changes are all forwarded
 * to that one grid.
 */
#include "hubXptKeyMatrix.h"

#include "kelm_export.h"

namespace {

ButtonGridOptions gridOptions() {
    ButtonGridOptions options;
    options.name = "hubXptKeyMatrix";
    options.layoutsFolder = "components/mcrRouter/hubXptKeyMatrix/layouts";
    // With this on, pagedevice picks a second map whose numbers reach the keys as deviceindex.
    options.pageDeviceMaps = true;
    options.pageIndexToKeys = false;
    return options;
}

}  // namespace

hubXptKeyMatrix::hubXptKeyMatrix(kelm_client_callback* host, const char* path)
    : kelm_script_helper(host, path), grid(*this, gridOptions()) {
    grid.declareQueries(introspection);
}

void hubXptKeyMatrix::buttonCallback(buttonNotify* notify) { grid.controlEvent(notify); }

// The grid registers its map router only to hear of page-map changes; it reads no revertives.
void hubXptKeyMatrix::revertiveCallback(revertiveNotify*) {}

kelm_string hubXptKeyMatrix::parentCallback(parentNotify* notify) { return grid.parentCommand(notify); }

void hubXptKeyMatrix::timerCallback(int id) {
    // False from the grid ends the timer; true leaves it running.
    if (!grid.timer(id)) {
        timerStop(id);
    }
}

void hubXptKeyMatrix::databaseCallback(revertiveNotify* notify) { grid.databaseChange(notify); }

KELM_CLIENT_SCRIPT(hubXptKeyMatrix)
