// The studio destination key: one destination of a studio router, its name on the key and the
// name of the source routed to it on the tally, styled for park, highway and changed states. A
// press selects the destination and tells the enclosing panel the destination, its tally, the
// routed source's clean-feed queue slots, whether the destination may use clean feed, its type
// and whether it is on air.
//
// What every destination key does lives in DestinationKey. The studio key adds
//   - the routed source's package (its two clean-feed queue slots) and title;
//   - its own destination's package (clean feed allowed, destination type);
//   - the on-air lamp: the destination's on-air source and the page's TX light, found in the
//     router's page data; presses are refused while on air;
//   - where the studio takes sources over highways from a remote main router, following a routed
//     highway to the remote destination and source, so that its clean-feed lamp (the child
//     Queue_State) can show the remote queue as well.
//
// Normally one key of a studio key grid, which gives it its router instance, its destination
// (buttonIndex), its page (pageindex) and, after any press in the grid, the selection.
#pragma once

#include "kelm_destination_key.h"

class bayXptOutKey : public DestinationKey {
public:
    bayXptOutKey(kelm_client_callback* host, const char* path);

private:
    bool keyParameter(const kelm_string& command, const kelm_string& value) override;
    void keySettings(kelm_stringlist& lines) const override;
    void keyTimer(int id) override;
    void keyRevertive(revertiveNotify* notify) override;
    void destinationGiven(const kelm_string& value) override;
    bool mayEnableKey() const override;
    void sourceRouted(int source) override;
    void tallyShown(int source) override;
    void sourcePackageChanged(const kelm_string& levelList) override;
    void destPackageChanged(const kelm_string& levelList) override;
    void notifyQueueSlots() override;
    void pressNotified() override;

    bool packageParameter(const kelm_string& command, const kelm_string& value);
    // A level number counted from 1 kept as its item position counted from 0.
    void storeItemOfLevel(const kelm_string& level, int& item);
    bool highwayParameter(const kelm_string& command, const kelm_string& value);
    bool lookParameter(const kelm_string& command, const kelm_string& value);

    // Packages.
    void titleChanged(const kelm_string& record);

    // On air.
    void setUpOnAir();
    void onAirSourceChanged(revertiveNotify* notify);
    void showOnAir();
    // Whether the destination's on-air source is registered and polled (types "0" to "2").
    bool onAirSourceRegistered() const;
    // Whether what has been read (or that nothing will be) already says the destination is off air.
    bool offAirKnown() const;
    // An entry of the router's page data (name database 8); empty without a router.
    kelm_string pageData(int entry);

    // Highway following.
    void loadHighways();
    void followHighway(int source);
    void remoteSourceChanged(int source);
    void remotePackageChanged(const kelm_string& levelList);
    bool remoteRouterIsOwnRouter() const;

    int pageIndex;

    // Packages and clean feed.
    kelm_string cfqInstance2;
    int cfqLevel;
    int sdhdItem;
    int audioItem;
    kelm_string scePkgTitleInstance;
    int scePkgTitleDevice;
    int cfqSlot2;
    kelm_string destType;

    // On air.
    int onAirDevice;
    int onAirSlot;
    kelm_string onAirType;
    int txLightDevice;
    int txLightGpi;
    int onAirState;
    int txLightState;
    // The two states have answered since the last on-air set-up.
    bool onAirStateRead;
    bool txLightStateRead;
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
