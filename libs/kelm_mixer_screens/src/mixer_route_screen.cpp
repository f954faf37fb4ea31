#include "mixer_route_screen.h"

#include "desk_output_page.h"

namespace {

const char* const ownPanel = "1";
const char* const stripPrefix = "Dest";
const char* const pickers[] = {"Sce_Groups", "Sce_Grid", "Dest_Groups", "Dest_Grid"};

kelm_string stripId(int n) { return kelm_string("Dest_%1").arg(n); }

// The strip number of a "Dest_<n>" id; -1 for other Dest_ controls (Dest_Grid, Dest_Groups),
// which must not take over the strip selection.
int stripNumber(const kelm_string& suffix) {
    if (suffix.isEmpty()) {
        return -1;
    }
    for (int i = 0; i < suffix.length(); ++i) {
        if (suffix[i] < '0' || suffix[i] > '9') {
            return -1;
        }
    }
    return suffix.toInt();
}

}  // namespace

MixerRouteScreen::MixerRouteScreen(kelm_client_callback* host, const char* path, const MixerScreenVariant& variant)
    : kelm_script_helper(host, path),
      variant(variant),
      device(0),
      pageDatabase(8),
      sourceGroup(0),
      destGroup(variant.destGroupsSelectable ? 0 : 1),
      source(0),
      dest(0),
      selectedStrip(-1),
      destTally(0) {
    introspection.events({"notify=*"}).commands({"myParam=[value]"});
    panelShow(ownPanel, variant.layout);
    setSize(1280, 960);
    setSize(ownPanel);
    startUp();
}

void MixerRouteScreen::startUp() {
    instance = getOpsAreaSetting("Studer");
    device = 0;
    lookupInstance(instance, &device, nullptr);

    textPut("instance", instance, ownPanel, "TAKE");
    textPut("mode", "infodriver", ownPanel, "TAKE");
    for (const char* picker : pickers) {
        textPut("instance", instance, ownPanel, picker);
        textPut("instance.map", instance, ownPanel, picker);
    }
    textPut("instance", instance, ownPanel, "GAIN");

    if (variant.destGroupsSelectable) {
        // The selectors answer with index events, which fill the source grid and the strips.
        textPut("button.1", "released", ownPanel, "Sce_Groups");
        textPut("button.1", "released", ownPanel, "Dest_Groups");
    } else {
        showDestPage(destGroup);
    }
}

void MixerRouteScreen::buttonCallback(buttonNotify* notify) {
    if (notify->panel() != ownPanel) {
        return;
    }
    const kelm_string id = notify->id();
    const kelm_string command = notify->command();
    const kelm_string value = notify->value();
    handlePickerEvent(id, command, value);
    handleStripEvent(id, command, value);
}

void MixerRouteScreen::handlePickerEvent(const kelm_string& id, const kelm_string& command, const kelm_string& value) {
    if (id == "Sce_Groups" && command == "index") {
        sourceGroup = value.toInt();
        textPut("page", kelm_string(sourceGroup), ownPanel, "Sce_Grid");
        textPut("text", "", ownPanel, "101");
    } else if (id == "Sce_Grid" && command == "index") {
        chooseSource(value.toInt());
        textPut("statesheet", "source_deselected", ownPanel, "Park");
    } else if (id == "Park") {
        chooseSource(0);
        textPut("index", "0", ownPanel, "Sce_Grid");
        textPut("statesheet", "source_selected", ownPanel, "Park");
    } else if (id == "Dest_Groups" && command == "index" && variant.destGroupsSelectable) {
        destGroup = value.toInt();
        showDestPage(destGroup);
        if (selectedStrip != -1) {
            textPut("selected", "-1", ownPanel, stripId(selectedStrip));
        }
        textPut("text", "", ownPanel, "111");
        textPut("ember", "0", ownPanel, "GAIN");
        // The take keeps its output (its label still names it) and the undo of its last take:
        // turning the page is no choice of another output.
    }
}

void MixerRouteScreen::chooseSource(int newSource) {
    source = newSource;
    textPut("text", kelm_string(source), ownPanel, "101");
    textPut("source", kelm_string(source), ownPanel, "TAKE");
}

void MixerRouteScreen::handleStripEvent(const kelm_string& id, const kelm_string& command, const kelm_string& value) {
    kelm_string prefix;
    kelm_string suffix;
    id.split('_', prefix, suffix);
    if (prefix != stripPrefix || id.find('_') < 0) {
        return;
    }
    if (command == "dest") {
        chooseDest(id, value.toInt());
    } else if (command == "destTally") {
        passTally(id, value.toInt());
    } else if (command == "gain") {
        kelm_string type;
        kelm_string ember;
        value.split(',', type, ember);
        textPut("type", type, ownPanel, "GAIN");
        textPut("ember", ember, ownPanel, "GAIN");
        debug("Bay_MixerXpt_Desk  type=%1, ember=%2", type, ember);
    }
}

void MixerRouteScreen::chooseDest(const kelm_string& sender, int newDest) {
    dest = newDest;
    const kelm_string destText(dest);
    textPut("text", destText, ownPanel, "111");
    // The previously pressed strip compares the new destination with its own and deselects.
    if (selectedStrip != -1) {
        textPut("selected", destText, ownPanel, stripId(selectedStrip));
    }
    kelm_string prefix;
    kelm_string suffix;
    sender.split('_', prefix, suffix);
    const int number = stripNumber(suffix);
    if (number != -1) {
        selectedStrip = number;
    }
    textPut("selected", destText, ownPanel, sender);
    textPut("dest", destText, ownPanel, "TAKE");
    destChooser = sender;
}

void MixerRouteScreen::passTally(const kelm_string& sender, int tally) {
    // The take's undo puts back what its own output had: a strip that still counts itself
    // selected while it shows another output (or a picker that chose an output before) must not
    // hand over that output's source.
    kelm_string prefix;
    kelm_string suffix;
    sender.split('_', prefix, suffix);
    const int number = stripNumber(suffix);
    const bool forTakesOutput = number >= 1 && number <= deskStripsPerPage
                                    ? dest > 0 && stripOutputs[number - 1] == dest
                                    : sender == destChooser;
    if (!forTakesOutput) {
        debug("Bay_MixerXpt_Desk  tally %1 of %2 ignored: the take holds output %3", kelm_string(tally), sender,
              kelm_string(dest));
        return;
    }
    destTally = tally;
    textPut("destTally", kelm_string(destTally), ownPanel, "TAKE");
}

void MixerRouteScreen::showDestPage(int group) {
    kelm_string outputs;
    kelm_string banks;
    kelm_string embers;
    // The group comes from the group selector; one whose entries an int cannot hold is an empty
    // page, not another page's entries.
    const std::optional<int> outputsEntry = boundedSum(variant.outputsEntry, group);
    const std::optional<int> banksEntry = boundedSum(variant.banksEntry, group);
    const std::optional<int> embersEntry = boundedSum(variant.embersEntry, group);
    if (outputsEntry && banksEntry && embersEntry) {
        routerName(device, pageDatabase, *outputsEntry, outputs);
        routerName(device, pageDatabase, *banksEntry, banks);
        routerName(device, pageDatabase, *embersEntry, embers);
    } else {
        debug("Bay_MixerXpt_Desk  destination group %1 has no page entries", kelm_string(group));
    }
    const DeskOutputPage page = parseDeskOutputPage(outputs, banks, embers);

    for (int n = 1; n <= deskStripsPerPage; ++n) {
        const DeskOutputStrip& strip = page[n - 1];
        const kelm_string id = stripId(n);
        stripOutputs[n - 1] = strip.dest < 1 ? 0 : strip.dest;
        if (strip.dest < 1) {
            textPut("dest", "0", ownPanel, id);
            controlHide(ownPanel, id);
            continue;
        }
        controlShow(ownPanel, id);
        textPut("dest", kelm_string(strip.dest), ownPanel, id);
        textPut("instance", instance, ownPanel, id);
        textPut("type", kelm_string(strip.type), ownPanel, id);
        textPut("ember", kelm_string(strip.ember), ownPanel, id);
        debug("Bay_MixerXpt_Desk   instance=%1, dest=%2, type=%3, ember=%4", instance, kelm_string(strip.dest),
              kelm_string(strip.type), kelm_string(strip.ember));
    }
}

void MixerRouteScreen::revertiveCallback(revertiveNotify*) {}

kelm_string MixerRouteScreen::parentCallback(parentNotify* notify) {
    const kelm_string command = notify->command();
    if (command == "instance") {
        // Only strips shown from now on get the new text; the device stays the start-up one.
        const kelm_string value = notify->value();
        if (value != instance) {
            instance = value;
        }
    }
    return kelm_string();
}

void MixerRouteScreen::timerCallback(int id) { timerStop(id); }
