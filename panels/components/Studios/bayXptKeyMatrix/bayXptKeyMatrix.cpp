#include "bayXptKeyMatrix.h"

#include "kelm_export.h"

namespace {

ButtonGridOptions gridOptions() {
    ButtonGridOptions options;
    options.name = "bayXptKeyMatrix";
    options.layoutsFolder = "components/Studios/bayXptKeyMatrix/layouts";
    // Studio pages have no device maps ("pagedevice" goes to the keys like any other
    // parameter), and a studio key needs its page to find its on-air source.
    options.pageDeviceMaps = false;
    options.pageIndexToKeys = true;
    return options;
}

}  // namespace

bayXptKeyMatrix::bayXptKeyMatrix(kelm_client_callback* host, const char* path)
    : kelm_script_helper(host, path), grid(*this, gridOptions()) {
    grid.declareQueries(introspection);
}

void bayXptKeyMatrix::buttonCallback(buttonNotify* notify) { grid.controlEvent(notify); }

// The grid registers its map router only to hear of page-map changes; it reads no revertives.
void bayXptKeyMatrix::revertiveCallback(revertiveNotify*) {}

kelm_string bayXptKeyMatrix::parentCallback(parentNotify* notify) { return grid.parentCommand(notify); }

// Timers that are not the grid's own are left running: the grid starts no other.
void bayXptKeyMatrix::timerCallback(int id) { grid.timer(id); }

void bayXptKeyMatrix::databaseCallback(revertiveNotify* notify) { grid.databaseChange(notify); }

KELM_CLIENT_SCRIPT(bayXptKeyMatrix)
