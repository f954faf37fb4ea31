// The highway request pop-up of a studio router screen. It lists the highways (tie-lines) that
// the highway manager knows, with what the remote main router routes to each, and how many
// first-type highways are free. The operator picks a main-router source with the site's pickers;
// the destination comes from the screen; Request asks the highway manager for a highway from
// that source to that destination, and BACK asks the screen to close the pop-up.
#pragma once

#include "kelm_script_helper.h"

#include <vector>

class bayXptTrunkRoute : public kelm_script_helper {
public:
    bayXptTrunkRoute(kelm_client_callback* host, const char* path);

    void buttonCallback(buttonNotify* notify) override;
    void revertiveCallback(revertiveNotify* notify) override;
    kelm_string parentCallback(parentNotify* notify) override;
    void timerCallback(int id) override;

private:
    void newDest(int newDest);

    void startUp();
    void showHighway(int highway);

    void groupPicked(const kelm_string& group);
    void sourceNamed(const kelm_string& name);
    void sourceIndexed(int index);
    void sendRequest();

    void highwayTally(int destination, const kelm_string& text);
    void showFreeHighways(const kelm_string& inUseText);

    kelm_string instance;
    int routerDevice;
    kelm_string btnmapInstance;
    int btnmapDevice;
    kelm_string hwyMgrInstance;
    int hwyMgrDevice;
    kelm_string type;
    kelm_string highwayPrefix;
    kelm_string highwayLabel1;
    kelm_string highwayLabel2;
    int source;
    int dest;
    std::vector<int> highwayDests;  // item 0 unused, item k the destination of highway k
    int type1Count;
    int type2Count;
    int type3Count;
};
