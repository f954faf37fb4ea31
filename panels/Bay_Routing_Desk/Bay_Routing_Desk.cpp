/*
 * Runs a routing page whose child controls do the picking, while this class holds the current
 * source and destination and passes them on. Start-up looks up the devices and the workstation
 * first, because the destination page and the home group derive from the workstation. From then on
 * buttonCallback drives the page: a main-panel notification goes through childEvent, and one with
 * the value released goes on to keyReleased. Every way of picking a source sets the source first
 * and ends in sourceSelected. Destination events update the queue display and the state from which
 * cleanFeedRequest builds its command.
 */
#include "Bay_Routing_Desk.h"

#include "kelm_config.h"
#include "kelm_export.h"
#include "kelm_package_formats.h"
#include "kelm_router_formats.h"

namespace {

const char* const mainPanel = "1";
const char* const highwayPanel = "2";

const char* const selectedSheet = "Q7_source_selected";
const char* const deselectedSheet = "Q7_source_deselected";
const char* const cfKey = "C/F REQUEST";
// Home-group entries of the group-name database sit at this offset plus the workstation.
const int homeGroupOffset = 10000;
// A group entry with this name counts as no home group.
const char* const noHomeGroup = "!!!";
// The workstation's destgroup setting counts destination pages from this number.
const int destPageBase = 1000;

}  // namespace

Bay_Routing_Desk::Bay_Routing_Desk(kelm_client_callback* host, const char* path)
    : kelm_script_helper(host, path),
      combinerDevice(0),
      remoteCombinerDevice(0),
      titleDevice(0),
      cfqControlDevice(0),
      workstation(0),
      groupNamesDatabase(8),
      sourceGroup(0),
      destPage(0),
      source(0),
      dest(0),
      cfqSlot(0),
      cfqSlot2(0),
      homeMode(false),
      assignMode(false),
      azListShown(false),
      remoteSourcesEnabled(false) {
    introspection.events({"notify=*"}).commands({"myParam=[value]"});
    panelShow(mainPanel, "Bay_Routing_Desk.kelm_ui", "");
    panelInit(highwayPanel, "Core_OS_Highway_MRM.kelm_ui", "");
    setSize(1280, 960);
    setSize(mainPanel);
    // Comes after the main panel is shown, since start-up already sends texts to its controls.
    startUp();
}

// Shorthand for parameters of main-panel controls. Commands without a value, such as clear, and
// those for the highway panel call textPut directly.
void Bay_Routing_Desk::put(const kelm_string& param, const kelm_string& value, const kelm_string& control) {
    textPut(param, value, mainPanel, control);
}

void Bay_Routing_Desk::startUp() {
    combinerDevice = lookupDevice("Q7_Rtr_Combiner");
    remoteCombinerDevice = lookupDevice("MR_Rtr_Combiner");
    controlHide(mainPanel, "MR_CFQ");

    titleDevice = lookupDevice("Q7_Rtr_ScePkgTitleID");
    // Registers the title slots from 1 to the size of database 1, so a title change can arrive for
    // a source that is not selected; revertiveCallback filters those out.
    infoRegister(titleDevice, 1, getDatabaseSize(titleDevice, 1), false);
    cfqControlDevice = lookupDevice("Q7_Rtr_CFQControlID");
    workstation = getWorkstation();

    showDestinationPage();

    kelm_string room;
    if (readOpsAreaSetting("Delec_Room", room)) {
        put("room", room, "COMMS");
    } else {
        controlHide(mainPanel, "COMMS");
    }

    kelm_string remoteSources;
    // Three outcomes: without the setting the key is hidden, with 1 it is shown and remote
    // handling is switched on, and with another value the key is left as the layout has it and
    // remote handling stays off.
    if (!readOpsAreaSetting("MRMSOURCES", remoteSources)) {
        controlHide(mainPanel, "MRMSOURCES");
    } else if (remoteSources == "1") {
        controlShow(mainPanel, "MRMSOURCES");
        remoteSourcesEnabled = true;
    }

    showHomeGroup();
    // Sent after showHomeGroup has set the page, so that the release of button 1 applies to that
    // page.
    put("button.1", "released", "Sce_Groups");
    controlHide(mainPanel, "SCE_AZ_LIST");

    kelm_string name;
    routerName(combinerDevice, 0, parkSource, name);
    put("text", name, "PARK");
    routerName(combinerDevice, 0, toneSource, name);
    put("text", name, "TONE");

    put("colour.led", "grey", "ASSIGN_1");
    put("colour.led", "grey", "ASSIGN_2");
}

void Bay_Routing_Desk::showDestinationPage() {
    kelm_config destGroup(kelm_string("workstation_settings.%1.%2").arg(workstation).arg("destgroup"));
    if (!destGroup.isValid()) {
        controlHide(mainPanel, "DEST_GRID");
        return;
    }
    // A setting of 1003 gives page 3. When there is no result, the grid is hidden and neither it
    // nor COMMS is given a page.
    const std::optional<int> page = boundedDifference(destGroup.attr("value").toInt(), destPageBase);
    if (!page) {
        debug("Bay_Routing_Desk:: destgroup '%1' is no destination page", destGroup.attr("value"));
        controlHide(mainPanel, "DEST_GRID");
        return;
    }
    destPage = *page;
    put("pageindex", kelm_string(destPage), "DEST_GRID");
    put("destgroup", kelm_string(destPage), "COMMS");
}

void Bay_Routing_Desk::showHomeGroup() {
    // A workstation number too large for its group entry has no home group.
    const std::optional<int> homeGroupEntry = boundedSum(workstation, homeGroupOffset);
    // Workstation 12, for example, reads entry 10012.
    if (homeGroupEntry) {
        routerName(combinerDevice, groupNamesDatabase, *homeGroupEntry, homeGroupName);
    } else {
        debug("Bay_Routing_Desk:: workstation %1 has no home group entry", kelm_string(workstation));
    }
    // The missing entry needs its own test: the name is then still empty, which differs from the
    // marker and would pass for a real home group.
    if (!homeGroupEntry || homeGroupName == noHomeGroup) {
        put("page", "1", "Sce_Groups");
        put("pageoffset", kelm_string(homeGroupOffset), "Sce_Groups");
        controlHide(mainPanel, "HOMEGROUP");
        return;
    }
    put("page", kelm_string(workstation), "Sce_Groups");
    put("pageoffset", kelm_string(homeGroupOffset), "Sce_Groups");
    controlShow(mainPanel, "HOMEGROUP");
    // Matches the page just sent, so the first press of HOMEGROUP switches to all source groups.
    homeMode = true;
}

kelm_string Bay_Routing_Desk::parentCallback(parentNotify*) { return kelm_string(); }

void Bay_Routing_Desk::timerCallback(int id) { timerStop(id); }

void Bay_Routing_Desk::revertiveCallback(revertiveNotify* notify) {
    // Titles are registered for the whole range, so one is shown only if it belongs to the source
    // selected now. This also drops a late answer for a source that has since been replaced.
    if (notify->device() != titleDevice || notify->index() != source) {
        return;
    }
    put("text", PackageTitleRecord(notify->text()).title(), "SCE_TITLE");
}

void Bay_Routing_Desk::buttonCallback(buttonNotify* notify) {
    const kelm_string panel = notify->panel();
    const kelm_string name = notify->command();
    // Handled apart from the main panel, so a control with the same id on the highway panel cannot
    // act as one of the main keys.
    if (panel == highwayPanel) {
        if (name == "close") {
            panelRemove(highwayPanel);
        }
        return;
    }
    if (panel != mainPanel) {
        return;
    }
    const kelm_string id = notify->id();
    const kelm_string value = notify->value();
    childEvent(id, name, value);
    // The command name is not looked at here, only the value, so the key handlers depend on the id
    // alone.
    if (value == "released") {
        keyReleased(id);
    }
}

bool Bay_Routing_Desk::childEvent(const kelm_string& id, const kelm_string& name, const kelm_string& value) {
    if (id == "Sce_Groups" && name == "index") {
        sourceGroup = value.toInt();
        put("page", kelm_string(sourceGroup), "Sce_Grid");
        put("text", "", "101");
        put("text", "", "103");
        return true;
    }
    if (id == "Sce_Grid" && name == "index") {
        source = value.toInt();
        // Empty until PARK, TONE or a memory key has been used. A pick from the grid takes the
        // highlight off that key.
        if (!highlightedKey.isEmpty()) {
            put("statesheet", deselectedSheet, highlightedKey);
        }
        sourceSelected();
        return true;
    }
    if (id == "SCE_AZ_LIST" && name == "command" && value == "close") {
        controlHide(mainPanel, "SCE_AZ_LIST");
        return true;
    }
    if (id == "SCE_AZ_LIST" && name == "index") {
        source = value.toInt();
        sourceSelected();
        return true;
    }
    if (id == "DEST_GRID") {
        return destinationEvent(name, value);
    }
    return false;
}

bool Bay_Routing_Desk::destinationEvent(const kelm_string& name, const kelm_string& value) {
    if (name == "index") {
        destinationChosen(value.toInt());
    } else if (name == "onair") {
        // Only 1 counts as on air and locks the take; 0 or text that is no number unlocks it.
        const bool onAir = value.toInt() == 1;
        put("hardlock", onAir ? "true" : "false", "TAKE");
        put("VESKState", onAir ? "Active" : "Past", "TAKE");
    } else if (name == "CFQslot") {
        cfqSlotText = value;
        cfqSlot = value.toInt();
        // Slot 0 means the destination has no queue to join, so the display is reset, and
        // cleanFeedRequest refuses to send while it stays 0.
        if (cfqSlot == 0) {
            put("colour.background", "grey", cfKey);
            textPut("clear", mainPanel, "LB_CFQ");
        }
    } else if (name == "CFQslot2") {
        cfqSlot2 = value.toInt();
    } else if (name == "CFStatus") {
        // Kept as well as shown, because cleanFeedRequest decides between adding and removing by
        // this text.
        cfStatus = value;
        if (value == "Top") {
            put("colour.background", "green", cfKey);
        } else if (value == "InQ") {
            put("colour.background", "yellow", cfKey);
        } else if (value == "NotInQ") {
            put("colour.background", "grey", cfKey);
        }
    } else if (name == "Queue") {
        queueText = value;
        showQueue(value);
    } else if (name == "RemoteQueue") {
        debug("Bay_Routing_Desk:: RemoteQueue for iDest=%1, Q=%2", kelm_string(dest), value);
        showRemoteQueue(value);
    } else if (name == "CFallowed") {
        if (value == "0") {
            controlDisable(mainPanel, cfKey);
        } else {
            controlEnable(mainPanel, cfKey);
        }
    } else {
        return false;
    }
    return true;
}

void Bay_Routing_Desk::destinationChosen(int index) {
    dest = index;
    put("dest", kelm_string(dest), "TAKE");
    put("text", kelm_string(dest), "111");
    put("colour.background", "grey", cfKey);
    textPut("clear", mainPanel, "LB_CFQ");
    // With no status a press of the C/F key sends nothing, so the old destination's state cannot
    // decide a request for the new one before its own status arrives.
    cfStatus = kelm_string();
    queueText = kelm_string();
    if (remoteSourcesEnabled) {
        controlHide(mainPanel, "MR_CFQ");
        textPut("dest", kelm_string(dest), highwayPanel, "MRM_HWY");
    }
}

void Bay_Routing_Desk::showQueue(const kelm_string& queue) {
    textPut("clear", mainPanel, "LB_CFQ");
    // An empty queue (no text, or a top of 0) lists nobody rather than a nameless entry.
    if (CFQueueState(queue).top() == 0) {
        return;
    }
    // The queue is a comma-separated list of indexes. With 12,7 the list box gets the database 1
    // names of 12 and then 7, in queue order.
    for (const kelm_string& item : kelm_stringlist(queue, ',')) {
        kelm_string name;
        routerName(combinerDevice, 1, item.toInt(), name);
        put("add", name, "LB_CFQ");
    }
}

void Bay_Routing_Desk::showRemoteQueue(const kelm_string& queue) {
    // Only the head of the remote queue is shown, and its name comes from the remote combiner,
    // whose numbering is separate from the local one.
    const int top = CFQueueState(queue).top();
    if (top == 0) {
        controlHide(mainPanel, "MR_CFQ");
        return;
    }
    controlShow(mainPanel, "MR_CFQ");
    kelm_string name;
    routerName(remoteCombinerDevice, 1, top, name);
    put("text", kelm_string(" %1 [MRM]").arg(name), "MR_CFQ");
}

void Bay_Routing_Desk::keyReleased(const kelm_string& id) {
    if (id == "HOMEGROUP") {
        toggleHomeGroup();
    } else if (id == "MRMSOURCES") {
        panelShow(highwayPanel, "Core_OS_Highway_MRM", "");
    } else if (id == "KYBD_SELECT") {
        azListShown = !azListShown;
        if (azListShown) {
            controlShow(mainPanel, "SCE_AZ_LIST");
        } else {
            controlHide(mainPanel, "SCE_AZ_LIST");
        }
    } else if (id == "PARK") {
        // Set before keySelection, which passes on whatever source holds at that moment.
        source = parkSource;
        keySelection(id);
    } else if (id == "TONE") {
        source = toneSource;
        keySelection(id);
    } else if (id == "ASSIGN_ENABLE") {
        toggleAssign();
    } else if (id == "ASSIGN_1" || id == "ASSIGN_2") {
        memoryKey(id);
    } else if (id == cfKey) {
        cleanFeedRequest();
    }
}

void Bay_Routing_Desk::toggleHomeGroup() {
    homeMode = !homeMode;
    if (homeMode) {
        put("page", kelm_string(workstation), "Sce_Groups");
        put("pageoffset", kelm_string(homeGroupOffset), "Sce_Groups");
        put("text", "Home|Groups", "HOMEGROUP");
    } else {
        put("page", "1", "Sce_Groups");
        put("pageoffset", kelm_string(homeGroupOffset), "Sce_Groups");
        put("text", "All Source|Groups", "HOMEGROUP");
    }
    // Repeats the release of button 1 now that the page has changed. An index the selector reports
    // in answer goes through childEvent, which moves Sce_Grid to that group.
    put("button.1", "released", "Sce_Groups");
    put("text", "", "SCE_TITLE");
}

void Bay_Routing_Desk::toggleAssign() {
    assignMode = !assignMode;
    if (assignMode) {
        put("colour.background", "#ff6666", "ASSIGN_ENABLE");
        return;
    }
    put("colour.background", "grey", "ASSIGN_ENABLE");
    put("colour.led", "grey", armedAssignKey);
    armedAssignKey = kelm_string();
}

// A memory key has two uses. In assign mode a press arms it, turning its light red and that of the
// key armed before grey, and the next source picked leaves its name on it. Otherwise a press
// recalls the stored source.
void Bay_Routing_Desk::memoryKey(const kelm_string& key) {
    if (assignMode) {
        put("colour.led", "grey", armedAssignKey);
        armedAssignKey = key;
        put("colour.led", "red", key);
        return;
    }
    kelm_string name;
    // The caption is the memory: a key reading CAM 5 is turned back into an index by looking that
    // name up in database 0.
    textGet("text", mainPanel, key, name);
    source = routerIndex(combinerDevice, 0, name);
    keySelection(key);
}

void Bay_Routing_Desk::keySelection(const kelm_string& key) {
    // The old key is cleared before the new one is lit. When the same key is pressed twice, the
    // reverse order would leave it looking deselected.
    put("statesheet", deselectedSheet, highlightedKey);
    put("statesheet", selectedSheet, key);
    highlightedKey = key;
    sourceSelected();
}

void Bay_Routing_Desk::sourceSelected() {
    routerName(combinerDevice, 0, source, sourceName);
    const kelm_string index(source);
    put("text", index, "101");
    put("source", index, "TAKE");
    // Sent even when the pick came from a key or the list, so the grid follows the selection.
    put("index", index, "Sce_Grid");
    put("source", index, "COMMS");
    put("source", index, "CONSOLE_WATCH");
    // A memory key whose name the router does not know gives source 0, which has no title slot.
    if (source >= 1) {
        // Polls the single slot of this source. The answer comes through revertiveCallback, which
        // compares it with source, so source must already be set here.
        infoPoll(titleDevice, source, source);
    }
    if (assignMode) {
        // The armed key keeps the source's name as its memory.
        put("text", sourceName, armedAssignKey);
    }
}

void Bay_Routing_Desk::cleanFeedRequest() {
    // Destination 0 is no destination: a request for it would queue nothing real.
    if (dest <= 0 || cfqSlot == 0) {
        return;
    }
    kelm_string request;
    // One key serves both ways: a destination at the top or in the queue is taken out, one that is
    // not queued is added. Another status, including the empty one after a new destination, sends
    // nothing.
    if (cfStatus == "Top" || cfStatus == "InQ") {
        request = CFQueueCommand::remove(cfqSlot, cfqSlot2, dest);
    } else if (cfStatus == "NotInQ") {
        request = CFQueueCommand::add(cfqSlot, cfqSlot2, dest);
    } else {
        return;
    }
    // Neither the status nor the key colour is changed here; both wait for the grid to report a
    // new CFStatus.
    infoWrite(cfqControlDevice, request, CFQueueCommand::controlSlot, false);
    debug("Bay_Routing_Desk:: C/F Req >>>>>>Device=%1 , string=%2", kelm_string(cfqControlDevice), request);
}

KELM_CLIENT_SCRIPT(Bay_Routing_Desk)
