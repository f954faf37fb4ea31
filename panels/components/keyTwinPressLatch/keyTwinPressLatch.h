// The lockable double-push key: it guards an irreversible action (a take, an undo) by asking for
// two presses within a window before it tells its parent "button=pressed". While the parent has
// locked it, the operator must first hold the key down for the hold time; one more press within
// the window then fires. Every press that counts also tells the parent "reset=reset", so that
// the parent can disarm its other keys.
#pragma once

#include "kelm_script_helper.h"

class keyTwinPressLatch : public kelm_script_helper {
public:
    keyTwinPressLatch(kelm_client_callback* host, const char* path);

    void buttonCallback(buttonNotify* notify) override;
    void revertiveCallback(revertiveNotify* notify) override;
    kelm_string parentCallback(parentNotify* notify) override;
    void timerCallback(int id) override;

private:
    // A press or release while the key takes plain double pushes (unlocked, or the hold has
    // overridden the lock).
    void handleFreeEvent(bool pressed);
    // A press or release while the key is locked and the hold has not completed yet, and the
    // release that ends an unfinished hold whatever the lock is by then.
    void handleLockedEvent(bool pressed);
    // Stops an unfinished hold: it arms nothing.
    void endHold();
    void fire();
    void disarm();
    void arm();
    void setLock(const kelm_string& value);
    void showState(const kelm_string& statesheet);

    kelm_string stylesheet;
    kelm_string activeStatesheet;
    kelm_string inactiveStatesheet;
    kelm_string text;
    bool locked;
    bool armed;
    bool holdOverride;
    bool holding;  // a locked key is held down and the hold time has not passed yet
    int doublePushDelay;  // ms, as the parent set it
    int holdDelay;        // ms, as the parent set it
};
