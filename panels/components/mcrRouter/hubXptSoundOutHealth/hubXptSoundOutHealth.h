// The status strip of one audio router destination that is itself a clean-feed destination: the
// destination on top of its clean-feed queue, its lock, and whether the audio desk's fader for it
// is open, which counts as a fader lock. It tells the enclosing panel the kind of lock
// (LockType), which the panel passes to its take control, and marks the take control of its
// own layout (TAKE) as locked when the fader opens. The queue and lock live at the destination's
// own number on their device pairs; where the fader state is read comes from a name database.
#pragma once

#include "fader_source.h"
#include "kelm_script_helper.h"

#include <optional>

class hubXptSoundOutHealth : public kelm_script_helper {
public:
    hubXptSoundOutHealth(kelm_client_callback* host, const char* path);

    void buttonCallback(buttonNotify* notify) override;
    void revertiveCallback(revertiveNotify* notify) override;
    kelm_string parentCallback(parentNotify* notify) override;
    void timerCallback(int id) override;

private:
    void initialise();
    void registerQueueAndLock();
    void clearStrip();
    void blankDisplay();
    void registerFaderSource();

    void showQueueTop(const kelm_string& text);
    void show();
    void notifyLockType(const char* lockType);

    kelm_string routerInstance;
    kelm_string queueInstance1;
    kelm_string queueInstance2;
    kelm_string lockInstance1;
    kelm_string lockInstance2;
    kelm_string faderInstance;
    int routerDevice;
    int dest;
    int queueDevice1;
    int queueDevice2;
    int lockDevice1;
    int lockDevice2;
    int currentQueueDevice;
    int currentLockDevice;
    int currentSlot;
    int faderDatabaseDevice;
    int faderDatabase;
    FaderSource fader;
    int lockValue;
    bool faderOpen;
    kelm_string queueTopName;
    // The last lock type told to the parent, so that one that no longer holds is withdrawn.
    kelm_string lockTypeSent;

    // What the strip was last initialised for: the destination and the devices, slot and fader
    // database its state is read from.
    struct StripTarget {
        int dest;
        int queueDevice;
        int lockDevice;
        int slot;
        int faderDatabaseDevice;
        int faderDatabase;
        bool operator==(const StripTarget& other) const {
            return dest == other.dest && queueDevice == other.queueDevice && lockDevice == other.lockDevice &&
                   slot == other.slot && faderDatabaseDevice == other.faderDatabaseDevice &&
                   faderDatabase == other.faderDatabase;
        }
    };
    std::optional<StripTarget> shownTarget;
};
