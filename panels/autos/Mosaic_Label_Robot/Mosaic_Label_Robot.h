// An automatic without an operator that keeps a multiviewer's under-monitor labels and on-air
// tallies up to date: each input shows its name with the source routed to it (studio router or
// combiner), or its temporary label when one is set, and its tally from the mixer. It writes
// through the host, and only while the multiviewer's infodriver is the active one, which it
// learns through its own external-control link.
#pragma once

#include <memory>

#include "kelm_script_helper.h"
#include "zdRemoteDrive.h"

class Mosaic_Label_Robot : public kelm_script_helper, public IzdRemoteDriveCallback {
public:
    Mosaic_Label_Robot(kelm_client_callback* host, const char* path);
    ~Mosaic_Label_Robot() override;

    void buttonCallback(buttonNotify* notify) override;
    void revertiveCallback(revertiveNotify* notify) override;
    kelm_string parentCallback(parentNotify* notify) override;
    void timerCallback(int id) override;

    void zdeConnected(int device) override;
    void zdeDisconnected(int device) override;
    bool ExtHostCommand(int device, int index, int value, std::string text, int flag) override;
    void zdeTxRxState(int device, int state) override;

private:
    void loadConfiguration();
    void forgetMultiviewer();
    int memberDevice(const char* member, kelm_string& memberInstance);
    kelm_string labelName(int database, int entry);
    void mixerTally(int slot, const kelm_string& text);
    void temporaryLabel(int input, const kelm_string& text);
    void flagChanged(int input, const kelm_string& text);
    void crosspoint(const char* sourceType, const kelm_stringlist& destinations, int destination,
                    const kelm_string& text);
    void writeLabel(int input, const kelm_string& text);
    void show(const char* control, const kelm_string& text);

    kelm_string instance;
    kelm_string multiviewerInstance, labelInstance, routerInstance, combinerInstance, mixerInstance;
    int multiviewerDevice = 0;
    int labelDevice = 0;
    int routerDevice = 0;
    int combinerDevice = 0;
    int mixerDevice = 0;
    int inputCount = 0;
    int mixerSize = 0;
    std::unique_ptr<zdRemoteDrive> link;
    kelm_stringlist routerDestinations;
    kelm_stringlist combinerDestinations;
    kelm_stringlist temporaryFlags;
    kelm_stringlist sourceTypes;
    bool tx = false;
};
