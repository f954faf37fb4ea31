// The output changeover screen of a studio position. It configures one output changeover per
// vision output of the studio (VIS_1 to VIS_5) from the studio's settings, arms every key that
// can change what goes on air for two seconds at a time, switches all outputs to one mode at
// once and shows when they all are in it. It also switches the TX (on-air) GPI, the audio bypass
// and the two keyers' bypass GPIs, and routes one of two autocue sources. It is always a root.
#pragma once

#include "kelm_script_helper.h"

class Bay_Emit_Swap : public kelm_script_helper {
public:
    Bay_Emit_Swap(kelm_client_callback* host, const char* path);

    void buttonCallback(buttonNotify* notify) override;
    void revertiveCallback(revertiveNotify* notify) override;
    kelm_string parentCallback(parentNotify* notify) override;
    void timerCallback(int id) override;

private:
    // A GPI of a device that a key switches; a device or GPI below 1 is not configured.
    struct GpiOutput {
        int device;
        int gpi;
    };

    void readSettings();
    void startUp();
    void configureOutput(int n);
    void configureTallies();
    void keyReleased(const kelm_string& id);
    void modeReported(const kelm_string& id, const kelm_string& mode);
    void allOutputsTo(const kelm_string& mode);
    void showAllOutputsTallies();
    bool isUsedOutput(int n) const;
    bool allUsedOutputsIn(const kelm_string& mode) const;
    void armKeys();
    void disarmKeys();
    void switchGpi(const char* what, GpiOutput output, bool state);
    void routeAutocue(int source);
    void showAutocue(int source);

    kelm_string routerInstance;
    int routerDevice;
    kelm_string gpiInstance;
    int gpiDevice;
    kelm_string outputsText;
    kelm_stringlist outputGpis;
    int outputCount;
    kelm_stringlist tallyGpis;
    kelm_stringlist destinations;
    kelm_string emergencyText;
    kelm_string barsText;
    kelm_string bypassText;
    kelm_string onAirText;
    int txGpi;
    kelm_string audioBypassText;
    int audioBypassGpi;
    kelm_string audioBypassTallyText;
    kelm_string keyer1Instance;
    kelm_string keyer2Instance;
    int keyer1Device;
    int keyer2Device;
    int keyer1Gpi;
    int keyer2Gpi;
    int autocueA;
    int autocueB;
    int autocueDest;
    kelm_stringlist outputModes;
    int txState;
    kelm_string allOutputsMode;
    // The keys are armed and timer 2 has yet to disarm them.
    bool disarmPending;
};
