// The package's title record on eight labels (edited with the keyboard, cleared, saved), and one
// booking of the day fetched onto the booking panel and copied onto the labels.
#include "hubBundleMatrix.h"

namespace {

struct BookingCopy {
    const char* bookingLabel;  // panel 2
    int field;                 // title field, or -1 for the booking number
    const char* titleLabel;    // panel 1
};

const BookingCopy titleCopy = {"lblTitle", PackageTitleRecord::titleItem, "LBL_TITLE"};
const BookingCopy detailCopies[] = {
    {"lblUVSource", PackageTitleRecord::sourceItem, "LBL_SOURCE"},
    {"lblDest", PackageTitleRecord::destinationItem, "LBL_DEST"},
    {"lblstarttime", PackageTitleRecord::startTimeItem, "LBL_START"},
    {"lblendtime", PackageTitleRecord::endTimeItem, "LBL_END"},
    {"lblenddate", PackageTitleRecord::endDateItem, "LBL_END2"},
    {"lblvesknum", -1, "LBL_VESK"},
};

}  // namespace

const char* const hubBundleMatrix::titleLabels[PackageTitleRecord::itemCount] = {
    "LBL_TITLE", "LBL_CIRCUIT", "LBL_SOURCE", "LBL_DEST", "LBL_VESK", "LBL_START", "LBL_END", "LBL_END2"};

bool hubBundleMatrix::titleEvent(const kelm_string& id) {
    if (id.startsWith("BTN_")) {
        titleButton(id);
    } else if (id == "SAVE_TITLE") {
        saveTitle();
    } else if (id == "CLEAR_TITLE") {
        clearTitle();
    } else if (id == "VESK_GET") {
        veskGet();
    } else {
        return false;
    }
    return true;
}

void hubBundleMatrix::titleButton(const kelm_string& id) {
    static const char* const buttons[] = {"BTN_TITLE", "BTN_CIRCUIT", "BTN_SOURCE", "BTN_DEST",
                                          "BTN_START", "BTN_END",     "BTN_VESK"};
    bool known = false;
    for (const char* button : buttons) {
        known = known || id == button;
    }
    if (!known) {
        return;
    }
    if (!sTitleField.isEmpty()) {
        put("colour.background", "dark blue", sTitleField);
    }
    sTitleField = id;
    put("colour.background", "red", sTitleField);
    kelm_string before;
    kelm_string field;
    id.split('_', before, field);
    sKeyboardTarget = "LBL_" + field;
    sKeyboardText = "";
    textGet("text", mainPanel, sKeyboardTarget, sKeyboardText);
    put("text", sKeyboardText, "PAC_Keyboard");
}

// The title record shown is no longer the one to write over: labels and fields wait for the
// record that is read next.
void hubBundleMatrix::forgetTitle() {
    bTitleRead = false;
    for (int i = 0; i < PackageTitleRecord::itemCount; ++i) {
        titleFields[i] = "";
        put("text", "", titleLabels[i]);
    }
}

void hubBundleMatrix::showTitleRecord(const kelm_string& text) {
    const PackageTitleRecord record(text);
    for (int i = 0; i < PackageTitleRecord::itemCount; ++i) {
        titleFields[i] = record.item(i);
        put("text", titleFields[i], titleLabels[i]);
    }
    bTitleRead = true;
}

void hubBundleMatrix::clearTitle() {
    for (const char* label : titleLabels) {
        put("text", "", label);
    }
}

// The labels as they stand are the record. Before the package's own record has come back, the
// labels may still be empty from the load, and saving them would wipe the package's title.
void hubBundleMatrix::saveTitle() {
    if (!titleStoreRead("SAVE_TITLE") || !mayWriteForPackage("SAVE_TITLE", "title record", bTitleRead)) {
        return;
    }
    const int device = iTitleStoreDevice;
    if (device == unset || iPkgSlot == unset) {
        debug("BundleMatrix:: >>>> SAVE_TITLE refused: no title device for package kind %1", kelm_string(iPac));
        return;
    }
    kelm_stringlist fields;
    for (int i = 0; i < PackageTitleRecord::itemCount; ++i) {
        titleFields[i] = "";
        textGet("text", mainPanel, titleLabels[i], titleFields[i]);
        fields << titleFields[i];
    }
    if (!sTitleField.isEmpty()) {
        put("colour.background", "dark blue", sTitleField);
    }
    infoWrite(device, PackageTitleRecord::compose(fields), iPkgSlot, false);
}

void hubBundleMatrix::veskGet() {
    panelShow(bookingPanel, "mcrPackageVESK.kelm_ui");
    bBookingPanelOpen = true;
    sVeskField[0] = "";
    textGet("text", mainPanel, "LBL_VESK", sVeskField[0]);
    iVeskTodaySlot = sVeskField[0].toInt();
    // The day's booking infodriver is known only once the directory slot has answered.
    if (iVeskTodayDevice <= 0) {
        debug("BundleMatrix:: >>>> VESK Today infdrv not known yet (%1): booking %2 not asked for",
              kelm_string(iVeskTodayDevice), kelm_string(iVeskTodaySlot));
        return;
    }
    // Share the registration with a load's when the booking infodriver is one of its devices.
    infoRegister(iVeskTodayDevice, iVeskTodaySlot, iVeskTodaySlot, infoRegistered.count(iVeskTodayDevice) > 0);
    infoPoll(iVeskTodayDevice, iVeskTodaySlot, iVeskTodaySlot);
    debug("BundleMatrix:: >>>> VESK Today infdrv is %1 & slot is %2", kelm_string(iVeskTodayDevice),
          kelm_string(iVeskTodaySlot));
}

void hubBundleMatrix::showVeskToday(const kelm_string& text) {
    debug("BundleMatrix:: >>>> VESK Today revertive is %1 ", text);
    const kelm_stringlist positions(text, '|');
    for (int i = 1; i < veskFieldCount; ++i) {
        sVeskField[i] = positions[i];
    }
    const struct {
        const char* label;
        int position;
    } shown[] = {{"lblTitle", 2}, {"lblenddate", 3}, {"lblendtime", 4}, {"lblvesknum", 1}, {"lblstarttime", 6},
                 {"lblLUDate", 7}, {"lblUVSource", 11}, {"lblSource", 10}, {"lblDest", 12}};
    for (const auto& s : shown) {
        const kelm_string value = s.position == 1 ? kelm_string("%1/%2").arg(sVeskField[0]).arg(sVeskField[1])
                                                  : sVeskField[s.position];
        textPut("text", apostrophesToBackquotes(value), bookingPanel, s.label);
    }
}

void hubBundleMatrix::bookingEvent(const kelm_string& id) {
    if (id == "VESK_BACK") {
        panelRemove(bookingPanel);
        bBookingPanelOpen = false;
    } else if (id == "COPY_BKGDETAILS") {
        copyBookingDetails();
    } else if (id == "COPY_TITLE") {
        copyBooking(titleCopy.bookingLabel, titleCopy.field, titleCopy.titleLabel);
    } else if (id == "COPY_ALL") {
        copyBooking(titleCopy.bookingLabel, titleCopy.field, titleCopy.titleLabel);
        copyBookingDetails();
    }
}

void hubBundleMatrix::copyBookingDetails() {
    for (const BookingCopy& copy : detailCopies) {
        copyBooking(copy.bookingLabel, copy.field, copy.titleLabel);
    }
}

void hubBundleMatrix::copyBooking(const char* bookingLabel, int field, const char* titleLabel) {
    kelm_string& member = field < 0 ? sVeskField[0] : titleFields[field];
    member = "";
    textGet("text", bookingPanel, bookingLabel, member);
    put("text", member, titleLabel);
}
