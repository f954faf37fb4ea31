// Loading a package: devices looked up again, the page's state of the previous package dropped,
// the source or destination look, the registrations that fill the labels, and the rows given the
// package so that they read it and report its levels.
#include "hubBundleMatrix.h"

#include "kelm_monitoring_position.h"

namespace {

// Rows whose signal runs against the package get the other side; DCL is always read on the
// source side; every other row gets the package's own side.
bool runsAgainstPackage(const kelm_string& row) {
    return row == "Cue_A" || row == "Cue_B" || row == "Amber" || row == "Lawo_GPI";
}

const int autoNamingLastPackage = 60;
const int devicesLastPackage = 80;

}  // namespace

void hubBundleMatrix::loadPackage() {
    bLoadDue = false;
    iShownPac = iPac;
    iTitleStoreDevice = titleDeviceOf(iPac);
    std::set<int> registeredBefore;
    registeredBefore.swap(infoRegistered);
    lookUpDevices();
    resetPageState();
    showDeskMonitor();

    controlEnable(mainPanel, "SAVE_ONLY");
    bAutoHighwayPending = false;
    sAutoHighwayLevel = "";

    // The naming slot is the package's own: the source look gives the package shown its own,
    // every other load leaves none, so the keys never switch the naming of the package before.
    iAutoNpSlot = unset;
    if (iPac == 0) {
        showSourceLook();
    } else if (iPac == 1) {
        showDestinationLook();
    } else {
        hideAutoNaming();
    }

    routerName(iCombinerDevice, iPac, iPkgSlot, sPackageName);
    put("text", sPackageName, "Lbl_PackageName");

    giveRowsTheirPackage();

    watchSlot(iVeskDirectoryDevice, VeskDirectoryRecord::directorySlot);

    // The working copy starts empty and may not be written until the page has read the package
    // slot itself (the rows report only the levels they show).
    slPackage.reset();
    levelsSinceLoad.clear();
    bPackageRead = false;
    watchSlot(iPkgDevice, iPkgSlot);

    textPut("instance=Q7_Rtr_Combiner", devicePanel, "Device_Groups");
    textPut("instance=Q7_Rtr_Combiner", devicePanel, "Dest_Grid");
    letGoOfDevicesNoLongerWatched(registeredBefore);
}

// An infodriver the previous load registered and this one does not (the title store of another
// kind or instance, the source package's format and MAB slots after a destination load) serves
// nothing any more: its revertives would only be sorted out again.
void hubBundleMatrix::letGoOfDevicesNoLongerWatched(const std::set<int>& registeredBefore) {
    for (const int device : registeredBefore) {
        // The destination look has let go of the destination list's device itself.
        const bool alreadyLetGo = isDestinationPackage() && device == iScePtiDevice;
        if (!infoRegistered.count(device) && !alreadyLetGo) {
            infoUnregister(device);
        }
    }
}

// From a change of package number or infodriver until the load for it, the page shows the
// package before: its labels, title and working copy are that package's. Nothing of it may be
// written, and nothing counts as read, until the load has asked for the new package's records.
void hubBundleMatrix::packageChanged() {
    bLoadDue = true;
    bPackageRead = false;
    bTitleRead = false;
    bFormatRead = false;
}

// A key that writes for the shown package does nothing but a debug line that says what it waits
// for: the load, while one is due, then the package's record that it writes from (the load
// empties what the page held of it).
bool hubBundleMatrix::mayWriteForPackage(const char* key, const char* record, bool recordRead) {
    if (bLoadDue) {
        debug("BundleMatrix:: >>>> %1 refused: waits for the load of package %2, nothing written", key,
              kelm_string(iPkgSlot));
        return false;
    }
    if (!recordRead) {
        debug("BundleMatrix:: >>>> %1 refused: %2 of package %3 not read yet, nothing written", key, record,
              kelm_string(iPkgSlot));
        return false;
    }
    return true;
}

// The title infodriver of a package kind; none for a kind that is neither source nor destination.
int hubBundleMatrix::titleDeviceOf(int kind) const {
    return kind == 0 ? iSceTitleDevice : kind == 1 ? iDstTitleDevice : unset;
}

// A title is written only to the store whose record for the package the page has read and
// shows. A Pac alone starts no load: once it names the other kind, a title write would land on
// the other kind's record of the same number, which nobody has read, so the title writes wait
// for the next load, which reads and shows that record. (While a load is due,
// mayWriteForPackage says so.)
bool hubBundleMatrix::titleStoreRead(const char* key) {
    if (bLoadDue || iPac == iShownPac) {
        return true;
    }
    debug("BundleMatrix:: >>>> %1 refused: package kind changed to %2, waits for the next load, nothing written", key,
          kelm_string(iPac));
    return false;
}

// A new title instance of the kind shown names the store the package's title lives in. Nothing
// else would read it before the next load, which a title instance alone does not start: its
// record for the package is read now, the old store's record goes from the labels, and the
// title writes wait for the new record (mayWriteForPackage). A title instance of the other kind,
// or one given while a load is due, is read by the load that shows that kind; another name for
// the same infodriver changes nothing.
void hubBundleMatrix::titleStoreNamed(int kind) {
    if (bLoadDue || kind != iShownPac || titleDeviceOf(kind) == iTitleStoreDevice) {
        return;
    }
    iTitleStoreDevice = titleDeviceOf(kind);
    forgetTitle();
    watchSlot(iTitleStoreDevice, iPkgSlot);
}

void hubBundleMatrix::lookUpDevices() {
    iCombinerDevice = lookupDevice("Q7_Rtr_Combiner");
    iCombinerSources = getDatabaseSize(iCombinerDevice, 0);
    iCombinerDests = getDatabaseSize(iCombinerDevice, 1);
    iSdhd1Device = lookupDevice("Q7_Rtr_SDHD1");
    iSdhd2Device = lookupDevice("Q7_Rtr_SDHD2");
    iLawoDevice = lookupDevice("Q7_Rtr_LAWO");
    iCfqControlDevice = lookupDevice("Q7_Rtr_CFQControlID");
    iHighwayMgr1Device = lookupDevice("Q7_Rtr_HighwayMgrControlID1");
    iHighwayMgr2Device = lookupDevice("Q7_Rtr_HighwayMgrControlID2");
    iScePtiDevice = lookupDevice("Q7_Rtr_CombinerScePTI");
}

// Nothing of the package shown before may reach this one: its destination list, title, format,
// MAB, selected level, picked port and any save on hold all belong to it.
void hubBundleMatrix::resetPageState() {
    textPut("clear", mainPanel, "SCE_PTI");
    timerStop(saveFlashTimer);
    put("colour.background", "grey", "LBL_SAVE");
    sScePtiSelection = "";
    forgetSelectedLevel();
    iWorkstation = getWorkstation();

    timerStop(saveHoldTimer);
    bFlashAfterSave = false;
    sScePtiText = "";
    slScePti.clear();
    iScePtiCount = 0;
    if (bNotSavedShown) {
        put("text", "", "LBL_SAVE");
        bNotSavedShown = false;
    }
    iMAB = 0;
    sMAB = "";
    put("text", "", "LBL_MABSTATUS");
    put("colour.background", "grey", "LBL_MABSTATUS");
    put("colour.text", "black", "LBL_MABSTATUS");
    hide("V1_TRACE");
    iDestGridIndex = unset;

    // The title and format of the previous package; the new package's records fill them again.
    forgetTitle();
    sStandard = "";
    sAspect = "";
    bFormatRead = false;
    if (bBookingPanelOpen) {
        panelRemove(bookingPanel);
        bBookingPanelOpen = false;
    }
    if (bFormatPanelOpen) {
        panelRemove(formatPanel);
        bFormatPanelOpen = false;
    }
}

// The selected level, its row's highlight and the port picked for it.
void hubBundleMatrix::forgetSelectedLevel() {
    if (!sSelectedLevel.isEmpty()) {
        put("levelselected", "", sSelectedLevel);
    }
    sSelectedLevel = "";
    sLevelText = "";
    sLevelInstance = "";
    iLevelDevice = unset;
    iLevelDatabase = unset;
    iPortIndex = unset;
    if (sKeyboardTarget == "RTR_LIST") {
        sKeyboardTarget = "-1";
    }
}

void hubBundleMatrix::showDeskMonitor() {
    iDeskPackageDest = monitoringPosition(iWorkstation).getNamedParam("DeskPackage3").toInt();
    if (iDeskPackageDest > 0) {
        controlEnable(mainPanel, "CONSOLE_WATCH3");
        routerRegister(iCombinerDevice, iDeskPackageDest, iDeskPackageDest);
        routerPoll(iCombinerDevice, iDeskPackageDest, iDeskPackageDest);
    } else {
        hide("CONSOLE_WATCH3");
    }
}

// What both looks begin with: the package's title slot, the side of the rows that run against
// the package, and the colour of the package's two labels.
void hubBundleMatrix::beginLook(int titleDevice, int altDirection, const char* colour) {
    watchSlot(titleDevice, iPkgSlot);
    iAltDirection = altDirection;
    put("colour.background", colour, "Lbl_PackageNum");
    put("colour.background", colour, "Lbl_PackageName");
}

void hubBundleMatrix::showSourceLook() {
    beginLook(iSceTitleDevice, 1, "green");
    sPackageName = kelm_string("%1 %2").arg("Source Package").arg(iPkgSlot);
    put("text", sPackageName, "Lbl_PackageNum");
    for (const char* control : {"SMR", "LBL_FREEMAB", "LBL_FREEMAB2", "LBL_MABSTATUS", "TCF_PARK"}) {
        show(control);
    }
    controlEnable(mainPanel, "CONSOLE_WATCH3");
    for (const char* control : {"SOURCE_FORMAT", "SAVE_ASSERT", "SCE_PTI", "ADDTO_Q", "Lbl_ScePTI"}) {
        show(control);
    }
    iSceFormatDevice = lookupDevice("Q7_Rtr_SceFormatID");
    iFormatSlot = iPkgSlot;
    watchSlot(iSceFormatDevice, iPkgSlot);
    watchSlot(iScePtiDevice, iPkgSlot);
    registerInfo(iHighwayMgr2Device, 1, mabFreeCountSlot);
    infoPoll(iHighwayMgr2Device, mabFreeCountSlot, mabFreeCountSlot);
    if (iPkgSlot <= autoNamingLastPackage && iAutoTitleDevice != unset) {
        iAutoNpSlot = AutoTitleFlag::slotOf(iPkgSlot);
        watchSlot(iAutoTitleDevice, iAutoNpSlot);
        show("AUTONP_ON");
        show("AUTONP_OFF");
    } else {
        hideAutoNaming();
    }
    if (iPkgSlot <= devicesLastPackage) {
        show("DEVICE1");
        show("DEVICE2");
    } else {
        hide("DEVICE1");
        hide("DEVICE2");
    }
}

void hubBundleMatrix::showDestinationLook() {
    beginLook(iDstTitleDevice, 0, "yellow");
    for (const char* control :
         {"SMR", "LBL_MABSTATUS", "LBL_FREEMAB", "LBL_FREEMAB2", "DEVICE1", "DEVICE2", "TCF_PARK", "V1_TRACE"}) {
        hide(control);
    }
    controlDisable(mainPanel, "CONSOLE_WATCH3");
    for (const char* control : {"SAVE_ASSERT", "SCE_PTI", "ADDTO_Q", "Lbl_ScePTI", "SOURCE_FORMAT"}) {
        hide(control);
    }
    iFormatSlot = unset;
    // Automatic naming belongs to source packages.
    hideAutoNaming();
    sPackageName = kelm_string("%1 %2").arg("Dest Package").arg(iPkgSlot);
    put("text", sPackageName, "Lbl_PackageNum");
    infoUnregister(iScePtiDevice);
    infoRegistered.erase(iScePtiDevice);
}

// A package without a naming slot of its own shows no naming keys.
void hubBundleMatrix::hideAutoNaming() {
    hide("AUTONP_ON");
    hide("AUTONP_OFF");
}

void hubBundleMatrix::giveRowsTheirPackage() {
    for (const char* row : levelRows) {
        const kelm_string id(row);
        const int direction = id == "DCL" ? 0 : runsAgainstPackage(id) ? iAltDirection : iPac;
        put("instance", sInstance, id);
        put("slot", kelm_string(iPkgSlot), id);
        put("direction", kelm_string(direction), id);
        if (id == "Source_4W") {
            put("leveltext", iPac == 0 ? "Source|4 Wire" : "Delec|Port", id);
        } else if (id == "DCL") {
            put("leveltext", iPac == 0 ? "Internal|DCL" : "Delec|Room", id);
        }
    }
}
