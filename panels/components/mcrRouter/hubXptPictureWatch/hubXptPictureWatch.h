// The one-button video monitor selector of a master-control desk: its button routes the source
// that the enclosing panel names to the desk's video monitor destination and, where the desk has
// a second (QTR) monitor, writes a fixed source number into that monitor's infodriver slot. The
// panel names entries of the workstation's monitoring position rather than destinations, so one
// panel serves every desk. A selector whose router or destination is not configured takes its
// own panel away until a later configuration pass finds both.
#pragma once

#include "kelm_script_helper.h"

class hubXptPictureWatch : public kelm_script_helper {
public:
    hubXptPictureWatch(kelm_client_callback* host, const char* path);

    void buttonCallback(buttonNotify* notify) override;
    void revertiveCallback(revertiveNotify* notify) override;
    kelm_string parentCallback(parentNotify* notify) override;
    void timerCallback(int id) override;

private:
    void initialise();
    bool destinationsBeingRead() const;
    void monPressed();

    kelm_string instance;
    kelm_string qtrInstance;
    kelm_string destVparam;
    kelm_string destQTRparam;
    kelm_string sceQTR1param;
    kelm_string layoutName;
    kelm_string label;
    kelm_string mask;
    int routerDevice;
    int qtrDevice;
    int videoDest;
    int qtrSlot;
    int qtrSource;
    int source;
    bool panelRemoved;
    // The press that has routed already: its release ends the same click and must not route a
    // second time. A button that reports only its release still routes once.
    bool pressActedOn;
    // The monitor destination entry has been named and is read again when timer 1 fires.
    bool initialiseDue;
    // The entries the destinations held were read for.
    kelm_string readDestVparam;
    kelm_string readDestQTRparam;
    kelm_string readSceQTR1param;
};
