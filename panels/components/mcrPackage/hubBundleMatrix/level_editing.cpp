// Editing a package level by level: the rows' events, selecting a level, the port list and its
// keyboard search, package stepping, the level buttons, the device panel and the MAB status of
// the first SD/HD level.
#include "hubBundleMatrix.h"

namespace {

const int deviceRowsItem = 16;
const int audioTypeDatabase = 7;
const int mabKindEntry = 500;
const int mabSourceEntry = 5500;
const int tcfIndex = 214;

struct Partner {
    const char* row;
    const char* partner;
};
const Partner partners[] = {{"SDHD1", "SDHD2"}, {"Audio_A1", "Audio_A2"}, {"Audio_B1", "Audio_B2"}, {"Cue_A", "Cue_B"}};

const char* partnerOf(const kelm_string& row) {
    for (const Partner& p : partners) {
        if (row == p.row) {
            return p.partner;
        }
    }
    return nullptr;
}

bool isVideoLevel(const kelm_string& row) { return row == "SDHD1" || row == "SDHD2" || row == "SMR"; }

struct MabLook {
    const char* text;
    const char* background;
    const char* foreground;
};
const MabLook mabLooks[] = {{"%1 FREE", "green", "black"},
                            {"%1 IN USE & AUTO", "red", "white"},
                            {"%1 IN MANUAL", "black", "white"},
                            {"%1 OUT OF SERVICE", "yellow", "black"}};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Level rows
// ---------------------------------------------------------------------------------------------
void hubBundleMatrix::levelRowEvent(const kelm_string& id, const kelm_string& command, const kelm_string& value) {
    if (command == "leveldata") {
        sSelectedLevel = id;
        sLevelData = value;
        selectLevel(sLevelData);
    } else if (command == "index") {
        levelIndexChanged(id, value);
    }
}

void hubBundleMatrix::levelIndexChanged(const kelm_string& row, const kelm_string& value) {
    LevelIndexEvent event;
    if (!LevelIndexEvent::parse(value, event) || !slPackage.setLevel(event.level, event.indexText)) {
        debug("BundleMatrixIndex:: >>>> index '%1' of %2 ignored: no package loaded or no such level", value, row);
        return;
    }
    rowLevels[row] = event.level;
    levelsSinceLoad.insert(event.level);
    const int item = event.level - 1;
    debug("BundleMatrixIndex:: >>>> Pkg level changed is %1 & index is %2", kelm_string(item), event.indexText);
    if (item == BundleTierList::sdhdSourceItem1) {
        lookupMab(event.indexText);
    } else if (item == deviceRowsItem) {
        if (event.indexText.toInt() == 0) {
            controlDisable(mainPanel, "DEVICE1");
            controlDisable(mainPanel, "DEVICE2");
        } else {
            controlEnable(mainPanel, "DEVICE1");
            controlEnable(mainPanel, "DEVICE2");
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Level selection
// ---------------------------------------------------------------------------------------------
void hubBundleMatrix::selectLevel(const kelm_string& levelData) {
    slLevelData.fromString(levelData, ',');
    sLevelInstance = slLevelData[1];
    iLevelDatabase = slLevelData[2].toInt();
    sLevelText = slLevelData[3];
    for (const char* row : levelRows) {
        put("levelselected", sLevelText, row);
    }
    if (!sTitleField.isEmpty()) {
        put("colour.background", "blue", sTitleField);
    }
    iLevelDevice = lookupDevice(sLevelInstance);
    put("text", "", "Lbl_Index");
    put("text", "", "Lbl_Port");
    put("text", "", "Lbl_Portlong");
    iPortIndex = unset;

    if (isDeviceLevel(sSelectedLevel)) {
        panelShow(devicePanel, "mcrBundleUnit.kelm_ui");
        hide("PAC_Keyboard");
        textPut("button.1", "released", devicePanel, "Device_Groups");
        controlDisable(mainPanel, "DUAL");
        controlDisable(mainPanel, "PARK_BOTH");
        controlDisable(mainPanel, "STEREO");
        return;
    }

    panelRemove(devicePanel);
    show("PAC_Keyboard");
    fillPortList();
    sKeyboardTarget = "RTR_LIST";
    const char* side = iLevelDatabase == 0 ? "Sources" : iLevelDatabase == 1 ? "Dests" : "";
    put("text", kelm_string("%1|%2").arg(sLevelInstance).arg(side), "Lbl_RtrDetail");
    if (partnerOf(sSelectedLevel)) {
        controlEnable(mainPanel, "DUAL");
        controlEnable(mainPanel, "PARK_BOTH");
    } else {
        controlDisable(mainPanel, "DUAL");
        controlDisable(mainPanel, "PARK_BOTH");
    }
    if (sSelectedLevel == "Audio_A1" || sSelectedLevel == "Cue_A") {
        controlEnable(mainPanel, "STEREO");
    } else {
        controlDisable(mainPanel, "STEREO");
    }
    const int preselectItem = sSelectedLevel == "Audio_A2"   ? BundleTierList::audioItem1
                              : sSelectedLevel == "Audio_B2" ? BundleTierList::audioItem2
                                                             : -1;
    if (preselectItem >= 0) {
        sPortName = "";
        routerName(iLevelDevice, iLevelDatabase, slPackage.item(preselectItem).toInt(), sPortName);
        put("selected.text.begins", sPortName, "RTR_LIST");
    }
    textPut("setFocus", mainPanel, "PAC_Keyboard");
}

// One name per port in index order; a port the router does not name gets an empty entry, so
// positions stay those of the indexes and no name is repeated.
void hubBundleMatrix::fillPortList() {
    const int ports = getDatabaseSize(iLevelDevice, iLevelDatabase);
    textPut("clear", mainPanel, "RTR_LIST");
    put("text", "", "PAC_Keyboard");
    for (int index = 1; index <= ports; ++index) {
        kelm_string name;
        routerName(iLevelDevice, iLevelDatabase, index, name);
        put("add", name, "RTR_LIST");
    }
}

// ---------------------------------------------------------------------------------------------
// Port list, keyboard and package stepping
// ---------------------------------------------------------------------------------------------
void hubBundleMatrix::pickPort(const kelm_string& name) {
    // A list left from a level that a load or save deselected has no router to look the name up.
    if (iLevelDevice == unset) {
        debug("BundleMatrix:: >>>> port '%1' ignored: no level selected", name);
        return;
    }
    sPortName = name;
    iPortIndex = indexOf(iLevelDevice, iLevelDatabase, sPortName);
    put("text", kelm_string(iPortIndex), "Lbl_Index");
    put("text", sPortName, "Lbl_Port");
    // Long names lie two databases above the level's own.
    const std::optional<int> longNames = boundedSum(iLevelDatabase, 2);
    if (longNames) {
        routerName(iLevelDevice, *longNames, iPortIndex, sPortLongName);
    } else {
        debug("BundleMatrix:: >>>> database %1 has no long names", kelm_string(iLevelDatabase));
    }
    put("text", sPortLongName, "Lbl_Portlong");

    if (sSelectedLevel == "SDHD1") {
        // DUAL puts the same name's port of the SDHD2 router on SDHD2: offer it only when that
        // router has the name.
        if (indexOf(iSdhd2Device, iLevelDatabase, sPortName) == 0) {
            controlDisable(mainPanel, "DUAL");
        } else {
            controlEnable(mainPanel, "DUAL");
        }
    } else if (sSelectedLevel == "Cue_A" && iLevelDatabase == 1) {
        kelm_string audioType;
        routerName(iLevelDevice, audioTypeDatabase, iPortIndex, audioType);
        if (audioType == "mono") {
            controlDisable(mainPanel, "STEREO");
        } else {
            controlEnable(mainPanel, "STEREO");
        }
        controlDisable(mainPanel, "DUAL");
    }
}

void hubBundleMatrix::keyboardDone() {
    textGet("text", mainPanel, "PAC_Keyboard", sKeyboardText);
    // Typed text goes back out inside quoted arguments.
    sKeyboardText = apostrophesToBackquotes(sKeyboardText);
    if (sKeyboardTarget == "RTR_LIST") {
        put("text", "0", "Lbl_Index");
        put("text", "", "Lbl_Port");
        put("text", "", "Lbl_Portlong");
        iPortIndex = unset;
        textPut("selected=none", mainPanel, "RTR_LIST");
        put("selected.text.begins", sKeyboardText, "RTR_LIST");
    } else if (sKeyboardTarget != "-1") {
        put("text", sKeyboardText, sKeyboardTarget);
    }
}

// With a level selected the arrows move the list; otherwise they step through the packages of
// the shown kind, never leaving 1 to the number of packages.
void hubBundleMatrix::stepPackage(int step) {
    if (!sLevelText.isEmpty()) {
        put("selected", step > 0 ? "previous" : "next", "RTR_LIST");
        return;
    }
    const int last = iPac == 0 ? iCombinerSources : iPac == 1 ? iCombinerDests : 0;
    if (last < 1 || iPkgSlot == unset) {
        debug("BundleMatrix:: >>>> no package step: package kind %1, package count %2", kelm_string(iPac),
              kelm_string(last));
        return;
    }
    // A step past the int range is past either end.
    int slot = boundedSum(iPkgSlot, step).value_or(step < 0 ? 1 : last);
    if (slot < 1) {
        slot = 1;
    } else if (slot > last) {
        slot = last;
    }
    iPkgSlot = slot;
    packageChanged();
    timerStart(loadTimer, loadDelay);
}

// ---------------------------------------------------------------------------------------------
// Level buttons. Each puts ports on rows with "newport"; the row answers with its "index" event,
// and the working copy follows. A port put on a row whose level is known goes into the working
// copy at once as well, so a save in the same press sees it however the answer is delivered.
// ---------------------------------------------------------------------------------------------
void hubBundleMatrix::putPort(const kelm_string& row, const kelm_string& index) {
    textPut("newport", index, mainPanel, row);
    auto level = rowLevels.find(row);
    if (level != rowLevels.end()) {
        slPackage.setLevel(level->second, kelm_string(index.toInt()));
        levelsSinceLoad.insert(level->second);
    }
}

// The port picked in the list, as the index label shows it. A label that is empty (no port
// picked since the level was selected) or "0" (a search that found nothing) names no port: the
// button then does nothing rather than park the level.
bool hubBundleMatrix::readPickedPort(const char* button) {
    sNewPort = "";
    textGet("text", mainPanel, "Lbl_Index", sNewPort);
    if (sNewPort.toInt() <= 0) {
        debug("BundleMatrix:: >>>> %1 ignored: no port picked for '%2'", button, sSelectedLevel);
        return false;
    }
    return true;
}

void hubBundleMatrix::markAutoHighway() {
    controlDisable(mainPanel, "SAVE_ONLY");
    bAutoHighwayPending = true;
    sAutoHighwayLevel = sSelectedLevel;
}

void hubBundleMatrix::selectPressed() {
    if (sSelectedLevel.isEmpty()) {
        debug("BundleMatrix:: >>>> SELECT ignored: no level selected");
        return;
    }
    if (isDeviceLevel(sSelectedLevel) && iDestGridIndex > 0) {
        putPort(sSelectedLevel, kelm_string(iDestGridIndex));
    } else if (readPickedPort("SELECT")) {
        putPort(sSelectedLevel, sNewPort);
    } else {
        return;
    }
    if ((isVideoLevel(sSelectedLevel) || isDeviceLevel(sSelectedLevel)) && !isDestinationPackage()) {
        markAutoHighway();
    }
}

void hubBundleMatrix::dualPressed() {
    if (sSelectedLevel.isEmpty() || !readPickedPort("DUAL")) {
        return;
    }
    putPort(sSelectedLevel, sNewPort);
    if (sSelectedLevel == "SDHD1") {
        kelm_string name;
        routerName(iLevelDevice, iLevelDatabase, sNewPort.toInt(), name);
        iPortIndex = indexOf(iSdhd2Device, iLevelDatabase, name);
        sNewPort = kelm_string(iPortIndex);
        putPort("SDHD2", sNewPort);
    } else if (sSelectedLevel == "Audio_A1") {
        putPort("Audio_A2", sNewPort);
    } else if (sSelectedLevel == "Audio_B1") {
        putPort("Audio_B2", sNewPort);
    }
    // Only a source package can be saved with SAVE_ASSERT, which makes the booking; on a
    // destination package the mark would only leave SAVE_ONLY disabled and the edit unsavable.
    if (isVideoLevel(sSelectedLevel) && !isDestinationPackage()) {
        markAutoHighway();
    }
}

// The picked port on the A pair and the router's next port on the B pair (Audio_A1), or the next
// port on Cue_B (Cue_A), taken from the picked port itself so that no earlier pick leaks in.
void hubBundleMatrix::stereoPressed() {
    if (sSelectedLevel.isEmpty() || !readPickedPort("STEREO")) {
        return;
    }
    const std::optional<int> next = boundedSum(sNewPort.toInt(), 1);
    if (!next) {
        debug("BundleMatrix:: >>>> port '%1' has no next port: STEREO ignored", sNewPort);
        return;
    }
    const kelm_string nextPort(*next);
    if (sSelectedLevel == "Audio_A1") {
        putPort("Audio_A1", sNewPort);
        putPort("Audio_A2", sNewPort);
        putPort("Audio_B1", nextPort);
        putPort("Audio_B2", nextPort);
        return;
    }
    putPort(sSelectedLevel, sNewPort);
    kelm_string audioType;
    routerName(iLevelDevice, audioTypeDatabase, sNewPort.toInt(), audioType);
    if (audioType == "mono") {
        debug("BundleMatrix:: >>>> STEREO: port %1 is mono, Cue_B keeps its port", sNewPort);
    } else {
        putPort("Cue_B", nextPort);
    }
}

void hubBundleMatrix::parkLevel() {
    if (sSelectedLevel.isEmpty()) {
        debug("BundleMatrix:: >>>> PARK_LEVEL ignored: no level selected");
        return;
    }
    putPort(sSelectedLevel, "0");
}

void hubBundleMatrix::parkBoth() {
    if (sSelectedLevel.isEmpty()) {
        debug("BundleMatrix:: >>>> PARK_BOTH ignored: no level selected");
        return;
    }
    putPort(sSelectedLevel, "0");
    if (const char* partner = partnerOf(sSelectedLevel)) {
        putPort(partner, "0");
    }
}

void hubBundleMatrix::tcfPark() {
    putPort("SDHD1", kelm_string(tcfIndex));
    putPort("SDHD2", kelm_string(tcfIndex));
    putPort("DEVICE1", "0");
    putPort("DEVICE2", "0");
    putPort("SMR", "0");
    sAutoHighwayLevel = "SDHD1";
}

void hubBundleMatrix::parkAll() {
    for (const char* row : levelRows) {
        putPort(row, "0");
    }
}

// ---------------------------------------------------------------------------------------------
// Device panel
// ---------------------------------------------------------------------------------------------
void hubBundleMatrix::deviceGroupPicked(const kelm_string& value) {
    iDestGroupPage = value.toInt();
    textPut("pageindex", kelm_string(iDestGroupPage), devicePanel, "Dest_Grid");
    textPut("pagedevice", kelm_string(iDestGroupPage), devicePanel, "Dest_Grid");
    textPut("ScePkgInstance", "Q7_Rtr_ScePkgID", devicePanel, "Dest_Grid");
    iDestGridIndex = unset;
}

void hubBundleMatrix::deviceKeyPicked(const kelm_string& value) {
    iDestGridValue = value.toInt();
    mapDestGridIndex();
}

void hubBundleMatrix::mapDestGridIndex() {
    kelm_string keyValues;
    kelm_string deviceIndexes;
    const std::optional<int> keyValuesEntry = boundedSum(iDestGroupPage, DevicePanelMap::keyValuesEntry);
    const std::optional<int> deviceIndexesEntry = boundedSum(iDestGroupPage, DevicePanelMap::deviceIndexesEntry);
    if (keyValuesEntry && deviceIndexesEntry) {
        routerName(iCombinerDevice, DevicePanelMap::database, *keyValuesEntry, keyValues);
        routerName(iCombinerDevice, DevicePanelMap::database, *deviceIndexesEntry, deviceIndexes);
    } else {
        debug("BundleMatrix:: >>>> device group %1 has no device map", kelm_string(iDestGroupPage));
    }
    iDestGridIndex = DevicePanelMap::deviceIndex(keyValues, deviceIndexes, iDestGridValue);
}

// ---------------------------------------------------------------------------------------------
// MAB status of the source on the first SD/HD level
// ---------------------------------------------------------------------------------------------
void hubBundleMatrix::lookupMab(const kelm_string& indexText) {
    // Highways carry sources: a destination package's SD/HD index names no source, and a parked
    // level (0) names nothing at all.
    const int source = indexText.toInt();
    if (!isSourcePackage() || source <= 0) {
        debug("BundleMatrix:: >>>> no MAB lookup for index %1 of package kind %2", indexText, kelm_string(iShownPac));
        return;
    }
    kelm_string name;
    routerName(iSdhd1Device, 0, source, name);
    iMAB = indexOf(iHighwayMgr1Device, highwayDatabase, name);
    if (iMAB != 0) {
        kelm_string kind;
        const std::optional<int> kindEntry = boundedSum(iMAB, mabKindEntry);
        if (kindEntry) {
            routerName(iHighwayMgr1Device, highwayDatabase, *kindEntry, kind);
        } else {
            debug("BundleMatrix:: >>>> MAB %1 has no kind entry", kelm_string(iMAB));
        }
        if (kind == "4") {
            sMAB = name;
            pollMabSlot(iMAB);
            traceSource(source);
        }
    } else if (iPkgSlot <= mabPackagesLast) {
        pollMabSlot(iPkgSlot + packageMabSlotOffset);
    } else {
        put("text", " ", "LBL_MABSTATUS");
        put("colour.background", "grey", "LBL_MABSTATUS");
        put("colour.text", "grey", "LBL_MABSTATUS");
    }
}

void hubBundleMatrix::mabStatus(int status) {
    if (status < 0 || status > 3) {
        return;
    }
    const MabLook& look = mabLooks[status];
    put("text", kelm_string(look.text).arg(sMAB), "LBL_MABSTATUS");
    put("colour.background", look.background, "LBL_MABSTATUS");
    put("colour.text", look.foreground, "LBL_MABSTATUS");
}

void hubBundleMatrix::packageMab(int mab) {
    if (mab == 0) {
        put("text", "", "LBL_MABSTATUS");
        put("colour.background", "grey", "LBL_MABSTATUS");
        put("colour.text", "black", "LBL_MABSTATUS");
        hide("V1_TRACE");
    } else if (mab > 0) {
        iMAB = mab;
        sMAB = "";
        routerName(iHighwayMgr1Device, highwayDatabase, mab, sMAB);
        pollMabSlot(mab);
        kelm_string sourceEntry;
        const std::optional<int> entry = boundedSum(mab, mabSourceEntry);
        if (entry) {
            routerName(iHighwayMgr1Device, highwayDatabase, *entry, sourceEntry);
        } else {
            debug("BundleMatrix:: >>>> MAB %1 has no source entry", kelm_string(mab));
        }
        kelm_string source;
        kelm_string rest;
        sourceEntry.split(',', source, rest);
        traceSource(source.toInt());
    }
}

// A MAB's status slot is polled whether or not the load's registration reaches it; a MAB
// number below 1 (a highway database answering nonsense) names no slot.
void hubBundleMatrix::pollMabSlot(int slot) {
    if (slot < 1) {
        debug("BundleMatrix:: >>>> MAB %1 names no status slot", kelm_string(slot));
        return;
    }
    infoPoll(iHighwayMgr2Device, slot, slot);
}

void hubBundleMatrix::traceSource(int source) {
    show("V1_TRACE");
    put("rtr_instance", "Q7_Rtr_SDHD1", "V1_TRACE");
    put("rtr_source", kelm_string(source), "V1_TRACE");
}
