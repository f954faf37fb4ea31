// The HD video router screen of a studio position: an XY panel. The operator picks a source and a
// destination through the site's group selectors, key grids and A to Z lists, routes with the
// take component, and holds a destination key for two seconds to lock or unlock it against
// takes. The screen only wires its children together; of the devices it reads router names and
// reads and writes the destination lock slots. It is always a root and notifies nobody.
// The start-up and picker handling it shares with the other XY router screen live in
// XyRouterPickers.
#pragma once

#include "kelm_script_helper.h"
#include "kelm_xy_router_pickers.h"

class Bay_VisionXpt_Desk : public kelm_script_helper {
public:
    Bay_VisionXpt_Desk(kelm_client_callback* host, const char* path);

    void buttonCallback(buttonNotify* notify) override;
    void revertiveCallback(revertiveNotify* notify) override;
    kelm_string parentCallback(parentNotify* notify) override;
    void timerCallback(int id) override;

private:
    void startUp();
    void configureChildren();
    bool handleChildEvent(const kelm_string& id, const kelm_string& name, const kelm_string& value);
    void followKeyValue(const kelm_string& id, const kelm_string& value);
    void sourceSelected(int source);
    void destinationSelected(int dest);
    void toggleLock();
    int lockSlot() const;

    XyRouterPickers pickers;
    kelm_string lockInstance;
    int lockDevice;
    int lockState;
    int sourceGroup;
    int destGroup;
};
