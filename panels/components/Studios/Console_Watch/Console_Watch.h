// The two desk monitor keys of a studio position. The monitors' router destinations and the key
// labels come from the workstation's settings; each key's tally shows what its monitor receives,
// styled by the destination's highway and Changed flags. Releasing a key routes the current
// source to its monitor; repeating the release of the key used last arms it (red), and an armed
// monitor then takes every new source the parent gives at once.
#pragma once

#include "kelm_script_helper.h"

#include <array>

class Console_Watch : public kelm_script_helper {
public:
    Console_Watch(kelm_client_callback* host, const char* path);

    void buttonCallback(buttonNotify* notify) override;
    void revertiveCallback(revertiveNotify* notify) override;
    kelm_string parentCallback(parentNotify* notify) override;
    void timerCallback(int id) override;

    static constexpr int monitorCount = 2;

private:
    kelm_string crosspointMask() const;

    void startUp();
    void prepareMonitor(int n, const kelm_string& settingName);
    void registerFlags(int device);

    void keyReleased(int monitor);
    void follow();
    void route(int destination);

    void tallyStyle(int position);

    kelm_string instance;
    int routerDevice;
    kelm_string hwmInstance;
    int hwmDevice;
    kelm_string changedInstance;
    int changedDevice;
    kelm_string mask;
    kelm_string layout;
    kelm_string mondest1;
    kelm_string mondest2;
    kelm_string tallyChanged;
    kelm_string tallyInHwy;
    kelm_string tallyNormal;
    std::array<int, monitorCount> monitorDests;
    std::array<int, monitorCount> hwmFlags;
    std::array<int, monitorCount> changedFlags;
    std::array<bool, monitorCount> armed;
    int source;
    int lastDest;
    int pressCount;
};
