// The changeover of one studio vision output. A changeover unit, switched by a GPI output, sends
// out either the studio's own signal (normal) or a router destination, which this component
// routes to an emergency, a line-up (bars) or a bypass source. Four keys pick the mode, four
// tallies show the mode in force (from the unit's tally GPI and the source on the destination),
// and the parent hears every mode the tallies show. The output changeover screen arms the keys
// for two seconds at a time and can switch every output at once.
#pragma once

#include "kelm_script_helper.h"

class Emit_Swap : public kelm_script_helper {
public:
    Emit_Swap(kelm_client_callback* host, const char* path);

    void buttonCallback(buttonNotify* notify) override;
    void revertiveCallback(revertiveNotify* notify) override;
    kelm_string parentCallback(parentNotify* notify) override;
    void timerCallback(int id) override;

private:
    // A value a revertive reports; before the first one there is none, which equals no source
    // and no state (not even the -1 of a source that is not configured).
    struct Reported {
        bool known = false;
        int value = 0;
        bool is(int other) const { return known && value == other; }
    };

    void switchTo(const kelm_string& modeName);
    void changeOver(int source);
    void registerDevices();
    void armKeys();
    void disarmKeys();
    void showMode();

    kelm_string gpiInstance;
    kelm_string routerInstance;
    kelm_string layout;
    kelm_string mode;
    kelm_string label;
    int gpiDevice;
    int routerDevice;
    int destination;
    int gpiOutput;
    int gpiTally;
    int emergencySource;
    int barsSource;
    int bypassSource;
    int onAirGpi;
    Reported routedSource;
    Reported tallyState;
    Reported onAirState;
    // The keys are armed and timer 2 has yet to disarm them.
    bool keysArmed;
};
