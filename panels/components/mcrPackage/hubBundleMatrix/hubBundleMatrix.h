// The package editor page: one package (one slot of a source or destination package infodriver)
// shown level by level, with its title, booking, source format and the destinations it feeds.
// The level rows read the package themselves and report each level's index; the page keeps a
// working copy built from those reports, lets the operator put ports on levels, and writes the
// copy back only when the operator saves.
//
// The code is split by what it serves: hubBundleMatrix.cpp (object, event routing, parameters,
// timers, revertives), package_load.cpp (loading a package), level_editing.cpp (level rows, port
// list, level buttons, device panel, MAB status), saving.cpp (saves, destinations, highway
// booking), titles.cpp (title record and booking), source_format.cpp (standard panel) and
// page_actions.cpp (queue, naming, desk monitor, BACK).
#pragma once

#include "kelm_package_formats.h"
#include "kelm_script_helper.h"

#include <map>
#include <set>

class hubBundleMatrix : public kelm_script_helper {
public:
    hubBundleMatrix(kelm_client_callback* host, const char* path);

    void buttonCallback(buttonNotify* notify) override;
    void revertiveCallback(revertiveNotify* notify) override;
    kelm_string parentCallback(parentNotify* notify) override;
    void timerCallback(int id) override;

    enum Timer { loadTimer = 1, saveFlashTimer = 2, saveHoldTimer = 3, formatFlashTimer = 4 };

    // Members that are not known yet ("unset"): a device, slot or index that no lookup or event
    // has given. Actions that need one are skipped with a debug line.
    static constexpr int unset = -1;

private:
    // ---- routing (hubBundleMatrix.cpp) ----
    void mainPanelReleased(const kelm_string& id);
    void mainPanelAlways(const kelm_string& id, const kelm_string& command, const kelm_string& value);
    bool revertiveOfMab(const revertiveNotify& revertive);
    void showAutoNaming(const kelm_string& text);

    // ---- loading (package_load.cpp) ----
    void loadPackage();
    void packageChanged();
    bool mayWriteForPackage(const char* key, const char* record = nullptr, bool recordRead = true);
    bool titleStoreRead(const char* key);
    void titleStoreNamed(int kind);
    int titleDeviceOf(int kind) const;
    void letGoOfDevicesNoLongerWatched(const std::set<int>& registeredBefore);
    void lookUpDevices();
    void resetPageState();
    void showDeskMonitor();
    void beginLook(int titleDevice, int altDirection, const char* colour);
    void showSourceLook();
    void showDestinationLook();
    void hideAutoNaming();
    void giveRowsTheirPackage();
    void forgetSelectedLevel();

    // ---- saving (saving.cpp) ----
    void saveOnlyPressed();
    void saveAssertPressed();
    void saveAssertReleased();
    bool mayWritePackage(const char* what);
    void savePackage();
    void deselectAndClearPicker();
    void showScePti(const kelm_string& text);
    void packageRead(const kelm_string& text);
    void bookAutoHighway();
    bool registerInfo(int device, int first, int last);
    void watchSlot(int device, int slot);

    // ---- titles and booking (titles.cpp) ----
    bool titleEvent(const kelm_string& id);
    void titleButton(const kelm_string& id);
    void showTitleRecord(const kelm_string& text);
    void forgetTitle();
    void clearTitle();
    void saveTitle();
    void veskGet();
    void showVeskToday(const kelm_string& text);
    void bookingEvent(const kelm_string& id);
    void copyBookingDetails();
    void copyBooking(const char* bookingLabel, int field, const char* titleLabel);

    // ---- source format (source_format.cpp) ----
    void openSourceFormat();
    void formatEvent(const kelm_string& id);
    bool mayWriteFormat(const char* key);
    void writeSourceFormat();
    void showSourceFormat(const kelm_string& text);
    void lightFormatKey(kelm_string& lit, const char* key, const char* colour);

    // ---- queue, naming, monitor and close (page_actions.cpp) ----
    void actionEvent(const kelm_string& id);
    void addToQueue();
    void setAutoNaming(bool on);
    void radioAutoTitle();
    void watchOnDesk();
    void closePage();

    // ---- level editing (level_editing.cpp) ----
    void levelRowEvent(const kelm_string& id, const kelm_string& command, const kelm_string& value);
    void levelIndexChanged(const kelm_string& row, const kelm_string& value);
    void selectLevel(const kelm_string& levelData);
    void fillPortList();
    void pickPort(const kelm_string& name);
    void keyboardDone();
    void stepPackage(int step);
    void selectPressed();
    void dualPressed();
    void stereoPressed();
    void parkLevel();
    void parkBoth();
    void tcfPark();
    void parkAll();
    bool readPickedPort(const char* button);
    void putPort(const kelm_string& row, const kelm_string& index);
    void markAutoHighway();
    void deviceGroupPicked(const kelm_string& value);
    void deviceKeyPicked(const kelm_string& value);
    void mapDestGridIndex();
    void lookupMab(const kelm_string& indexText);
    void mabStatus(int status);
    void packageMab(int mab);
    void traceSource(int source);
    void pollMabSlot(int slot);

    void show(const char* control) { controlShow(mainPanel, control); }
    void hide(const char* control) { controlHide(mainPanel, control); }
    // Every value goes out inside a quoted argument: names and texts from devices and operators
    // have their apostrophes turned into backquotes on the way.
    void put(const char* param, const kelm_string& value, const kelm_string& control) {
        textPut(param, apostrophesToBackquotes(value), mainPanel, control);
    }
    // The index of a name; a name with an apostrophe is looked up with a backquote in its place
    // (and so not found) rather than sent as a broken argument.
    int indexOf(int device, int database, const kelm_string& name) {
        return routerIndex(device, database, apostrophesToBackquotes(name));
    }
    static bool isLevelRow(const kelm_string& id);
    static bool isDeviceLevel(const kelm_string& id);
    // The kind of the package shown, as the last load showed it: a Pac alone changes it only at
    // the next load.
    bool isSourcePackage() const { return iShownPac == 0; }
    bool isDestinationPackage() const { return iShownPac == 1; }

    static const char* const mainPanel;
    static const char* const bookingPanel;
    static const char* const formatPanel;
    static const char* const devicePanel;
    // The title labels in record order.
    static const char* const titleLabels[PackageTitleRecord::itemCount];
    // The 17 level rows, in the order the page addresses them all.
    static const char* const levelRows[17];
    // Status slots of the highway manager's second infodriver: 1 to this one are registered,
    // and this one holds the count of MABs in use, out of mabCount.
    static constexpr int mabFreeCountSlot = 4004;
    static constexpr int mabCount = 40;
    // Source packages 1 to mabPackagesLast have a status slot of their own there: the MAB that
    // carries the package, at the package number plus packageMabSlotOffset.
    static constexpr int mabPackagesLast = 80;
    static constexpr int packageMabSlotOffset = 3000;
    // The first highway manager's name database: highways and MABs by name, with their kinds,
    // booking slots and sources at fixed offsets.
    static constexpr int highwayDatabase = 6;
    // The package is loaded this long after the last change of package, so that a burst of
    // parameters or steps gives one load.
    static constexpr int loadDelay = 300;

    // Parameters and their devices.
    kelm_string sMyParam;
    kelm_string sInstance;
    int iPkgSlot;
    int iPac;
    kelm_string sSceTitle, sDstTitle, sAutoTitle;
    int iPkgDevice;
    int iSceTitleDevice, iDstTitleDevice, iAutoTitleDevice;

    // Devices looked up by the load.
    int iCombinerDevice;
    int iScePtiDevice;
    int iCombinerSources, iCombinerDests;
    int iLawoDevice, iSdhd1Device, iSdhd2Device;
    int iSceFormatDevice;
    int iCfqControlDevice;
    int iHighwayMgr1Device, iHighwayMgr2Device;
    int iWorkstation;
    int iDeskPackageDest;
    int iAltDirection;
    int iAutoNpSlot;

    // The package being edited.
    PackageLevels slPackage;
    kelm_string sPackageName;
    // The level of each row, learnt from its "index" events (a layout gives it and never changes
    // it), so that a port the page puts on a row goes into the working copy at once, however the
    // host delivers the row's answer.
    std::map<kelm_string, int> rowLevels;
    // Levels reported by a row or given a port since the load; the package slot's own text
    // fills the others, so items that no row shows keep what the package held.
    std::set<int> levelsSinceLoad;
    // The package number or infodriver changed (or nothing is loaded yet) and the load for it has
    // not run: the page still shows the package before, and nothing of it may be written.
    bool bLoadDue = true;
    // The kind the last load showed: its look, the rows' directions, the name database of the
    // package's name and its title store. A Pac alone starts no load, so the page goes on showing
    // (and saving the level list of) the package as that kind until the next one.
    int iShownPac = unset;
    // The title store the page reads the package's record from: the title infodriver of the kind
    // the last load showed, or the one a new title instance of that kind named since. Titles are
    // written only there; a Pac alone names the other kind's store, read only by the next load.
    int iTitleStoreDevice = unset;
    // The package slot has been read since the load: only then may the page write it.
    bool bPackageRead = false;
    bool bNotSavedShown = false;
    kelm_string sPackage;
    // Infodrivers registered by the current load: a second range on one of them goes with ADD,
    // so that it does not replace the first.
    std::set<int> infoRegistered;

    // The selected level and the picked port.
    kelm_string sSelectedLevel;
    kelm_string sLevelData;
    kelm_stringlist slLevelData;
    kelm_string sLevelInstance;
    int iLevelDatabase;
    kelm_string sLevelText;
    int iLevelDevice;
    kelm_string sPortName, sPortLongName;
    int iPortIndex;
    kelm_string sKeyboardText;
    kelm_string sKeyboardTarget;
    kelm_string sNewPort;
    kelm_string sTitleField;

    // Device panel.
    int iDestGroupPage;
    int iDestGridValue;
    int iDestGridIndex;

    // Title record and booking.
    kelm_string titleFields[PackageTitleRecord::itemCount];
    // The package's own title record has come back since the load.
    bool bTitleRead = false;
    static constexpr int veskFieldCount = 15;
    // 0: the booking number asked for (or copied); 1 to 14: the positions of the booking shown.
    kelm_string sVeskField[veskFieldCount];
    bool bBookingPanelOpen = false;
    bool bFormatPanelOpen = false;

    // Source format: the two codes, the keys lit for them, and the slot the last source load
    // registered (unset after a destination load).
    kelm_string sStandard, sAspect;
    kelm_string sStdButton, sAspectButton;
    int iFormatSlot = unset;
    // That slot's record has come back since the load: the load empties both codes, and a key
    // pressed before would write one code with the other empty.
    bool bFormatRead = false;

    // Revertive texts and the records they fill.
    kelm_string sScePtiSelection;
    int iQueueDest = 0;
    kelm_string sScePtiText;
    kelm_stringlist slScePti;
    int iScePtiCount;
    int iVeskTodaySlot;
    int iVeskDirectoryDevice;
    int iVeskTodayDevice;

    // MAB status and the pending auto-highway booking.
    int iMAB;
    kelm_string sMAB;
    bool bAutoHighwayPending;
    kelm_string sAutoHighwayLevel;
    // The SAVE_ASSERT press booked a highway: the save that follows flashes SOURCE_FORMAT.
    bool bFlashAfterSave = false;

    bool bSaveFlash;
    bool bFormatFlash;
};
