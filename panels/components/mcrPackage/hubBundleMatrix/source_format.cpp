// The source format of a source package (picture standard and aspect conversion) on the standard
// panel: each key writes the whole record, and the record's revertive lights one key of each row.
#include "hubBundleMatrix.h"

namespace {

struct FormatKey {
    const char* id;
    bool standard;  // a standard key; otherwise an aspect key
    int code;
    const char* colour;
};

const FormatKey formatKeys[] = {
    {"PASS", true, 0, "dark grey"}, {"HD", true, 1, "magenta"},      {"SD", true, 2, "cyan"},
    {"AR_PASS", false, 0, "white"}, {"12F12", false, 1, "#aaaa00"}, {"14L12", false, 2, "yellow"},
    {"16L12", false, 3, "dark red"}, {"12F16", false, 4, "blue"},     {"14P16", false, 5, "green"},
    {"16F16", false, 6, "cyan"},
};

const FormatKey* keyOf(bool standard, const kelm_string& code) {
    // Only a plain code names a key: "" or "x" would read as 0 and light PASS or AR_PASS.
    if (code.isEmpty() || kelm_string(code.toInt()) != code) {
        return nullptr;
    }
    for (const FormatKey& key : formatKeys) {
        if (key.standard == standard && key.code == code.toInt()) {
            return &key;
        }
    }
    return nullptr;
}

}  // namespace

void hubBundleMatrix::openSourceFormat() {
    panelShow(formatPanel, "mcrPackageStd.kelm_ui");
    bFormatPanelOpen = true;
    put("colour.background", "green", "SOURCE_FORMAT");
    timerStop(formatFlashTimer);
}

void hubBundleMatrix::formatEvent(const kelm_string& id) {
    if (id == "FORMAT_BACK") {
        panelRemove(formatPanel);
        bFormatPanelOpen = false;
        put("colour.background", "grey", "SOURCE_FORMAT");
        return;
    }
    for (const FormatKey& key : formatKeys) {
        if (id == key.id) {
            if (mayWriteFormat(key.id)) {
                (key.standard ? sStandard : sAspect) = kelm_string(key.code);
                writeSourceFormat();
            }
            return;
        }
    }
}

// Only a source package has a format, and only the package that the last load registered. A key
// writes the whole record, the other code as the package holds it: so not before that package's
// record has been read (the load empties both codes).
bool hubBundleMatrix::mayWriteFormat(const char* key) {
    if (!bLoadDue && (!isSourcePackage() || iFormatSlot == unset)) {
        debug("BundleMatrix:: >>>> %1 refused: no source package loaded, nothing written", key);
        return false;
    }
    return mayWriteForPackage(key, "format record", bFormatRead);
}

void hubBundleMatrix::writeSourceFormat() {
    infoWrite(iSceFormatDevice, SourceFormatRecord::compose(sStandard, sAspect), iFormatSlot, false);
}

void hubBundleMatrix::showSourceFormat(const kelm_string& text) {
    bFormatRead = true;
    const SourceFormatRecord record(text);
    sStandard = record.standardText();
    sAspect = record.aspectText();
    debug("BundleMatrix:: >>>> Sce Pkg Std is %1 & AR is %2", sStandard, sAspect);
    const FormatKey* standard = keyOf(true, sStandard);
    const FormatKey* aspect = keyOf(false, sAspect);
    lightFormatKey(sStdButton, standard ? standard->id : nullptr, standard ? standard->colour : nullptr);
    lightFormatKey(sAspectButton, aspect ? aspect->id : nullptr, aspect ? aspect->colour : nullptr);
}

// Greys the key lit before and lights key (none for a code that names no key).
void hubBundleMatrix::lightFormatKey(kelm_string& lit, const char* key, const char* colour) {
    if (!lit.isEmpty()) {
        textPut("colour.background", "grey", formatPanel, lit);
    }
    if (key) {
        textPut("colour.background", colour, formatPanel, key);
        lit = key;
    }
}
