// Where one four-wire port is used. The enclosing panel names the package infodriver, the
// conference infodriver, the combiner (which names the conferences) and the four-wire router (which
// names the ports) by instance, and selects a port. From revertives the component keeps the
// four-wire port of every package and the member text of every conference, and keeps two lists
// up to date: the packages that carry the port as their four-wire level, and the conferences that
// have it as a member. It sends no notifications.
#pragma once

#include "kelm_script_helper.h"

#include <map>

class hubXptLoopFigures : public kelm_script_helper {
public:
    hubXptLoopFigures(kelm_client_callback* host, const char* path);

    void buttonCallback(buttonNotify* notify) override;
    void revertiveCallback(revertiveNotify* notify) override;
    kelm_string parentCallback(parentNotify* notify) override;
    void timerCallback(int id) override;

private:
    void registerDevices();
    void refreshLists();
    void packageChanged(int package, const kelm_string& levelList);
    void conferenceChanged(int conference, const kelm_string& members);

    int deviceOf(const kelm_string& instance);
    kelm_string packageName(int package);
    kelm_string conferenceName(int conference);
    kelm_string portName();
    bool conferenceListed(const kelm_string& name);
    bool isKnownSlot(int slot) const { return slot >= 1 && slot <= slotCount; }

    kelm_string instance;
    kelm_string confInstance;
    kelm_string combinerInstance;
    kelm_string fourWireInstance;
    int pkgInfoDevice;
    int confDevice;
    int combinerDevice;
    int fourWireDevice;
    int slotCount;  // slots registered on both infodrivers
    int port;       // the selected four-wire port; below 1 none

    std::map<int, int> packagePorts;         // package -> its four-wire port
    std::map<int, kelm_string> confMembers;  // conference -> its slot's text
};
