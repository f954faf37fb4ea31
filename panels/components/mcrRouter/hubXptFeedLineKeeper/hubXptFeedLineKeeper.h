// The clean-feed queue manager of one source package. It shows the package's clean-feed
// destination and its lock, the destination on top of the package's clean-feed queue and the
// destinations waiting in it, and asks the queue keeper for changes (add, remove, next, swap)
// on slot 20 of the queue control infodriver. It also serves the desk's monitoring of the clean
// feed: routes of the package to the desk's monitor, the audio-desk values of the package's two
// clean feeds copied into the desk's monitor slots, and an automatic next request for the
// desk's clean-feed return when a new package arrives. The enclosing panel gives the instances,
// the package (source), the destination to add and the level numbers; the desk's own resources
// come from the workstation's monitoring position.
#pragma once

#include "desk_resources.h"
#include "info_registrations.h"
#include "kelm_script_helper.h"

#include <map>
#include <optional>

class hubXptFeedLineKeeper : public kelm_script_helper {
public:
    hubXptFeedLineKeeper(kelm_client_callback* host, const char* path);

    void buttonCallback(buttonNotify* notify) override;
    void revertiveCallback(revertiveNotify* notify) override;
    kelm_string parentCallback(parentNotify* notify) override;
    void timerCallback(int id) override;

private:
    enum MonitoringMode { monitoringOff = 0, monitoringMono = 1, monitoringStereo = 2 };

    // ---- Parent commands ----------------------------------------------------------------------
    void setSource(int value);
    void setLayout(const kelm_string& name);

    // ---- Timers -------------------------------------------------------------------------------
    void registerPackage();
    void setUpAudioDesk();
    void registerDesk(InfoRegistrations::Use use, int device, int size);
    void armReset();

    // ---- Revertives ---------------------------------------------------------------------------
    void readPackage(const kelm_string& text);
    void forgetQueue();
    void forgetPick();
    void registerQueueAndLock();
    void showQueue(const kelm_string& text);
    void showLock(int value);
    // The audio-desk device that holds the values of the package's two queue numbers, and the
    // slots of those values on it (none where the number lies too far below the split).
    struct DeskValueSlots {
        int device = 0;
        std::optional<int> first;
        std::optional<int> second;
    };
    DeskValueSlots deskValueSlots() const;
    // A value of the audio desk at a slot; those of the package's two go to the desk's monitor.
    void copyDeskValue(int slot, const DeskValueSlots& values, const kelm_string& text);
    void copyToDeskMonitor(int slot, const kelm_string& value);
    void writeDeskMonitor(int slot, const kelm_string& value);

    // ---- Buttons ------------------------------------------------------------------------------
    void released(const kelm_string& control);
    void removePressed();
    void toggleDeskMonitoring();
    void selectQueueTop();
    void selectListEntry(const kelm_string& text);
    void selectDeskReturn(int deskReturn, const char* selectedControl, const char* otherControl);
    void toggleMonitoringMode(MonitoringMode mode);
    void showRemoveButton();

    // ---- Queue commands and routes -----------------------------------------------------------
    bool hasQueue() const;
    // Builds a command with a destination and sends it; a request for no destination (0 or
    // less) is no request and is dropped.
    void requestWithDestination(kelm_string (*build)(int, int, int), int destination);
    void sendQueueCommand(const kelm_string& command);
    // Routes a source to a desk destination; nothing when either is not set.
    void routeToDesk(int routeSource, int deskDestination);
    // The audio-desk values of the package's queue numbers: the range between them after a
    // changed queue, each number alone after a press of MON.
    void pollDeskRange();
    void pollDeskValues();
    kelm_string destinationName(int device, int index);

    // ---- Instances and devices ---------------------------------------------------------------
    kelm_string packageInstance;
    kelm_string routerInstance;
    kelm_string nameInstance;
    kelm_string queueInstance1;
    kelm_string queueInstance2;
    kelm_string controlInstance;
    kelm_string lockInstance1;
    kelm_string lockInstance2;
    kelm_string deskInstance1;
    kelm_string deskInstance2;
    kelm_string layout;
    int packageDevice;
    int routerDevice;
    int nameDevice;
    int queueDevice1;
    int queueDevice2;
    int controlDevice;
    int lockDevice1;
    int lockDevice2;
    int deskDevice1;
    int deskDevice2;
    DeskMonitorSlots deskMonitor;
    // What the desk's monitor slots hold, as their revertives last told.
    std::map<int, kelm_string> deskMonitorTexts;
    InfoRegistrations registrations;
    int currentQueueDevice;
    int currentLockDevice;
    int currentSlot;

    // ---- Package and queue -------------------------------------------------------------------
    int source;
    int secondSource;
    int dest;
    int cleanFeedLevel;
    int sdhd1Level;
    int sdhd2Level;
    int queueSlot;   // CFQslot
    int queueSlot2;  // CFQslot2
    int sdhd1Item;
    int sdhd2Item;
    kelm_string packageText;
    kelm_stringlist packageList;
    kelm_stringlist queueList;
    // The queue text on show, once the package's queue has answered.
    kelm_string queueText;
    bool queueShown;
    int selectedEntry;
    kelm_string selectedEntryText;
    kelm_string cleanFeedName;
    kelm_string lastCommand;

    // ---- Desk ---------------------------------------------------------------------------------
    int workstation;
    DeskResources desk;
    int selectedDeskReturn;
    MonitoringMode monitoringMode;
    bool monitorOn;
    bool resetArmed;
    bool autoNext;
    // The next package revertive is the first of a new package: the one that Autonext acts on.
    bool newPackagePending;
    bool deskMonitoringReady;
};
