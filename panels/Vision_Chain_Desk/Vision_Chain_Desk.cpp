/*
 * Turns key releases, tile events and device revertives into router routes, info slot writes and
 * screen updates for one configured location. The constructor runs loadScreen, which has to read
 * the location's entries before page keys, monitor keys and the first page can be built from them.
 * After that the callbacks drive everything: buttonCallback sorts events by control id, and
 * revertiveCallback files slot texts and routed sources in lists indexed by distribution or engine
 * number minus one. Those lists are judged together when the orphan timer fires. Tile reports are
 * reduced to one value per place in distControlList, from which updateControlKeys sets the command
 * keys.
 */
#include "Vision_Chain_Desk.h"

#include "kelm_export.h"
#include "kelm_tv_network.h"

using namespace tv_network;

namespace {

const char* const ownPanel = "1";
const char* const combinerInstance = "Q7_Rtr_Combiner";
const char* const switcherInstance = "Q7_Rtr_TVPEL";
const char* const monitorControl = "DEST_MON";

const int pageCount = 12;
const int placeCount = 5;
const int distributionCount = 40;
// Engines the orphan rule looks at. The controller slots are registered up to distributionCount,
// so revertives for engines 22 to 40 also arrive; switcherChanged drops them because the engine
// lists have just this many items.
const int trackedEngineCount = 21;
const int orphanTimer = 2;
const int orphanDelayMs = 800;

// Location entries behind MSOURCE_1 to MSOURCE_8, in key order.
const char* const monitorSourceEntries = "OutputWorld,OutputUK,OutputClean,PARK,MonitorSource1,MonitorSource2,"
                                         "MonitorSource3,MonitorSource4";

kelm_string placeId(int place) { return kelm_string("DIST_%1").arg(place); }
kelm_string presetNode(int preset) { return kelm_string("Presets.%1").arg(preset); }

}  // namespace

Vision_Chain_Desk::Vision_Chain_Desk(kelm_client_callback* host, const char* path) : kelm_script_helper(host, path) {
    // The place lists are indexed by place minus one and changed item by item, so they need their
    // full length before loadScreen puts the first page on the tiles.
    placeDistribution.setCount(placeCount, "0");
    placeShown.setCount(placeCount, "0");
    placeReported.setCount(placeCount, "DISABLE");
    panelShow(ownPanel, "Vision_Chain_Desk.kelm_ui");
    setSize(1280, 960);
    setSize(ownPanel);
    loadScreen();
}

kelm_string Vision_Chain_Desk::locationEntry(const kelm_string& id) const { return locationList.getNamedParam(id); }

// Order matters here: device numbers first, then the location's entry list, then whatever is
// looked up in that list. An early return leaves locationName and the lists empty and registers
// nothing.
void Vision_Chain_Desk::loadScreen() {
    int offset = 0;
    lookupInstance(switcherInstance, &switcherDevice, &offset);
    lookupInstance(combinerInstance, &combinerDevice, &offset);

    kelm_string location;
    // The workstation's settings give only the location number; names, pages and monitor
    // destinations all come from that location's node.
    if (!readOpsAreaSetting("TVPEL_Location", location)) {
        // A workstation that belongs to no location has nothing to switch: leave it blank.
        panelDestroy(ownPanel);
        return;
    }
    locationNumber = location.toInt();
    locationList = configList(locationNode(kelm_string(locationNumber)));
    locationName = locationEntry("Name");
    textPut("text", locationName, ownPanel, "LOCATION");

    labelPageKeys();
    labelMonitorKeys();

    const kelm_string destinationMap = kelm_string("%1,%2,%3,%4")
                                           .arg(locationEntry("Monitor1"))
                                           .arg(locationEntry("Monitor2"))
                                           .arg(locationEntry("Monitor3"))
                                           .arg(locationEntry("Monitor4"));
    textPut("instance", combinerInstance, ownPanel, monitorControl);
    textPut("destmap", destinationMap, ownPanel, monitorControl);
    textPut("mask", "FULL", ownPanel, monitorControl);
    // Tiles route their monitor feed to this destination. A missing entry gives 0, which
    // routeMonitor refuses.
    monitorDestination = locationEntry("Monitor3").toInt();

    distControlList.setCount(placeCount, "DISABLE");
    currentPageNode = locationEntry("PAGE_1");
    currentPageKey = "PAGE_1";
    // The first page is selected without a key press, so the LED and currentPageKey are set by
    // hand; pageReleased later uses currentPageKey to put this LED out.
    textPut("colour.led", "green", ownPanel, currentPageKey);
    showPage(currentPageNode);

    defaultDskList = configList("Default_DSK");
    registerSwitcher();
    trackDistributions();
    controlHide(ownPanel, "ORPHAN_1");
    controlHide(ownPanel, "ORPHAN_2");
}

// The entry PAGE_n holds the name of a page node, and the key's text and colours are read from
// that node. A key without an entry is left as the layout has it.
void Vision_Chain_Desk::labelPageKeys() {
    for (int i = 1; i <= pageCount; ++i) {
        const kelm_string key = kelm_string("PAGE_%1").arg(i);
        const kelm_string page = locationEntry(key);
        if (page.isEmpty()) {
            continue;
        }
        controlShow(ownPanel, key);
        textPut("text", configText(page, "Name"), ownPanel, key);
        textPut("colour.background", configText(page, "BGColour"), ownPanel, key);
        textPut("colour.text", configText(page, "FGColour"), ownPanel, key);
    }
}

// Key k takes the k-th name of monitorSourceEntries, so the order of that string is the order of
// the keys. MSOURCE_5, for example, shows the router name of the source in MonitorSource1.
void Vision_Chain_Desk::labelMonitorKeys() {
    const kelm_stringlist entries(monitorSourceEntries, ',');
    for (int k = 1; k <= entries.count(); ++k) {
        const int source = locationEntry(entries[k - 1]).toInt();
        kelm_string name;
        // A source of 0 or a missing entry leaves the name empty, and writing the empty text
        // clears the key.
        if (source != 0) {
            routerName(combinerDevice, 0, source, name);
        }
        textPut("text", name, ownPanel, kelm_string("MSOURCE_%1").arg(k));
    }
}

void Vision_Chain_Desk::registerSwitcher() {
    // Each row is a first and last slot. The spare engine is a range of one, and the other two run
    // over all 40 distributions or engines.
    const int ranges[][2] = {{spareEngineSlot, spareEngineSlot},
                             {nextSlot(1), nextSlot(distributionCount)},
                             {engineControllerSlot(1), engineControllerSlot(distributionCount)}};
    for (const auto& range : ranges) {
        infoRegister(switcherDevice, range[0], range[1], true);
        // The poll asks for the present values, so the lists need not wait for the next change to
        // be filled.
        infoPoll(switcherDevice, range[0], range[1]);
    }
}

// Builds the lists the orphan rule compares. Item d - 1 belongs to distribution d in the first
// three and item e - 1 to engine e in the last two; "0" stands for nothing known yet.
void Vision_Chain_Desk::trackDistributions() {
    distributionDestinations.setCount(distributionCount, "0");
    routedSources.setCount(distributionCount, "0");
    nextTexts.setCount(distributionCount, "0");
    engineControllers.setCount(trackedEngineCount, "0");
    engineSources.setCount(trackedEngineCount, "0");
    for (int d = 1; d <= distributionCount; ++d) {
        const kelm_string configured = configText(distributionNode(d), "Destination");
        if (configured.isEmpty()) {
            continue;
        }
        // Kept as decimal text so that revertives, which carry the integer, find it ("012" is 12);
        // an entry that is no destination is neither registered nor matched.
        const int dest = configured.toInt();
        if (dest < 1) {
            debug("Vision_Chain_Desk >>>>>> Distribution=%1 has no usable Destination '%2'", kelm_string(d),
                  configured);
            continue;
        }
        // The position found here later is also the position in routedSources. Distribution 7 with
        // Destination "070" is stored as "70" in item 6, so a revertive for destination 70 updates
        // routedSources item 6.
        distributionDestinations.replaceItem(kelm_string(dest), d - 1);
        routerRegister(combinerDevice, dest, dest, true);
        routerPoll(combinerDevice, dest, dest);
    }
    for (int e = 1; e <= trackedEngineCount; ++e) {
        engineSources.replaceItem(configText(engineNode(e), "Source"), e - 1);
    }
}

// Repaints keys and tiles for a page node. It changes distControlList but not the command keys, so
// a caller that switches pages has to run updateControlKeys afterwards.
void Vision_Chain_Desk::showPage(const kelm_string& pageNode) {
    distControlList.setCount(placeCount, "DISABLE");
    pageList = configList(pageNode);
    presetList.fromString(pageList.getNamedParam("Presets"), ',');
    paintPresetKeys();
    placeDistributions();
}

// Paints as many keys as the page lists presets. Keys beyond the list keep the paint of the page
// before, and presetReleased ignores them by checking the same list.
void Vision_Chain_Desk::paintPresetKeys() {
    for (int k = 1; k <= presetList.count(); ++k) {
        const kelm_string key = kelm_string("SOURCE_%1").arg(k);
        const int preset = presetList[k - 1].toInt();
        // A 0 in the list is a deliberate gap: with "1,0,2" the second key is blank and preset 2
        // stays on the third.
        if (preset < 1) {
            textPut("text", "", ownPanel, key);
            textPut("colour.background", "grey", ownPanel, key);
            continue;
        }
        textPut("text", configText(presetNode(preset), "Name"), ownPanel, key);
        // Preset keys take the colours of the distribution they feed, so keys for the same
        // distribution look alike.
        const int distribution = configNumber(presetNode(preset), "Distribution");
        putColours(*this, readColours(distributionNode(distribution)), ownPanel, key);
    }
}

// Gives each place the distribution named by the page's Dist1 to Dist5 entries. Every place is
// judged again, hidden ones included, so no value of the old page is left in distControlList.
void Vision_Chain_Desk::placeDistributions() {
    for (int k = 1; k <= placeCount; ++k) {
        const int distribution = pageList.getNamedParam(kelm_string("Dist%1").arg(k)).toInt();
        // A hidden place keeps its placeDistribution and placeReported. If a later page gives it
        // the same distribution again, its last report counts at once.
        if (distribution < 1) {
            controlHide(ownPanel, placeId(k));
            placeShown.replaceItem("0", k - 1);
            judgePlace(k);
            continue;
        }
        // A tile given another distribution loads it and reports again; until then what it
        // reported was said of the distribution before. A tile kept sends nothing new.
        if (placeDistribution[k - 1].toInt() != distribution) {
            placeDistribution.replaceItem(kelm_string(distribution), k - 1);
            // The old report is reset before the tile is told its new distribution, so the reset
            // cannot wipe out a report that answers the new one.
            placeReported.replaceItem("DISABLE", k - 1);
        }
        placeShown.replaceItem("1", k - 1);
        judgePlace(k);
        textPut("distribution", kelm_string(distribution), ownPanel, placeId(k));
        textPut("location", kelm_string(locationNumber), ownPanel, placeId(k));
        controlShow(ownPanel, placeId(k));
    }
}

void Vision_Chain_Desk::judgePlace(int place) {
    // Only a distribution of the page lets its tile's report enable the control keys.
    const bool shown = placeShown[place - 1] == "1";
    distControlList.replaceItem(shown ? placeReported[place - 1] : kelm_string("DISABLE"), place - 1);
}

// Tiles and keys share this entry point. For a tile the command names the event and the value
// carries its data, such as cancontrol with EXECUTE; for a key the value tells press from release.
void Vision_Chain_Desk::buttonCallback(buttonNotify* notify) {
    if (notify->panel() != ownPanel) {
        return;
    }
    const kelm_string id = notify->id();
    const kelm_string event = notify->command();
    const kelm_string value = notify->value();
    kelm_string prefix;
    kelm_string number;
    id.split('_', prefix, number);
    if (prefix == "DIST") {
        const int place = number.toInt();
        if (place >= 1 && place <= placeCount && value != "released") {
            distributionEvent(place, event, value);
        }
        return;
    }
    // Keys act on release only, so one press and release gives one action.
    if (value != "released") {
        return;
    }
    if (prefix == "PAGE") {
        const int page = number.toInt();
        if (page >= 1 && page <= pageCount) {
            pageReleased(page);
        }
    } else if (prefix == "MSOURCE") {
        monitorSourceReleased(id);
    } else if (prefix == "SOURCE") {
        presetReleased(number.toInt());
    } else if (id == "EXECUTE") {
        // The command keys are matched by their full id. SNATCH writes SNATCHBACK, so key id and
        // command text differ.
        writeCommand("EXECUTE");
    } else if (id == "SNATCH") {
        writeCommand("SNATCHBACK");
    } else if (id == "CANCEL") {
        writeCommand("CANCEL");
    }
}

void Vision_Chain_Desk::pageReleased(int page) {
    const kelm_string key = kelm_string("PAGE_%1").arg(page);
    // The old LED goes out before the new one is lit; in the other order, releasing the key of the
    // current page would leave its LED black.
    textPut("colour.led", "black", ownPanel, currentPageKey);
    textPut("colour.led", "green", ownPanel, key);
    currentPageKey = key;
    currentPageNode = locationEntry(key);
    showPage(currentPageNode);
    // The keys show what the new page's distributions allow, not what the old page's did.
    updateControlKeys();
}

// The source is not kept anywhere but found again from the key's own text, so the label must stay
// an exact router name. "SRC 15" on the key becomes source 15 at the monitor control.
void Vision_Chain_Desk::monitorSourceReleased(const kelm_string& key) {
    kelm_string name;
    textGet("text", ownPanel, key, name);
    textPut("source", kelm_string(routerIndex(combinerDevice, 0, name)), ownPanel, monitorControl);
}

void Vision_Chain_Desk::presetReleased(int key) {
    // Key numbers count from 1 and the list from 0. This also stops keys the current page does not
    // fill, which may still show an old preset.
    if (key < 1 || key > presetList.count()) {
        return;
    }
    presetNumber = presetList[key - 1].toInt();
    // A blank (grey) key names no preset: a request for it would land on distribution 0.
    if (presetNumber < 1) {
        debug("Vision_Chain_Desk >>>>>> SOURCE_%1 has no preset, nothing requested", kelm_string(key));
        return;
    }
    requestPreset();
}

// Builds the request from the preset, fills gaps from the location and the default DSK list, and
// writes it to the distribution's next slot. It only asks for a change: EXECUTE is a separate
// command.
void Vision_Chain_Desk::requestPreset() {
    const kelm_string node = presetNode(presetNumber);
    const kelm_string distribution = configText(node, "Distribution");
    const kelm_string network = configText(node, "Network");
    kelm_string source = configText(node, "Source");
    kelm_string dsk = configText(node, "DSK");
    // A preset without a source takes the location's own output: OutputWorld for distribution 5
    // and OutputUK for the others.
    if (source.isEmpty()) {
        source = locationEntry(distribution == "5" ? "OutputWorld" : "OutputUK");
    }
    // The default DSK is looked up by distribution, and only for a preset with a network; without
    // one the DSK stays as configured.
    if (dsk.isEmpty() && !network.isEmpty()) {
        dsk = defaultDskList.getNamedParam(distribution);
    }
    if (!hasSlots(distribution.toInt())) {
        debug("Vision_Chain_Desk >>>>>> Presets.%1 names distribution '%2', which has no slot: nothing requested",
              kelm_string(presetNumber), distribution);
        return;
    }
    const int slot = nextSlot(distribution.toInt());
    // The location name goes into the request. With source 33, network N2, location Studio C and
    // DSK7 the text is "33,N2,Studio C,DSK7"; without network and DSK it is just "33".
    const kelm_string request = presetRequest(source, network, locationName, dsk);
    infoWrite(switcherDevice, request, slot, false);
    debug("Vision_Chain_Desk >>>>>> Request=%1, Slot=%2", request, kelm_string(slot));
}

// All three commands go to the same slot, whichever page or preset is shown.
void Vision_Chain_Desk::writeCommand(const kelm_string& command) {
    infoWrite(switcherDevice, command, commandSlot, false);
}

void Vision_Chain_Desk::distributionEvent(int place, const kelm_string& event, const kelm_string& value) {
    // The report is stored even when the place is hidden; judgePlace decides whether it counts for
    // the keys.
    if (event == "cancontrol") {
        placeReported.replaceItem(value, place - 1);
        judgePlace(place);
        updateControlKeys();
    } else if (event == "monitordist") {
        routeMonitor(value.toInt());
    }
}

// One place reporting a value is enough to arm its key, so EXECUTE and SNATCH can be enabled
// together when two tiles report different values.
void Vision_Chain_Desk::updateControlKeys() {
    const bool execute = distControlList.find("EXECUTE") >= 0;
    const bool snatchback = distControlList.find("SNATCHBACK") >= 0;
    if (execute) {
        controlEnable(ownPanel, "EXECUTE");
        controlShow(ownPanel, "PRIMED");
    } else {
        controlDisable(ownPanel, "EXECUTE");
    }
    // SNATCH and the "Confirm" CANCEL stay armed until no place reports either value.
    if (snatchback) {
        controlEnable(ownPanel, "SNATCH");
        textPut("text", "Confirm", ownPanel, "CANCEL");
        textPut("colour.background", "green", ownPanel, "CANCEL");
    }
    if (!execute && !snatchback) {
        controlDisable(ownPanel, "EXECUTE");
        controlDisable(ownPanel, "SNATCH");
        textPut("text", "CANCEL", ownPanel, "CANCEL");
        textPut("colour.background", "grey", ownPanel, "CANCEL");
        controlHide(ownPanel, "PRIMED");
    }
}

void Vision_Chain_Desk::routeMonitor(int source) {
    // Without Monitor3 the route would go to destination 0, which is some other output.
    if (monitorDestination < 1) {
        debug("Vision_Chain_Desk >>>>>> no Monitor3 destination, source %1 not routed", kelm_string(source));
        return;
    }
    routerCrosspoint(combinerDevice, source, monitorDestination, "FULL", false);
}

// Info and router revertives both carry a plain index, so kind and device are checked together
// before the number is read as a slot or a destination.
void Vision_Chain_Desk::revertiveCallback(revertiveNotify* notify) {
    if (notify->kind() == kelmKindInfo && notify->device() == switcherDevice) {
        switcherChanged(notify->index(), notify->text());
    } else if (notify->kind() == kelmKindRouter && notify->device() == combinerDevice) {
        combinerChanged(notify->index(), notify->value());
    }
}

void Vision_Chain_Desk::switcherChanged(int slot, const kelm_string& text) {
    // The spare engine text is only shown. It plays no part in the orphan rule, so it returns
    // before the timer.
    if (slot == spareEngineSlot) {
        textPut("text", text, ownPanel, "GFX_SPARE");
        return;
    }
    if (slot >= nextSlot(1) && slot <= nextSlot(distributionCount)) {
        nextTexts.replaceItem(text, slot - nextSlot(1));
    } else if (slot >= engineControllerSlot(1) && slot <= engineControllerSlot(trackedEngineCount)) {
        engineControllers.replaceItem(text, slot - engineControllerSlot(1));
    } else {
        return;
    }
    // A burst of revertives is judged once, when it has settled.
    timerStart(orphanTimer, orphanDelayMs);
}

// Destinations that belong to no distribution are dropped here and do not start the timer.
void Vision_Chain_Desk::combinerChanged(int dest, int source) {
    const int position = distributionDestinations.find(kelm_string(dest));
    if (position < 0) {
        return;
    }
    routedSources.replaceItem(kelm_string(source), position);
    timerStart(orphanTimer, orphanDelayMs);
}

// An engine is an orphan when its controller is this location and its source is neither routed to
// a distribution nor found among the next slot texts.
void Vision_Chain_Desk::findOrphans() {
    // Both places are hidden first, so an orphan that has since been used disappears without a
    // step of its own.
    controlHide(ownPanel, "ORPHAN_1");
    controlHide(ownPanel, "ORPHAN_2");
    for (int e = 1; e <= trackedEngineCount; ++e) {
        const kelm_string controller = engineControllers[e - 1];
        if (controller != locationName) {
            continue;
        }
        // Going through an integer gives the source the same text form as the routed sources, so
        // "012" in the configuration would match 12.
        const kelm_string source(engineSources[e - 1].toInt());
        const int inDistribution = routedSources.find(source);
        const int inRequest = nextTexts.find(source);
        if (inDistribution != -1 || inRequest != -1) {
            debug("Vision_Chain_Desk >>>>>> GFX Engine=%1 is not an orphan", kelm_string(e));
            continue;
        }
        // Both searches have returned -1 by this point, which is why the message can use the
        // constant.
        debug("Vision_Chain_Desk >>>>>> GFX Engine=%1 Control Loc Revertive=%2, My Loc=%3 iIsInDist=%4 and "
              "iIsInRequest=%5 If both=-1 its an orphan",
              kelm_string(e), controller, locationName, kelm_string(-1), kelm_string(-1));
        controlShow(ownPanel, "ORPHAN_1");
        // Each orphan found is written to the same place, so with several the tile is left with
        // the highest engine number.
        textPut("engine", kelm_string(e), ownPanel, "ORPHAN_1");
        textPut("location", kelm_string(locationNumber), ownPanel, "ORPHAN_1");
        textPut("state", "ORPHAN", ownPanel, "ORPHAN_1");
    }
}

void Vision_Chain_Desk::timerCallback(int id) {
    // Stopping the timer makes it fire once; the next relevant revertive starts it again.
    timerStop(id);
    if (id == orphanTimer) {
        findOrphans();
    }
}

kelm_string Vision_Chain_Desk::parentCallback(parentNotify*) { return kelm_string(); }

KELM_CLIENT_SCRIPT(Vision_Chain_Desk)
