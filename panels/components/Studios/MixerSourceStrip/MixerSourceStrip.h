// One input channel of the studio audio desk, placed 48 times by the audio desk status screen.
// It shows the channel's label, hands the channel's studio router destination to its DEST child,
// and shows on its CUE key the cue, clean-feed, silence, talkback-cut and cue-lock state that the
// desk reports in the channel's status slot. A CUE event tells the screen which channel it was,
// so the screen can open its pop-up for it.
#pragma once

#include "kelm_script_helper.h"

class MixerSourceStrip : public kelm_script_helper {
public:
    MixerSourceStrip(kelm_client_callback* host, const char* path);

    void buttonCallback(buttonNotify* notify) override;
    void revertiveCallback(revertiveNotify* notify) override;
    kelm_string parentCallback(parentNotify* notify) override;
    void timerCallback(int id) override;

private:
    void setUp();
    void readDestinationName();
    void showStatus(const kelm_string& text);

    kelm_string deskInstance;
    int deskDevice;
    int statusSlot;
    int destination;  // an index of the studio router's destinations
    kelm_string alias;
    kelm_string layout;
    kelm_string routerInstance;
    int routerDevice;
    kelm_string destinationName;
};
