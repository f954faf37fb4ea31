// The package summary grid: up to 60 package title tiles (BundleTierCaption), placed by its
// layout as the child controls "1" to "60". It takes one list of package slots and the
// instances common to all tiles, hands each tile its own slot and the common parameters, and
// passes every event of its tiles up to its own parent unchanged. It reads no device itself.
#pragma once

#include "kelm_script_helper.h"

class hubBundleOverview : public kelm_script_helper {
public:
    hubBundleOverview(kelm_client_callback* host, const char* path);

    void buttonCallback(buttonNotify* notify) override;
    void revertiveCallback(revertiveNotify* notify) override;
    kelm_string parentCallback(parentNotify* notify) override;
    void timerCallback(int id) override;

private:
    // Stores a text parameter that only counts when it changes; true when it changed.
    bool storeChanged(kelm_string& stored, const kelm_string& value, const char* name);
    void refreshTiles();

    kelm_string routerInstance;
    kelm_string titleInstance;
    kelm_string packageInstance;
    kelm_string buttonGroup;  // comma list of package slots, item i - 1 for tile "i"
    kelm_string layout;
    int direction;
    kelm_stringlist slots;
};
