// Saving the package: the level list written back (SAVE_ONLY), or written and routed again to
// every destination package the source package feeds (SAVE_ASSERT, held for a second while
// there are such destinations), with the automatic highway booking of a changed SD/HD level.
#include "hubBundleMatrix.h"

namespace {

const int saveHoldMs = 1000;
const int saveFlashMs = 800;
const int formatFlashMs = 200;
const int bookingSlotEntry = 1000;
const int highwayBookingDevice = 676;
const char* const autoHighwayBooking =
    "bn=AUTO*v=*c=*et=2359*ed=31-Dec-2050*st=*sd=*lt=*ld=*sc=*ds=*cu=*bt=Auto Highway Managed by MCR2";

}  // namespace

// The page's own read of the package slot. The rows report the levels they show; every other
// item takes the slot's value, so that a save keeps what the package held there.
void hubBundleMatrix::packageRead(const kelm_string& text) {
    const BundleTierList package(text);
    for (int level = 1; level <= PackageLevels::itemCount; ++level) {
        if (!levelsSinceLoad.count(level)) {
            slPackage.setLevel(level, kelm_string(package.level(level)));
        }
    }
    bPackageRead = true;
}

// Writing before the package has been read back would put the 19 zeros of the load (or a
// half-filled copy) over the package. A list longer than a revertive's text (a row's index is
// kept as the row sent it) would come back cut, to the rows and to every other reader.
bool hubBundleMatrix::mayWritePackage(const char* what) {
    if (slPackage.text().length() > revertiveTextLimit) {
        debug("BundleMatrix:: >>>> %1 refused: level list of package %2 longer than %3 characters, nothing saved",
              what, kelm_string(iPkgSlot), kelm_string(revertiveTextLimit));
    } else if (mayWriteForPackage(what, "level list", bPackageRead && slPackage.isLoaded())) {
        if (bNotSavedShown) {
            put("text", "", "LBL_SAVE");
            bNotSavedShown = false;
        }
        return true;
    }
    put("text", "NOT SAVED", "LBL_SAVE");
    bNotSavedShown = true;
    return false;
}

void hubBundleMatrix::saveOnlyPressed() {
    if (!mayWritePackage("SAVE_ONLY")) {
        return;
    }
    sPackage = slPackage.text();
    debug("BundleMatrix:: >>>> IW New Package string  %1 to Dev %2 Slot %3", sPackage, kelm_string(iPkgDevice),
          kelm_string(iPkgSlot));
    deselectAndClearPicker();
    infoWrite(iPkgDevice, sPackage, iPkgSlot, false);
}

void hubBundleMatrix::saveAssertPressed() {
    // Refused before anything is booked: a booking for a save that cannot happen would stand alone.
    if (!mayWritePackage("SAVE_ASSERT")) {
        return;
    }
    // The flash after the save tells the operator to check the format of a newly booked highway;
    // the mark is taken before the booking clears it.
    bFlashAfterSave = bAutoHighwayPending;
    bookAutoHighway();
    bAutoHighwayPending = false;
    if (iScePtiCount > 0) {
        timerStart(saveHoldTimer, saveHoldMs);
    } else {
        savePackage();
    }
}

void hubBundleMatrix::saveAssertReleased() {
    timerStop(saveHoldTimer);
    put("colour.background", "grey", "SAVE_ASSERT");
}

void hubBundleMatrix::savePackage() {
    if (!mayWritePackage("SAVE_ASSERT")) {
        bFlashAfterSave = false;
        return;
    }
    sPackage = slPackage.text();
    debug("BundleMatrix:: >>>> IW New Package string  %1 to Dev %2 Slot %3", sPackage, kelm_string(iPkgDevice),
          kelm_string(iPkgSlot));
    deselectAndClearPicker();
    put("colour.background", "green", "SAVE_ASSERT");
    infoWrite(iPkgDevice, sPackage, iPkgSlot, false);
    for (int i = 0; i < iScePtiCount; ++i) {
        routerCrosspoint(iCombinerDevice, iPkgSlot, slScePti[i].toInt(), "FULL", false);
    }
    controlEnable(mainPanel, "SAVE_ONLY");
    if (bFlashAfterSave) {
        bFlashAfterSave = false;
        timerStart(formatFlashTimer, formatFlashMs);
    }
}

void hubBundleMatrix::deselectAndClearPicker() {
    sLevelText = "";
    put("levelselected", "", sSelectedLevel);
    sSelectedLevel = "";
    textPut("clear", mainPanel, "RTR_LIST");
    for (const char* control : {"PAC_Keyboard", "Lbl_RtrDetail", "Lbl_Index", "Lbl_Port", "Lbl_Portlong"}) {
        put("text", "", control);
    }
}

void hubBundleMatrix::showScePti(const kelm_string& text) {
    debug("MCR Bundle Matrix >>>>>>>> Sce PTI Revertive is %1", text);
    slScePti.fromString(text, ',');
    textPut("clear", mainPanel, "SCE_PTI");
    iScePtiCount = slScePti.count();
    if (iScePtiCount == 0) {
        timerStop(saveFlashTimer);
        return;
    }
    for (const kelm_string& item : slScePti) {
        kelm_string name;
        routerName(iCombinerDevice, 1, item.toInt(), name);
        put("add", name, "SCE_PTI");
    }
    put("colour.background", "grey", "LBL_SAVE");
    timerStart(saveFlashTimer, saveFlashMs);
}

// The booking of the highway that carries the package's new SD/HD source, made at the press of
// SAVE_ASSERT; the SMR level (or, for SMR, the SD/HD levels) is cleared with it.
void hubBundleMatrix::bookAutoHighway() {
    if (!bAutoHighwayPending) {
        return;
    }
    if (sAutoHighwayLevel == "SDHD1" || sAutoHighwayLevel == "SDHD2") {
        kelm_string name;
        routerName(iSdhd1Device, 0, slPackage.item(BundleTierList::sdhdSourceItem1).toInt(), name);
        const int highway = indexOf(iHighwayMgr1Device, highwayDatabase, name);
        const std::optional<int> bookingEntry = boundedSum(highway, bookingSlotEntry);
        if (highway != 0 && !bookingEntry) {
            debug("BundleMatrix:: >>>> highway %1 has no booking entry: no booking", kelm_string(highway));
        } else if (highway != 0) {
            kelm_string entry;
            routerName(iHighwayMgr1Device, highwayDatabase, *bookingEntry, entry);
            const int slot = entry.toInt();
            if (slot > 0) {
                infoWrite(highwayBookingDevice, autoHighwayBooking, slot, false);
            } else {
                debug("BundleMatrix:: >>>> highway %1 has no booking slot ('%2'): no booking", kelm_string(highway),
                      entry);
            }
        }
        putPort("SMR", "0");
    } else if (sAutoHighwayLevel == "SMR") {
        putPort("SDHD1", "0");
        putPort("SDHD2", "0");
    }
}

// IR without ADD replaces what this page registered on the device before: right for the first
// range of a load (the previous package's slots go), wrong for a second range of the same load.
// A device that no parameter has named yet gets nothing.
bool hubBundleMatrix::registerInfo(int device, int first, int last) {
    if (device == unset) {
        debug("BundleMatrix:: >>>> slots %1 to %2 not registered: device not known", kelm_string(first),
              kelm_string(last));
        return false;
    }
    const bool add = !infoRegistered.insert(device).second;
    infoRegister(device, first, last, add);
    return true;
}

void hubBundleMatrix::watchSlot(int device, int slot) {
    if (registerInfo(device, slot, slot)) {
        infoPoll(device, slot, slot);
    }
}
