// The studio destination key: one destination of a studio router, its name on the key and the
// name of the source routed to it on the tally, styled for park, highway and changed states. A
// press selects the destination and tells the enclosing panel the destination, its tally, the
// routed source's clean-feed queue slots, whether the destination may use clean feed, its type
// and whether it is on air.
//
// The key also
//   - reads the routed source's package (its clean-feed queue slots) and title;
//   - reads its own destination's package (clean feed allowed, destination type);
//   - finds its destination's on-air source and the page's TX light in the router's page data
//     and shows an on-air lamp, refusing presses while on air;
//   - where the studio takes sources over highways from a remote main router, follows a routed
//     highway to the remote destination and source, so that its clean-feed lamp (the child
//     Queue_State) can show the remote queue as well.
//
// Normally one key of a studio key grid, which gives it its router instance, its destination
// (buttonIndex), its page (pageindex) and, after any press in the grid, the selection.
#pragma once

#include "kelm_script_helper.h"

class bayXptOutKey : public kelm_script_helper {
public:
    bayXptOutKey(kelm_client_callback* host, const char* path);

    void buttonCallback(buttonNotify* notify) override;
    void revertiveCallback(revertiveNotify* notify) override;
    kelm_string parentCallback(parentNotify* notify) override;
    void timerCallback(int id) override;
    void databaseCallback(revertiveNotify* notify) override;

private:
    // Parameters of the enclosing panel. Returns false when the command is not one of them.
    bool ownParameter(const kelm_string& command, const kelm_string& value);
    bool packageParameter(const kelm_string& command, const kelm_string& value);
    bool highwayParameter(const kelm_string& command, const kelm_string& value);
    bool styleParameter(const kelm_string& command, const kelm_string& value);
    void setInstance(const kelm_string& value);
    void setDestination(const kelm_string& value);
    void setSelectedIndex(int value);
    kelm_string answerReturn(const kelm_string& query) const;
    kelm_stringlist settings() const;

    // Timers.
    void registerDestination();
    void restyle();
    void setUpOnAir();
    void loadHighways();

    // Operator and devices.
    void destPressed();
    void tallyChanged(int source);
    void showHighwayLook();
    void sourcePackageChanged(const kelm_string& levelList);
    void titleChanged(const kelm_string& record);
    void destPackageChanged(const kelm_string& levelList);
    void onAirSourceChanged(revertiveNotify* notify);
    void showOnAir();
    void followHighway(int source);
    void remoteSourceChanged(int source);
    void remotePackageChanged(const kelm_string& levelList);

    // Whether the key speaks for the grid: it is the selected key, or no selection was ever
    // reported (-2).
    bool countsAsSelected() const;
    bool isParkSource(int source) const;
    bool remoteRouterIsOwnRouter() const;
    // An entry of the router's page data (name database 8); empty without a router.
    kelm_string pageData(int entry);
    void notifyDestAndTally();

    // Key and tally.
    kelm_string layout;
    kelm_string instance;
    int routerDevice;
    int destIndex;
    int selectedIndex;
    int tallySource;
    kelm_string destName;
    bool infodriverMode;
    bool destRegistered;  // the key's destination is registered (until the next instance or destination)
    kelm_string tallyStyle;
    kelm_string destButtonStyle;
    kelm_string destSelectedState;
    kelm_string destUnselectedState;
    kelm_string tallyChangedState;
    kelm_string tallyInHwyState;
    kelm_string tallyNormalState;
    kelm_string tallyParkState;
    int parkSource;
    int parkSource2;
    kelm_string hwyMgrInstance;
    kelm_string changedInstance;
    int hwyMgrDevice;
    int changedDevice;
    int highwayFlag;
    int changedFlag;
    int pageIndex;
    kelm_componentParams subParams;

    // Packages and clean feed.
    kelm_string cfqInstance;
    kelm_string cfqInstance2;
    int cfqLevel;
    int sdhdItem;
    int audioItem;
    kelm_string scePkgInstance;
    kelm_string scePkgTitleInstance;
    kelm_string destPkgInstance;
    int scePkgDevice;
    int scePkgTitleDevice;
    int destPkgDevice;
    int cfqSlot;
    int cfqSlot2;
    int cfAllowed;
    kelm_string destType;

    // On air.
    int onAirDevice;
    int onAirSlot;
    kelm_string onAirType;
    int txLightDevice;
    int txLightGpi;
    int onAirState;
    int txLightState;
    int onAirFlag;

    // Highway following.
    bool highwayAccess;
    kelm_string remCombinerInstance;
    kelm_string remScePkgInstance;
    kelm_string remHwyMgrInstance;
    kelm_string remCfqInstance;
    kelm_string remCfqInstance2;
    int remCfqLevel;
    int remCombinerDevice;
    int remScePkgDevice;
    int remHwyMgrDevice;
    int remoteDest;
    int remoteSource;
    kelm_stringlist highwaySources;
    kelm_stringlist remoteDests;
};
