// The full-screen TV network switching control of one studio location: pages of preset keys and
// distribution tiles, monitor source keys, the EXECUTE / SNATCHBACK / CANCEL commands, and the
// orphan rule that shows an engine this location controls but no distribution uses.
#pragma once

#include "kelm_script_helper.h"

class Vision_Chain_Desk : public kelm_script_helper {
public:
    Vision_Chain_Desk(kelm_client_callback* host, const char* path);

    void buttonCallback(buttonNotify* notify) override;
    void revertiveCallback(revertiveNotify* notify) override;
    kelm_string parentCallback(parentNotify* notify) override;
    void timerCallback(int id) override;

private:
    void loadScreen();
    void labelPageKeys();
    void labelMonitorKeys();
    void registerSwitcher();
    void trackDistributions();
    void showPage(const kelm_string& pageNode);
    void paintPresetKeys();
    void placeDistributions();

    void pageReleased(int page);
    void monitorSourceReleased(const kelm_string& key);
    void presetReleased(int key);
    void requestPreset();
    void writeCommand(const kelm_string& command);
    void distributionEvent(int place, const kelm_string& event, const kelm_string& value);
    void judgePlace(int place);
    void updateControlKeys();
    void routeMonitor(int source);

    void switcherChanged(int slot, const kelm_string& text);
    void combinerChanged(int dest, int source);
    void findOrphans();

    kelm_string locationEntry(const kelm_string& id) const;

    int switcherDevice = 0;
    int combinerDevice = 0;
    int locationNumber = 0;
    int monitorDestination = 0;
    int presetNumber = 0;
    kelm_string locationName;
    kelm_stringlist locationList;
    kelm_stringlist defaultDskList;
    kelm_string currentPageKey;
    kelm_string currentPageNode;
    kelm_stringlist pageList;
    kelm_stringlist presetList;
    kelm_stringlist distControlList;
    // Per place (item k - 1): the distribution last put on its tile, whether the current page
    // shows it, and the tile's last cancontrol. A hidden tile keeps watching its distribution,
    // which is then no distribution of the page.
    kelm_stringlist placeDistribution;
    kelm_stringlist placeShown;
    kelm_stringlist placeReported;
    kelm_stringlist distributionDestinations;
    kelm_stringlist routedSources;
    kelm_stringlist nextTexts;
    kelm_stringlist engineControllers;
    kelm_stringlist engineSources;
};
