// The studio key grid: a page of studio destination keys whose router indexes come from the
// router's page maps (or from a map the parent passes). It gives every key the grid's router
// instance, its parameters, its destination and the page it sits on (which the key needs to find
// its on-air source), passes every key's events up with their dotted names, keeps one key
// selected, and gives every parent command it does not handle itself to every key.
#pragma once

#include "kelm_router_grid.h"
#include "kelm_script_helper.h"

class bayXptKeyMatrix : public kelm_script_helper {
public:
    bayXptKeyMatrix(kelm_client_callback* host, const char* path);

    void buttonCallback(buttonNotify* notify) override;
    void revertiveCallback(revertiveNotify* notify) override;
    kelm_string parentCallback(parentNotify* notify) override;
    void timerCallback(int id) override;
    void databaseCallback(revertiveNotify* notify) override;

private:
    ButtonGridCore grid;
};
