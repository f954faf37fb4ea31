// The full-screen GPI router screen of a studio: an XY panel whose sources and destinations are
// GPI contacts. Beside the chosen source and destination it shows the GPI device and contact
// the router's databases 4 and 5 give for them, and PARK chooses the park source 0.
// The start-up and picker handling it shares with the other XY router screen live in
// XyRouterPickers.
#pragma once

#include "kelm_script_helper.h"
#include "kelm_xy_router_pickers.h"

class Bay_ContactXpt_Desk : public kelm_script_helper {
public:
    Bay_ContactXpt_Desk(kelm_client_callback* host, const char* path);

    void buttonCallback(buttonNotify* notify) override;
    void revertiveCallback(revertiveNotify* notify) override;
    kelm_string parentCallback(parentNotify* notify) override;
    void timerCallback(int id) override;

private:
    // A GPI entry of the router: "<unused>,<GPI device>,<contact>".
    struct GpiEntry {
        kelm_string text;
        kelm_string device;
        kelm_string contact;
    };

    void startUp();
    void sourceSelected(int source);
    void destinationSelected(int dest);
    void showRoutedSource(const kelm_string& tally);
    void clearRoutedSource();
    // Registers and polls the chosen destination's crosspoint.
    void readRoutedSource();
    GpiEntry readGpiEntry(int database, int index);
    void put(const kelm_string& param, const kelm_string& value, const kelm_string& control);

    XyRouterPickers pickers;
    int sourceGroup;
    int destGroup;
    GpiEntry sourceGpi;
    GpiEntry destGpi;
    GpiEntry routedGpi;
};
