// The master-control destination key: one destination of a router, its name on the key and the
// name of the source routed to it on the tally, styled for park, highway and changed states. A
// press selects the destination and tells the enclosing panel the destination, its tally and its
// clean-feed queue slot. The key feeds three children of its layout: the booking label
// (vesklabel), the clean-feed status lamp (Queue_State) and the list of packages that use a
// device (SCE_PTI), and passes the events of the first two up while it counts as selected.
//
// Normally one key of a key grid, which gives it its router instance, its destination
// (buttonIndex) and, after any press in the grid, the selected destination (selectedIndex).
#pragma once

#include "kelm_script_helper.h"

class hubXptOutKey : public kelm_script_helper {
public:
    hubXptOutKey(kelm_client_callback* host, const char* path);

    void buttonCallback(buttonNotify* notify) override;
    void revertiveCallback(revertiveNotify* notify) override;
    kelm_string parentCallback(parentNotify* notify) override;
    void timerCallback(int id) override;
    void databaseCallback(revertiveNotify* notify) override;

private:
    // Parameters of the enclosing panel.
    void setInstance(const kelm_string& value);
    void setDestination(const kelm_string& value);
    void setSelectedIndex(int value);
    kelm_string answerReturn(const kelm_string& query) const;
    kelm_stringlist settings() const;

    // Timers.
    void init();
    void restyle();

    // Operator and devices.
    void destPressed();
    void tallyChanged(int source);
    void sourcePackageChanged(const kelm_string& levelList);
    void destPackageChanged(const kelm_string& levelList);
    void showHighwayLook();
    void notifyDestAndTally();
    void feedLabelsInstance();

    // Whether the key passes its children's events and tally notifications on: it is the
    // selected key, or the grid has selected none in particular (-2).
    bool countsAsSelected() const;
    bool isParkSource(int source) const;
    kelm_string destStatesheet(bool selected) const;

    kelm_string layoutName;
    kelm_string instance;
    kelm_string labelsInstance;
    kelm_string tallyStyle;
    kelm_string destButtonStyle;
    kelm_string destSelectedState;
    kelm_string destUnselectedState;
    kelm_string tallyLoopbackState;
    kelm_string tallyOKState;
    kelm_string queueInstance;
    kelm_string queueLevelText;
    int queuePosition;
    kelm_string sourcePackageInstance;
    kelm_string destPackageInstance;
    kelm_string deviceIndex;
    kelm_string highwayInstance;
    kelm_string changedInstance;
    int routerDevice;
    int destination;
    int selectedIndex;
    int tally;
    bool infodriverMode;
    int sourcePackageDevice;
    int destPackageDevice;
    int queueSlot;
    int cleanFeedAllowed;
    int highwayDevice;
    int changedDevice;
    int highwayValue;
    int changedValue;
    int parkSource;
    int parkSource2;
    kelm_componentParams subComponentParams;
};
