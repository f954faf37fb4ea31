// The master-control destination key: one destination of a router, its name on the key and the
// name of the source routed to it on the tally, styled for park, highway and changed states. A
// press selects the destination and tells the enclosing panel the destination, its tally and its
// clean-feed queue slot. The key feeds three children of its layout: the booking label
// (vesklabel), the clean-feed status lamp (Queue_State) and the list of packages that use a
// device (SCE_PTI), and passes the events of the first two up while it counts as selected.
//
// Normally one key of a key grid, which gives it its router instance, its destination
// (buttonIndex) and, after any press in the grid, the selected destination (selectedIndex).
// What every destination key does lives in DestinationKey; this class adds the booking label,
// the package list, the tally's OK and loopback looks and its reading of the package lists.
#pragma once

#include "kelm_destination_key.h"

class hubXptOutKey : public DestinationKey {
public:
    hubXptOutKey(kelm_client_callback* host, const char* path);

private:
    bool keyParameter(const kelm_string& command, const kelm_string& value) override;
    void keySettings(kelm_stringlist& lines) const override;
    void childEvent(const kelm_string& control, buttonNotify* notify) override;
    void routerChanged() override;
    void sourcePackageNamed(const kelm_string& instance) override;
    void destinationCleared() override;
    void destinationGiven(const kelm_string& value) override;
    void showTallyOkLook() override;
    void restyled() override;
    void tallyShown(int source) override;
    void sourcePackageChanged(const kelm_string& levelList) override;
    void destPackageChanged(const kelm_string& levelList) override;
    void pressed() override;

    void feedLabelsInstance();

    kelm_string labelsInstance;
    kelm_string tallyLoopbackState;
    kelm_string tallyOKState;
    kelm_string queueLevelText;
    int queuePosition;
    kelm_string deviceIndex;
};
