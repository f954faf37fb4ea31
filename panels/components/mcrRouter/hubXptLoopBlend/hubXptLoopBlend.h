// The members of one mix: a slot of a mix infodriver whose text lists the sources mixed into a
// four-wire destination. The component shows the members by name, adds the source that the
// enclosing panel selected and removes the member that the operator picks in its list. It never
// rewrites the list itself: it writes a membership edit into the slot, and the mix's owner applies
// it and answers with the new list.
#pragma once

#include "kelm_script_helper.h"

class hubXptLoopBlend : public kelm_script_helper {
public:
    hubXptLoopBlend(kelm_client_callback* host, const char* path);

    void buttonCallback(buttonNotify* notify) override;
    void revertiveCallback(revertiveNotify* notify) override;
    kelm_string parentCallback(parentNotify* notify) override;
    void timerCallback(int id) override;

private:
    void addSource();
    void removeSelected();
    bool mayEdit(const char* key) const;
    void mixChanged();
    void watchMixSlot();

    kelm_string instance;
    int device;    // the mix infodriver
    int dest;      // the mix slot
    int source;    // the source ADD puts in
    int selected;  // the member REMOVE takes out: the panel's source, or a member picked in the list
    // The mix slot's members have come back since the mix (device or slot) last changed: only
    // then is an edit written there, and only then does the list show that mix.
    bool membersRead = false;
    // The infodriver the mix slot is registered on, so that another mix's device is let go.
    int registeredDevice = -1;
};
