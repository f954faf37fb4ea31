// The audio monitor selector of a master-control desk: routes the source that the enclosing
// panel names to the desk's two audio monitor destinations -- to the first only (mono), to both
// (dual), or as a stereo pair (the source to the first, the next source to the second) -- and
// shows what each destination carries. The panel does not give the destinations themselves but
// names two entries of the workstation's monitoring position, so one panel serves every desk.
//
// The monitor "router" may be a real router or an infodriver standing for one (slot =
// destination, text = source number); the "type" of its instance in the configuration says
// which. Destinations above 4096 live on the second instance of the pair, at the number less
// 4096.
#pragma once

#include "kelm_script_helper.h"

class hubXptSoundWatch : public kelm_script_helper {
public:
    hubXptSoundWatch(kelm_client_callback* host, const char* path);

    void buttonCallback(buttonNotify* notify) override;
    void revertiveCallback(revertiveNotify* notify) override;
    kelm_string parentCallback(parentNotify* notify) override;
    void timerCallback(int id) override;

private:
    // One monitor destination, placed on its device of the instance pair.
    struct Monitor {
        int device = 0;
        int slot = 0;
        const char* tally = "";

        bool isSet() const { return device > 0 && slot > 0; }
        bool is(int revertiveDevice, int index) const {
            return isSet() && revertiveDevice == device && index == slot;
        }
    };

    void initialise();
    Monitor placeMonitor(int destination, const char* tally);
    void watch(const Monitor& monitor, bool addToEarlier);
    void buttonPressed(const kelm_string& button);
    bool monitorsBeingRead() const;
    void route(int source, const Monitor& monitor);
    bool infodriverType() const;

    kelm_string instance;
    kelm_string instance2;
    kelm_string dest1param;
    kelm_string dest2param;
    kelm_string layoutName;
    kelm_string label;
    kelm_string type;
    int source;
    Monitor monitor1;
    Monitor monitor2;
    // The button whose press has routed already: its release ends the same click and must not
    // route a second time. A button that reports only its release still routes once.
    kelm_string pressedButton;
    // A monitor entry has been named and the monitors are read again when timer 1 fires.
    bool initialiseDue;
    // The entries the monitors held were read for.
    kelm_string readDest1param;
    kelm_string readDest2param;
};
