// One output strip of the studio audio desk, placed by the audio router and monitoring screens
// once per desk output. It shows the output's name, the desk source routed to it and its gain in
// dB, all read from the desk's infodriver. A press tells the screen the output, its source and
// where its gain control lies, so the screen can route to it and aim its gain trim at it. The
// strip never writes to a device.
#pragma once

#include "kelm_script_helper.h"

class MixerSendStrip : public kelm_script_helper {
public:
    MixerSendStrip(kelm_client_callback* host, const char* path);

    void buttonCallback(buttonNotify* notify) override;
    void revertiveCallback(revertiveNotify* notify) override;
    kelm_string parentCallback(parentNotify* notify) override;
    void timerCallback(int id) override;

private:
    void refresh();
    void showSelected(bool isSelected);

    kelm_string instance;
    int device;
    int dest;
    int selected;
    int type;     // gain bank 1 or 2; anything else shows no gain
    int ember;    // the output's gain control within its bank
    int gainSlot;
    int tally;
    // True once the tally slot of the output now shown has answered: a press tells the screen
    // the source feeding the output (the take's undo source), never the previous output's.
    bool tallyRead;
    kelm_string gainText;
};
