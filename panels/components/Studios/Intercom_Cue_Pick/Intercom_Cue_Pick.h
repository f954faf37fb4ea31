// One IFB (foldback) output of the studio intercom: a row of six source keys and a label. The
// intercom is an infodriver: the output is one of its slots, and writing a source number into
// that slot routes the source. The row names its six sources from a source-map entry of the
// intercom's name databases, routes one on a press and highlights the source the slot reports;
// where that source sits in the row picks the highlight's statesheet.
#pragma once

#include "kelm_script_helper.h"
#include "kelm_source_keys.h"

class Intercom_Cue_Pick : public kelm_script_helper {
public:
    Intercom_Cue_Pick(kelm_client_callback* host, const char* path);

    void buttonCallback(buttonNotify* notify) override;
    void revertiveCallback(revertiveNotify* notify) override;
    kelm_string parentCallback(parentNotify* notify) override;
    void timerCallback(int id) override;

private:
    void setUp();
    void forgetTarget();
    void highlight(int position);
    bool refusedUntilRead(int button);

    kelm_string instance;
    int device;
    int dest;
    int db;
    int sourceMap;
    kelm_string label;
    SourceKeyRow keys;
    int selected;  // 1 to 6 (or beyond, for a longer source map); 0 = none
    // True once the IFB slot has answered since the last set-up: a press routes only into an
    // output whose state the row has read.
    bool slotRead;
    int registeredDevice;  // the device the IFB slot is registered on; -1 for none
};
