// The destination key that the master-control and the studio destination keys are built on: one
// destination of a router, its name on the key (`dest`) and the name of the source routed to it
// on the tally (`tally`), styled for park, highway and changed states; a press selects the
// destination and tells the enclosing panel the destination, its tally and its clean-feed data.
// The key feeds the clean-feed status lamp (the child `Queue_State`) and passes its events up
// while it counts as selected.
//
// DestinationKey holds everything the two keys do the same way: the parameters of the key and
// its devices, registration, tally, names, styles, selection, the highway look, the package
// devices and the forwarding of sub-component parameters. A key plug-in derives from it, names
// its defaults in DestinationKeyOptions and adds what is its own through the hooks below, in the
// way ButtonGridCore keeps the two key grids' differences as options.
#pragma once

#include "kelm_script_helper.h"

// The statesheets the tally takes for the highway flags; park is put last, so it wins.
struct TallyLooks {
    kelm_string changed;
    kelm_string inHighway;
    kelm_string normal;
    kelm_string park;
};

// The key's and tally's own styles before the parent gives others.
struct KeyStyles {
    kelm_string tallyStyle;
    kelm_string destButtonStyle;
    kelm_string destSelectedState;
    kelm_string destUnselectedState;
};

struct DestinationKeyOptions {
    DestinationKeyOptions(const kelm_string& pluginName, const kelm_string& folder, const kelm_string& startLayout,
                          const KeyStyles& keyStyles)
        : name(pluginName), layoutsFolder(folder), layout(startLayout), styles(keyStyles) {}

    kelm_string name;           // the plug-in's name, first word of every debug line
    kelm_string layoutsFolder;  // listed by "return=all" when no layout is set
    kelm_string layout;         // the layout shown at start ("layouts/<layout>.kelm_ui")
    KeyStyles styles;
    TallyLooks tallyLooks;
    // Milliseconds between a new destination (or deviceMode) and its registration.
    int registerDelay = 1;
    // The controls that a destination enables and its absence disables, in this order.
    kelm_stringlist keyControls;
    // The "_events" lines.
    kelm_stringlist events;
};

class DestinationKey : public kelm_script_helper {
public:
    DestinationKey(kelm_client_callback* host, const char* path, DestinationKeyOptions options);

    void buttonCallback(buttonNotify* notify) override;
    void revertiveCallback(revertiveNotify* notify) override;
    kelm_string parentCallback(parentNotify* notify) override;
    void timerCallback(int id) override;
    void databaseCallback(revertiveNotify* notify) override;

protected:
    // Timer ids the key uses itself; a plug-in's own timers take other ids.
    enum Timer { restyleTimer = 1, subComponentTimer = 4, registerTimer = 5 };

    // Destroys panel 1 and shows the layout in it.
    void showLayout();

    // ---- Hooks for what a plug-in adds (each does nothing unless overridden) ------------------
    // A parameter that is not the key's own; true when the plug-in took it.
    virtual bool keyParameter(const kelm_string& command, const kelm_string& value);
    // The settings lines of "return=all" between "tallyStyle=" and "deviceMode=".
    virtual void keySettings(kelm_stringlist& lines) const = 0;
    // A timer that is not the key's own (already stopped).
    virtual void keyTimer(int id);
    // A revertive that none of the key's own devices and indexes matched.
    virtual void keyRevertive(revertiveNotify* notify);
    // An event of a child control other than the key and Queue_State.
    virtual void childEvent(const kelm_string& control, buttonNotify* notify);

    // A new router instance has been looked up (before its destination is registered again).
    virtual void routerChanged();
    // A new source package instance has been looked up.
    virtual void sourcePackageNamed(const kelm_string& instance);
    // A destination of 0 or less: the key and tally texts are empty; the lamp gets "index=0" next.
    virtual void destinationCleared();
    // Every new buttonIndex (the text as received), just before the lamp gets "Dest"; the queue
    // slot and the clean-feed right of the old destination are forgotten already.
    virtual void destinationGiven(const kelm_string& value);
    // Whether a new destination may enable the key itself.
    virtual bool mayEnableKey() const;
    // At init and restyle: the tally's look before any flag or tally.
    virtual void showTallyOkLook();
    // After a restyle has re-sent the sub-component parameters.
    virtual void restyled();

    // A source other than park has been routed (its package is asked for already).
    virtual void sourceRouted(int source);
    // The tally shows the new source and the panel has been told.
    virtual void tallyShown(int source);
    // The package list of the routed source (an empty list when park is routed) and of the
    // destination itself.
    virtual void sourcePackageChanged(const kelm_string& levelList) = 0;
    virtual void destPackageChanged(const kelm_string& levelList) = 0;
    // The press: after the router poll, the queue slots it tells, and after the clean-feed right.
    virtual void pressed();
    virtual void notifyQueueSlots();
    virtual void pressNotified();

    // ---- Helpers for the hooks ----------------------------------------------------------------
    // Debug line that begins with the plug-in's name; format continues after "<name>".
    void keyDebug(const kelm_string& format, const kelm_string& a1 = kelm_string(),
                  const kelm_string& a2 = kelm_string()) const;
    // "destButtonStyle=", "destUnselectedState=", "destSelectedState=" lines.
    void styleSettings(kelm_stringlist& lines) const;
    // "HwyMgrinstance=", "Changedinstance=" lines.
    void highwaySettings(kelm_stringlist& lines) const;
    // "ParkSource=", "ParkSource2=" lines.
    void parkSettings(kelm_stringlist& lines) const;
    // Whether the key passes its children's events and tally notifications on: it is the
    // selected key, or no selection was ever reported (-2).
    bool countsAsSelected() const;
    bool isParkSource(int source) const;

    static const char* const ownPanel;
    static const char* const keyControl;
    static const char* const tallyControl;
    static const char* const queueChild;

    const DestinationKeyOptions options;
    kelm_string layout;
    kelm_string instance;
    int routerDevice;
    int destination;
    int selectedIndex;
    int tally;
    kelm_string tallyStyle;
    TallyLooks tallyLooks;
    kelm_string queueInstance;
    kelm_string sourcePackageInstance;
    kelm_string destPackageInstance;
    int sourcePackageDevice;
    int destPackageDevice;
    // The routed source's clean-feed queue slot, and whether the destination may use clean feed.
    int queueSlot;
    int cleanFeedAllowed;

private:
    bool commonParameter(const kelm_string& command, const kelm_string& value);
    bool packageParameter(const kelm_string& command, const kelm_string& value);
    bool styleParameter(const kelm_string& command, const kelm_string& value);
    void setInstance(const kelm_string& value);
    void setDestination(const kelm_string& value);
    void setSelectedIndex(int value);
    kelm_stringlist settings() const;

    void registerDestination();
    void restyle();
    void destPressed();
    void notifyDestAndTally();
    void tallyChanged(int source);
    void showHighwayLook();
    kelm_string destStatesheet(bool selected) const;

    bool infodriverMode;
    kelm_string destButtonStyle;
    kelm_string destSelectedState;
    kelm_string destUnselectedState;
    int parkSource;
    int parkSource2;
    kelm_string highwayInstance;
    kelm_string changedInstance;
    int highwayDevice;
    int changedDevice;
    int highwayValue;
    int changedValue;
    kelm_componentParams subComponentParams;
};
