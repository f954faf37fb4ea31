// The audio desk status screen of a studio: up to 48 input strips and the two cue bus sources.
// The operator switches cue 1, cue 2 and clean feed on one input (through the per-input pop-up)
// or on all inputs, toggles an input's silence, talkback inhibit and cue lock, and chooses the
// cue bus sources. Every change is a text command to slot 1000 of the desk's infodriver; the cue
// sources are written to slots 1261 and 1262.
#pragma once

#include "kelm_script_helper.h"

class Bay_MixerHealth_Desk : public kelm_script_helper {
public:
    Bay_MixerHealth_Desk(kelm_client_callback* host, const char* path);

    void buttonCallback(buttonNotify* notify) override;
    void revertiveCallback(revertiveNotify* notify) override;
    kelm_string parentCallback(parentNotify* notify) override;
    void timerCallback(int id) override;

private:
    void startUp();
    void handleMainPanel(const kelm_string& id, const kelm_string& command, const kelm_string& value);
    void handleInputPopup(const kelm_string& id);
    void handleCuePopup(const kelm_string& id, const kelm_string& command, const kelm_string& value);
    void selectInput(int statusSlot);
    void sendDeskCommand(const kelm_string& input, int function, int state);
    int statusField(int item) const;
    void showInputStatus(const kelm_string& text);
    void openCueSource(int slot, const char* label);
    void showTakeCue();
    void showCueSource(int slot, const kelm_string& text);

    kelm_string instance;
    int device;
    int namesDatabase;
    int selectedStatusSlot;
    kelm_stringlist selectedStatus;
    int cueSlot;
    int cueSourceIndex;
    // A source has been picked in CUE_LIST since the pop-up was opened for the cue slot.
    bool cueSourcePicked;
};
