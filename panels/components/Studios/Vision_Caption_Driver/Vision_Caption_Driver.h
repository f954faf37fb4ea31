// The tile of one graphics (caption) engine of the TV network switching system: the engine's
// name, style and controlling location, coloured by the engine's state in its feed, and a mark
// while its fill is routed to the first downstream keyer. An operator at the controlling
// location opens a pop-up from it to route the engine's fill and key to the two keyers, bypass
// the engine through two GPI contacts, or drop an orphan engine by parking its input. The
// distribution tile places it as GFX_NOW and GFX_NEXT, the switching screen as its orphan tiles.
#pragma once

#include "kelm_script_helper.h"
#include "kelm_tv_network.h"

class Vision_Caption_Driver : public kelm_script_helper {
public:
    Vision_Caption_Driver(kelm_client_callback* host, const char* path);

    void buttonCallback(buttonNotify* notify) override;
    void revertiveCallback(revertiveNotify* notify) override;
    kelm_string parentCallback(parentNotify* notify) override;
    void timerCallback(int id) override;

private:
    struct GpiContact {
        int device = 0;
        int index = 0;
    };
    struct Keyer {
        int device = 0;
        int fill = 0;
        int key = 0;
    };

    void loadEngine();
    void readConfiguration();
    void showState();
    void forgetEngine();
    bool engineChanging() const;
    void openPopup();
    void closePopup();
    void removePopup();
    bool controlledHere() const;
    void popupAction(const kelm_string& control);
    void routeToKeyers();
    void bypass();

    kelm_string instance;
    kelm_string combinerInstance;
    int switcherDevice;
    int combinerDevice;
    int engine;
    kelm_string distribution;
    int location;
    kelm_string state;
    int park;

    kelm_string engineName;
    int engineSource;
    int engineDestination;
    int fillSource;
    int keySource;
    GpiContact bypassP;
    GpiContact bypassQ;
    kelm_string locationName;
    Keyer keyer2;
    Keyer keyer3;
    kelm_string controller;
    // The switcher device on which a load registered the engine's slots (0: none yet).
    int registeredSwitcher;
    // The engine whose configuration and slots the tile holds (0: none): the pop-up acts on it.
    // An engine parameter only names the engine the next load shows.
    int loadedEngine;
    // Whether the pop-up (always of the loaded engine) is open, so that a new engine closes it.
    bool popupOpen;
    tv_network::ColourPair distributionColours;
    tv_network::ColourPair nextColours;
    tv_network::ColourPair snatchbackColours;
};
