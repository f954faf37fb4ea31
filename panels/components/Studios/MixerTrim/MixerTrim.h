// The gain trim of one studio audio desk output, held by the audio router and monitoring
// screens in their control GAIN. The screen aims it at the output the operator last pressed
// (gain bank and gain control number); the trim shows that gain in dB and as a bar graph and
// steps it with five keys by writing gain commands to the desk's infodriver. What it shows
// follows only the desk's gain state revertives, never its own commands.
#pragma once

#include "kelm_script_helper.h"

class MixerTrim : public kelm_script_helper {
public:
    MixerTrim(kelm_client_callback* host, const char* path);

    void buttonCallback(buttonNotify* notify) override;
    void revertiveCallback(revertiveNotify* notify) override;
    kelm_string parentCallback(parentNotify* notify) override;
    void timerCallback(int id) override;

private:
    void refresh();
    void refreshAimedControl();
    void enableSteps(bool enable);
    bool newGainFor(const kelm_string& key, int* raw) const;

    kelm_string instance;
    int device;
    int type;    // gain bank 1 or 2
    int ember;   // the gain control within its bank; 0 or below: no output chosen
    int gainSlot;
    int commandSlot;
    // True while the last refresh aimed the trim at a gain control that the current type and
    // ember name: only then does the command slot belong to the same control as the ember.
    bool aimed;
    // True once the aimed control's gain state has come from the desk the trim now names. A new
    // desk, bank or control drops it: current then still holds another control's gain, and a
    // step from it would overwrite a gain the trim never read.
    bool gainRead;
    int current;
    kelm_string gainText;
};
