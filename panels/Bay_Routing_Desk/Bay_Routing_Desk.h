// The full-screen router control of a studio position. The operator picks a source group and a
// source, a destination key and takes the crosspoint on the take/undo child; this screen routes
// nothing itself. It keeps its children in step, shows the chosen destination's clean-feed queue
// and lets the operator join or leave it, shows the chosen source's package title, and offers a
// park and a tone source, two source memories and a pop-up of highways to the main router.
#pragma once

#include "kelm_script_helper.h"

class Bay_Routing_Desk : public kelm_script_helper {
public:
    Bay_Routing_Desk(kelm_client_callback* host, const char* path);

    void buttonCallback(buttonNotify* notify) override;
    void revertiveCallback(revertiveNotify* notify) override;
    kelm_string parentCallback(parentNotify* notify) override;
    void timerCallback(int id) override;

    static constexpr int parkSource = 2097;
    static constexpr int toneSource = 549;

private:
    void startUp();
    void showDestinationPage();
    void showHomeGroup();

    bool childEvent(const kelm_string& id, const kelm_string& name, const kelm_string& value);
    bool destinationEvent(const kelm_string& name, const kelm_string& value);
    void keyReleased(const kelm_string& id);

    void destinationChosen(int index);
    void showQueue(const kelm_string& queue);
    void showRemoteQueue(const kelm_string& queue);
    void toggleHomeGroup();
    void toggleAssign();
    void memoryKey(const kelm_string& key);
    void keySelection(const kelm_string& key);
    void sourceSelected();
    void cleanFeedRequest();

    void put(const kelm_string& param, const kelm_string& value, const kelm_string& control);

    int combinerDevice;
    int remoteCombinerDevice;
    int titleDevice;
    int cfqControlDevice;
    int workstation;
    int groupNamesDatabase;
    int sourceGroup;
    int destPage;
    int source;
    int dest;
    int cfqSlot;
    kelm_string cfqSlotText;
    int cfqSlot2;
    kelm_string cfStatus;
    kelm_string queueText;
    kelm_string sourceName;
    kelm_string homeGroupName;
    kelm_string highlightedKey;
    kelm_string armedAssignKey;
    bool homeMode;
    bool assignMode;
    bool azListShown;
    bool remoteSourcesEnabled;
};
