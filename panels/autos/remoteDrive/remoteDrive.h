// An automatic without an operator: 32 GPI inputs of one GPI card, in four groups of eight, each
// group driving a router destination (and optionally a second one). A GPI closing routes its
// source to the group's destinations; opening routes the lowest GPI of the group still closed,
// or, when none is, the source the destination had before the GPIs took it over. It talks to
// the GPI and router drivers through its own external-control links and routes only while the
// router driver is the active one.
#pragma once

#include <memory>

#include "kelm_script_helper.h"
#include "zdRemoteDrive.h"

class remoteDrive : public kelm_script_helper, public IzdRemoteDriveCallback {
public:
    remoteDrive(kelm_client_callback* host, const char* path);
    ~remoteDrive() override;

    void buttonCallback(buttonNotify* notify) override;
    void revertiveCallback(revertiveNotify* notify) override;
    kelm_string parentCallback(parentNotify* notify) override;
    void timerCallback(int id) override;

    void zdeConnected(int device) override;
    void zdeDisconnected(int device) override;
    void ExtHostRevertive(int device, int index, int info, std::string text) override;
    bool ExtHostCommand(int device, int index, int value, std::string text, int flag) override;
    void zdeTxRxState(int device, int state) override;

private:
    enum { gpiCount = 32, groupCount = 4, groupSize = 8 };

    void loadConfiguration();
    kelm_string memberInstance(const char* member) const;
    kelm_string gpiName(int entry);
    void showLinkState(int device, const char* text, const char* sheet);
    void gpiChanged(int gpi, int state);
    void routerRevertive(int destination, int source);
    bool groupHasClosedGpi(int group) const;
    void route(int destination, int source);

    kelm_string instance;
    kelm_string gpiInstance;
    kelm_string routerInstance;
    int gpiDevice = 0;
    int routerDevice = 0;
    std::unique_ptr<zdRemoteDrive> gpiLink;
    std::unique_ptr<zdRemoteDrive> routerLink;
    kelm_stringlist sources;
    kelm_stringlist gpiStates;
    int groupDestinations[groupCount] = {};
    kelm_stringlist destinationList;
    int secondDestinations[groupCount] = {};
    kelm_stringlist returnSources;
    bool tx = false;
};
