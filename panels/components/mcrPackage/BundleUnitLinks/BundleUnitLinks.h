// The list of the source packages that use one device: every package of slots 1 to 80 whose
// level list names the device as one of its two PTI devices is listed by its source name, and
// the list follows the package slots as they change.
#pragma once

#include "kelm_script_helper.h"

class BundleUnitLinks : public kelm_script_helper {
public:
    BundleUnitLinks(kelm_client_callback* host, const char* path);

    void buttonCallback(buttonNotify* notify) override;
    void revertiveCallback(revertiveNotify* notify) override;
    kelm_string parentCallback(parentNotify* notify) override;
    void timerCallback(int id) override;

    // Package slots whose PTI devices are remembered.
    enum { lastSlot = 300 };

private:
    void forgetPtiDevices();
    void rebuildList();

    kelm_string packageInstance;
    int packageDevice;
    kelm_string routerInstance;
    int routerDevice;
    int deviceIndex;
    // The package infodriver the package slots are registered on, so that another one lets it go.
    int registeredDevice = -1;
    // Items 17 and 18 of the last list seen of each slot: what the list box holds.
    int previousFirst[lastSlot + 1];
    int previousSecond[lastSlot + 1];
};
