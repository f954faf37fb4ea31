/*
 * Routes everything the host sends to the page: button events by panel and control id, parameters
 * by name, timers by number, and device records by device and slot. A new package infodriver or
 * slot is only stored here; packageChanged is called and loadTimer started, and loadPackage runs
 * when that timer fires. Records then come back through revertiveCallback, which holds back those
 * of the package slot while bLoadDue is set. The device members tie these paths together: one that
 * is still unset matches no record, and the load waits until both infodriver and slot are known.
 */
#include "hubBundleMatrix.h"

#include "kelm_export.h"

// These ids are compared with notify->panel() and passed to the panel and text calls, so one
// constant has to serve both ways for a panel's events to reach its branch.
const char* const hubBundleMatrix::mainPanel = "1";
const char* const hubBundleMatrix::bookingPanel = "2";
const char* const hubBundleMatrix::formatPanel = "3";
const char* const hubBundleMatrix::devicePanel = "4";

// Events are recognised as level row events by this table, and selectLevel and parkAll loop over
// it. A row left out would have its index reports ignored, and would be neither highlighted nor
// parked.
const char* const hubBundleMatrix::levelRows[17] = {
    "SDHD1", "SDHD2", "SMR",       "Audio_A1", "Audio_A2", "Audio_B1", "Audio_B2", "Cue_A",   "Cue_B",
    "Source_4W", "DCL", "Amber", "Buzz",     "Lawo_GPI", "PAL",      "DEVICE1",  "DEVICE2"};


// Devices and slots start unset so that nothing matches before a lookup; the directory device is
// the exception, being a fixed number. iMAB starts at 0, the value the code treats as no MAB, and
// the keyboard target "-1" makes keyboardDone discard typed text until a level is selected.
hubBundleMatrix::hubBundleMatrix(kelm_client_callback* host, const char* path)
    : kelm_script_helper(host, path),
      iPkgSlot(unset),
      iPac(unset),
      iPkgDevice(unset),
      iSceTitleDevice(unset),
      iDstTitleDevice(unset),
      iAutoTitleDevice(unset),
      iCombinerDevice(unset),
      iScePtiDevice(unset),
      iCombinerSources(0),
      iCombinerDests(0),
      iLawoDevice(unset),
      iSdhd1Device(unset),
      iSdhd2Device(unset),
      iSceFormatDevice(unset),
      iCfqControlDevice(unset),
      iHighwayMgr1Device(unset),
      iHighwayMgr2Device(unset),
      iWorkstation(unset),
      iDeskPackageDest(unset),
      iAltDirection(unset),
      iAutoNpSlot(unset),
      iLevelDatabase(unset),
      iLevelDevice(unset),
      iPortIndex(unset),
      sKeyboardTarget("-1"),
      iDestGroupPage(0),
      iDestGridValue(unset),
      iDestGridIndex(unset),
      iScePtiCount(0),
      iVeskTodaySlot(unset),
      iVeskDirectoryDevice(VeskDirectoryRecord::directoryDevice),
      iVeskTodayDevice(unset),
      iMAB(0),
      bAutoHighwayPending(false),
      bSaveFlash(false),
      bFormatFlash(false) {
    // The setting names are the same words parentCallback compares with, so a renamed parameter
    // has to change in both places.
    introspection.events({"notify=*"})
        .commands({"myParam=[value]"})
        .setting("instance", sInstance)
        .setting("slot", iPkgSlot)
        .setting("Pac", iPac)
        .setting("SceTitle", sSceTitle)
        .setting("DstTitle", sDstTitle)
        .setting("AutoTitle", sAutoTitle)
        .setting("myParam", sMyParam, ComponentIntrospection::byName);
    panelShow(mainPanel, "hubBundleMatrix.kelm_ui");
    panelInit(bookingPanel, "mcrPackageVESK.kelm_ui");
    panelInit(formatPanel, "mcrPackageStd.kelm_ui");
    panelInit(devicePanel, "mcrBundleUnit.kelm_ui");
    setSize(1280, 960);
    setSize("1");
    // The list has to report selections, because buttonCallback hands the reported name to
    // pickPort, which looks up the port index from it.
    textPut("notify.selection", "true", mainPanel, "RTR_LIST");
    textPut("return = selected", "true", mainPanel, "RTR_LIST");
    textPut("return = selectedindex", "true", mainPanel, "RTR_LIST");
    textPut("notify.released", "true", mainPanel, "PAC_Keyboard");
}

bool hubBundleMatrix::isLevelRow(const kelm_string& id) {
    for (const char* row : levelRows) {
        if (id == row) {
            return true;
        }
    }
    return false;
}

// Device rows are level rows too, but SELECT can take their port from the device grid instead of
// the port list.
bool hubBundleMatrix::isDeviceLevel(const kelm_string& id) { return id == "DEVICE1" || id == "DEVICE2"; }

// ---------------------------------------------------------------------------------------------
// Control events: four blocks, one per panel; within the main panel the level rows first, then
// the released buttons, then the port list, and always afterwards the keyboard, the hold-to-save
// key and the destination list.
// ---------------------------------------------------------------------------------------------
void hubBundleMatrix::buttonCallback(buttonNotify* notify) {
    const kelm_string panel = notify->panel();
    const kelm_string id = notify->id();
    const kelm_string command = notify->command();
    const kelm_string value = notify->value();

    if (panel == mainPanel) {
        // Tested before "released", so whatever a level row sends goes to levelRowEvent, which
        // acts on "leveldata" and "index" alone.
        if (isLevelRow(id)) {
            levelRowEvent(id, command, value);
        } else if (value == "released") {
            mainPanelReleased(id);
        } else if (id == "RTR_LIST" && command == "selection") {
            pickPort(value);
        }
        // Runs after any branch above, so one event can be handled twice: releasing SAVE_ASSERT
        // passes through mainPanelReleased first and reaches saveAssertReleased here.
        mainPanelAlways(id, command, value);
    } else if (panel == bookingPanel && value == "released") {
        bookingEvent(id);
    } else if (panel == formatPanel && value == "released") {
        formatEvent(id);
    } else if (panel == devicePanel) {
        if (id == "Device_Groups" && command == "index") {
            // The group has to be picked before the key: deviceKeyPicked looks up the device index
            // with the group page stored here, and a new group discards the index found earlier.
            deviceGroupPicked(value);
        } else if (id == "Dest_Grid" && command == "index") {
            deviceKeyPicked(value);
        }
    }
}

void hubBundleMatrix::mainPanelReleased(const kelm_string& id) {
    if (id == "SELECT") {
        selectPressed();
    } else if (id == "DUAL") {
        dualPressed();
    } else if (id == "STEREO") {
        stereoPressed();
    } else if (id == "PARK_LEVEL") {
        parkLevel();
    } else if (id == "PARK_BOTH") {
        parkBoth();
    } else if (id == "TCF_PARK") {
        tcfPark();
    } else if (id == "PARK") {
        parkAll();
    } else if (id == "SAVE_ONLY") {
        saveOnlyPressed();
    } else if (id == "RTR_LIST_UP") {
        // With no level selected, +1 goes to the next higher package number. With one selected,
        // stepPackage moves the port list instead, and +1 means its previous entry.
        stepPackage(+1);
    } else if (id == "RTR_LIST_DOWN") {
        stepPackage(-1);
    } else if (id == "SOURCE_FORMAT") {
        // titleEvent reports whether the id was one of its own, so actionEvent receives only the
        // ids that nothing before it took.
        openSourceFormat();
    } else if (!titleEvent(id)) {
        actionEvent(id);
    }
}

void hubBundleMatrix::mainPanelAlways(const kelm_string& id, const kelm_string& command, const kelm_string& value) {
    if (id == "PAC_Keyboard" && command == "button") {
        keyboardDone();
    } else if (id == "SAVE_ASSERT" && value == "pressed") {
        saveAssertPressed();
    } else if (id == "SAVE_ASSERT" && value == "released") {
        saveAssertReleased();
    } else if (id == "SCE_PTI" && command == "selection") {
        sScePtiSelection = value;
    }
}

// ---------------------------------------------------------------------------------------------
// Parameters
// ---------------------------------------------------------------------------------------------
kelm_string hubBundleMatrix::parentCallback(parentNotify* notify) {
    const kelm_string command = notify->command();
    const kelm_string value = notify->value();

    if (command == "instance") {
        if (storeInstance(value, sInstance, iPkgDevice)) {
            // packageChanged comes before the timer so that the page already counts as waiting for
            // a load during the delay.
            packageChanged();
            timerStart(loadTimer, loadDelay);
        }
    } else if (command == "myParam") {
        sMyParam = value;
    } else if (command == "slot") {
        // Package numbers start at 1: slot 0 or below would write a slot no package owns.
        const int slot = value.toInt();
        if (slot < 1) {
            debug("BundleMatrix:: >>>> Pkg Index '%1' refused: not a package number", value);
        } else {
            // The number is not compared with the old one, so sending the same slot again reloads
            // the package.
            iPkgSlot = slot;
            packageChanged();
            debug("BundleMatrix:: >>>> Pkg Index is %1", kelm_string(iPkgSlot));
            timerStart(loadTimer, loadDelay);
        }
    } else if (command == "Pac") {
        if (value.toInt() != iPac) {
            // 0 is a source package and 1 a destination package. iPac is the kind asked for and
            // iShownPac the kind on show; stepPackage already takes its upper limit from iPac,
            // since its step leads to a load.
            iPac = value.toInt();
            debug("BundleMatrix:: >>>> Pkg Type is %1", kelm_string(iPac));
            // The kind takes effect at the next load: the look, the name database of the
            // package's name, the rows' directions and the title store. The package infodriver
            // and slot stay those of the package shown, so its level list may still be saved
            // there as the kind it was loaded as; the title writes wait for the load.
        }
    } else if (command == "SceTitle") {
        // SceTitle and DstTitle start no load: a new store of the kind shown is read at once.
        if (value != sSceTitle) {
            sSceTitle = value;
            debug("BundleMatrix:: >>>> Sce Pkg Title instance is %1", sSceTitle);
            iSceTitleDevice = lookupDevice(sSceTitle);
            // The argument is the kind in Pac's numbering, 0 for source; DstTitle passes 1.
            titleStoreNamed(0);
        }
    } else if (command == "DstTitle") {
        if (value != sDstTitle) {
            sDstTitle = value;
            debug("BundleMatrix:: >>>> Dest Pkg Title instance is %1", sDstTitle);
            iDstTitleDevice = lookupDevice(sDstTitle);
            titleStoreNamed(1);
        }
    } else if (command == "AutoTitle") {
        // The result is not used, because a new auto title instance starts no load.
        storeInstance(value, sAutoTitle, iAutoTitleDevice);
    }
    return kelm_string();
}

// ---------------------------------------------------------------------------------------------
// Timers
// ---------------------------------------------------------------------------------------------
void hubBundleMatrix::timerCallback(int id) {
    switch (id) {
    case loadTimer:
        timerStop(loadTimer);
        // The parameters may come in either order. If slot 5 arrives alone, the timer ends here
        // without a load, and the instance that follows starts it again.
        if (iPkgDevice != unset && iPkgSlot != unset) {
            loadPackage();
        }
        break;
    case saveHoldTimer:
        timerStop(saveHoldTimer);
        savePackage();
        break;
    case saveFlashTimer:
        // bSaveFlash is true while the label is red, so the first tick from false paints red.
        put("colour.background", bSaveFlash ? "grey" : "red", "LBL_SAVE");
        bSaveFlash = !bSaveFlash;
        break;
    case formatFlashTimer:
        // This flag runs the opposite way: false paints grey and true paints red, so the first
        // tick from false gives grey.
        put("colour.background", bFormatFlash ? "red" : "grey", "SOURCE_FORMAT");
        bFormatFlash = !bFormatFlash;
        break;
    default:
        // A timer number without a case is stopped, so that it does not keep firing.
        timerStop(id);
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// Revertives: the first test that matches decides.
// ---------------------------------------------------------------------------------------------
void hubBundleMatrix::revertiveCallback(revertiveNotify* notify) {
    const int device = notify->device();
    const int index = notify->index();
    const kelm_string text = notify->text();
    // Devices the page has not looked up yet match nothing.
    auto is = [device](int member) { return member != unset && device == member; };
    // The new package's records before its load (the page may still be registered there from
    // an earlier visit) would land on the package shown now; the load asks for them again.
    const bool ownRecord = !bLoadDue && index == iPkgSlot;

    if (is(iPkgDevice) && ownRecord) {
        packageRead(text);
    } else if (is(iTitleStoreDevice) && ownRecord) {
        // Only the store the load read: another one named since belongs to the next load.
        showTitleRecord(text);
    } else if (is(iSceFormatDevice) && iFormatSlot != unset && index == iFormatSlot) {
        showSourceFormat(text);
    } else if (is(iScePtiDevice) && ownRecord) {
        sScePtiText = text;
        showScePti(sScePtiText);
    } else if (is(iAutoTitleDevice) && iAutoNpSlot != unset && index == iAutoNpSlot) {
        showAutoNaming(text);
    } else if (is(iVeskDirectoryDevice)) {
        // This record supplies the device that the next test needs; until it has arrived, today's
        // booking records match nothing.
        iVeskTodayDevice = VeskDirectoryRecord::todayDevice(text);
    } else if (is(iVeskTodayDevice) && index == iVeskTodaySlot) {
        showVeskToday(text);
    } else if (is(iHighwayMgr2Device) && revertiveOfMab(*notify)) {
    } else if (is(iCombinerDevice) && iDeskPackageDest > 0 && index == iDeskPackageDest) {
        put("text", text, "LBL_CONSOLE_WATCH3");
    }
}

void hubBundleMatrix::showAutoNaming(const kelm_string& text) {
    const bool on = AutoTitleFlag::isOn(text);
    // Both keys are set each time, so exactly one of the pair looks selected.
    put("statesheet", "mcrMenubutton_selected", on ? "AUTONP_ON" : "AUTONP_OFF");
    put("statesheet", "mcrMenubutton_deselected", on ? "AUTONP_OFF" : "AUTONP_ON");
}

// Does its work while the caller is still testing conditions, which is why the caller's branch is
// empty. False means the slot was none of these, and the caller goes on to its next test.
bool hubBundleMatrix::revertiveOfMab(const revertiveNotify& revertive) {
    const int slot = revertive.index();
    const int value = revertive.text().toInt();
    if (slot == mabFreeCountSlot) {
        // The count of MABs in use; one too low to take from the number of MABs is no count.
        const std::optional<int> free = boundedDifference(mabCount, value);
        // With 12 MABs in use the label shows 40 - 12 = 28.
        if (free) {
            put("text", kelm_string(*free), "LBL_FREEMAB");
        } else {
            debug("BundleMatrix:: >>>> MABs in use '%1' is out of range", revertive.text());
        }
    } else if (iMAB != 0 && slot == iMAB) {
        // The value is a status code; mabStatus leaves the label alone for anything outside 0 to
        // 3.
        mabStatus(value);
    } else if (!bLoadDue && iPkgSlot <= mabPackagesLast && isSourcePackage() &&
               slot == iPkgSlot + packageMabSlotOffset) {
        // Source package 12 has slot 3012, whose value is a MAB number. packageMab makes a
        // positive one the new iMAB and polls its slot, and that answer returns through the branch
        // above.
        debug("hubBundleMatrix >>>>> Revertive is %1, iMAB is %2 & iMABinPkg is %3", kelm_string(slot),
              kelm_string(iMAB), kelm_string(value));
        packageMab(value);
    } else {
        return false;
    }
    return true;
}

KELM_CLIENT_SCRIPT(hubBundleMatrix)
