// Which of sixteen intercom sources belong to one mix of the studio intercom, one key each; a
// press adds the key's source to the mix or takes it out. The studio's mapping offset (ops-area
// setting Delec_Mapping) picks, from the intercom's name databases, the list of the sixteen
// sources and the number of the infodriver slot that holds the mix's member list. Presses write
// membership edits into that slot; the slot's revertive, not the press, moves the highlight.
#pragma once

#include "kelm_script_helper.h"
#include "kelm_source_keys.h"

class Bay_Mix_Membership : public kelm_script_helper {
public:
    Bay_Mix_Membership(kelm_client_callback* host, const char* path);

    void buttonCallback(buttonNotify* notify) override;
    void revertiveCallback(revertiveNotify* notify) override;
    kelm_string parentCallback(parentNotify* notify) override;
    void timerCallback(int id) override;

private:
    void setUp();
    void forgetMix();
    void dropRegistration();
    void showMembers();
    bool isMember(int source) const;

    kelm_string instance;
    int device;
    int db;
    int mapping;
    SourceKeyRow keys;
    // The slot's member list, item by item as text.
    kelm_stringlist members;
    // True once the mix slot has answered since the last set-up: whether a press adds or removes
    // is decided from that list, so no press writes before it.
    bool membersRead;
    int mixSlot;
    int registeredDevice;  // the device the mix slot is registered on; -1 for none
    bool panelRemoved;
};
