// Intercom comms for outside sources on a studio router screen: one key per comms port of the
// studio's intercom room (up to 20, on two pages of ten). Each key's tally names the source its
// port hears; releasing a key connects the screen's current source to the port, or clears the
// port when the current source is the park source. The keys are live only while the current
// source's package allows comms (or the source is the park source).
#pragma once

#include "kelm_script_helper.h"

#include <array>

class Intercom_Remote_Talk : public kelm_script_helper {
public:
    Intercom_Remote_Talk(kelm_client_callback* host, const char* path);

    void buttonCallback(buttonNotify* notify) override;
    void revertiveCallback(revertiveNotify* notify) override;
    kelm_string parentCallback(parentNotify* notify) override;
    void timerCallback(int id) override;

    static constexpr int keyCount = 20;
    static constexpr int pageSize = 10;

private:
    void newSource(int newSource);

    void startUp();
    void assignKey(int port);
    void showPage();
    void connect(int port, int groupValue);

    void portRouted(int port, const kelm_string& sourceText);
    void packageChanged(const kelm_string& levelList);

    kelm_string instance;
    kelm_string combinerInstance;
    kelm_string scePkgInstance;
    kelm_string room;
    kelm_string destgroup;
    int source;
    int park;
    int roomDevice;
    int portDevice;
    int portRouteDevice;
    int groupValueDevice;
    int combinerDevice;
    int scePkgDevice;
    int portCount;
    std::array<int, keyCount> keyPorts;
    kelm_stringlist groupValues;
    std::array<int, pageSize> pagePorts;
    std::array<int, pageSize> pageValues;
    bool secondPage;
};
