/*
 * Shows an audio desk's input strips and its two cue sources, and changes them by writing text to
 * info slots. The constructor prepares the panels, then startUp reads the strip lists and starts
 * watching the cue slots. Operator events enter at buttonCallback, are split by panel and end in
 * sendDeskCommand or in a write to a cue slot. Status lights and cue tallies are not redrawn by
 * the click itself: they change when revertiveCallback receives the slot's text.
 * selectedStatusSlot and cueSlot link the two paths, so each is set before the poll whose answer
 * is matched against it.
 */
#include "Bay_MixerHealth_Desk.h"

#include "kelm_export.h"

namespace {

const char* const mainPanel = "1";
const char* const inputPopup = "2";
const char* const cuePopup = "3";
const char* const mainLayout = "Bay_MixerHealth_Desk.kelm_ui";
const char* const inputLayout = "Studio_Studer_CFTB_Select.kelm_ui";
const char* const cueLayout = "Studio_Studer_CueSce_Select.kelm_ui";

const int inputCount = 48;
// Commands are written here, and the same number is the base of the status slots: handleInputPopup
// subtracts it to get the input number, so status slot 1012 means input 12.
const int commandSlot = 1000;
const int cue1Slot = 1261;
const int cue2Slot = 1262;
// Takes the place of the input number in a command: "999,3,1" turns clean feed on for all inputs.
const char* const allInputs = "999";

// Status fields of an input's status slot.
const int cue1Field = 0;
const int cue2Field = 1;
const int cleanFeedField = 2;
const int silenceField = 3;
const int inhibitField = 4;
const int cueLockField = 5;

const char* const deselectedSheet = "StudioStuder_Cue_Deselected";

// whenSet is kept per button because the fields differ in sense: silence and inhibit light their
// button on "0", the other four on "1".
struct StatusButton {
    const char* control;
    int field;
    const char* whenSet;  // the field's text that lights the button
    const char* selectedSheet;
};
// In the order the pop-up's buttons are refreshed.
const StatusButton statusButtons[] = {
    {"Cue_Lock", cueLockField, "1", "StudioStuder_CueLock_Selected"},
    {"CFTB_Inhibit", inhibitField, "0", "StudioStuder_Inhibit_Selected"},
    {"Silence", silenceField, "0", "StudioStuder_Silence_Selected"},
    {"CF", cleanFeedField, "1", "StudioStuder_CF_Selected"},
    {"Cue_2", cue2Field, "1", "StudioStuder_Cue2_Selected"},
    {"Cue_1", cue1Field, "1", "StudioStuder_Cue1_Selected"},
};

// The code is the middle number of the command. A row with a toggledField sends 1 minus that field
// of the selected input's status; the other rows send 1 even when the state is already on.
struct DeskFunction {
    const char* control;
    int code;
    int toggledField;  // -1: always state 1
};
const DeskFunction inputFunctions[] = {
    {"Cue_1", 1, -1}, {"Cue_2", 2, -1}, {"CF", 3, -1},
    {"Silence", 4, silenceField}, {"CFTB_Inhibit", 5, inhibitField}, {"Cue_Lock", 6, cueLockField},
};
// The codes match those of inputFunctions. No row toggles, since a toggle needs the status of one
// selected input.
const DeskFunction allInputFunctions[] = {{"All_Cue1", 1, -1}, {"All_Cue2", 2, -1}, {"All_CF", 3, -1}};

bool hasAlias(const kelm_string& alias) { return !alias.isEmpty() && alias != "!!!" && alias != "-1"; }

// A key sends a press and a release; acting on both would send every desk command twice (and a
// toggle would flip back), so only the press is passed over.
bool isPress(const kelm_string& value) { return value == "pressed"; }

}  // namespace

Bay_MixerHealth_Desk::Bay_MixerHealth_Desk(kelm_client_callback* host, const char* path)
    : kelm_script_helper(host, path),
      device(0),
      namesDatabase(8),
      selectedStatusSlot(0),
      cueSlot(0),
      cueSourceIndex(0),
      cueSourcePicked(false) {
    introspection.events({"notify=*"}).commands({"myParam=[value]"});
    panelShow(mainPanel, mainLayout);
    panelInit(inputPopup, inputLayout);
    panelInit(cuePopup, cueLayout);
    setSize(1280, 960);
    setSize(mainPanel);
    // Runs after both panelInit calls because it sends the instance to CUE_LIST on the cue pop-up.
    startUp();
}

void Bay_MixerHealth_Desk::startUp() {
    instance = getOpsAreaSetting("Studer");
    // Without a Studer setting this 0 stays, and reads, registrations and commands all go to
    // device 0.
    device = 0;
    lookupInstance(instance, &device, nullptr);
    textPut("instance", instance, cuePopup, "CUE_LIST");

    kelm_string dests;
    kelm_string statusSlots;
    kelm_string aliases;
    // Each of the three names is a comma-separated list matched by position: entry i - 1 belongs
    // to strip Input_i.
    routerName(device, namesDatabase, 1001, dests);
    routerName(device, namesDatabase, 1002, statusSlots);
    routerName(device, namesDatabase, 1003, aliases);
    const kelm_stringlist destList(dests, ',');
    const kelm_stringlist slotList(statusSlots, ',');
    const kelm_stringlist aliasList(aliases, ',');

    for (int i = 1; i <= inputCount; ++i) {
        const kelm_string strip = kelm_string("Input_%1").arg(i);
        // A strip needs a status slot of at least 1. A 0 in the list, or a list that ends before
        // this strip, hides it: with twelve entries, Input_13 to Input_48 disappear.
        const int slot = slotList[i - 1].toInt();
        if (slot < 1) {
            controlHide(mainPanel, strip);
            continue;
        }
        const kelm_string& dest = destList[i - 1];
        const kelm_string& alias = aliasList[i - 1];
        controlShow(mainPanel, strip);
        textPut("instance", instance, mainPanel, strip);
        textPut("cuecftb", kelm_string(slot), mainPanel, strip);
        textPut("dest", dest, mainPanel, strip);
        if (hasAlias(alias)) {
            textPut("alias", alias, mainPanel, strip);
        }
        debug("Bay_MixerHealth_Desk >>>>>> instance=%1, CFTB=%2, dest=%3, alias=%4", instance, kelm_string(slot), dest,
              alias);
    }

    infoRegister(device, cue1Slot, cue2Slot);
    // The poll fetches the texts the cue slots hold now, so both tallies are filled without
    // waiting for a change.
    infoPoll(device, cue1Slot, cue2Slot);
}

void Bay_MixerHealth_Desk::buttonCallback(buttonNotify* notify) {
    const kelm_string panel = notify->panel();
    const kelm_string id = notify->id();
    const kelm_string command = notify->command();
    const kelm_string value = notify->value();
    if (panel == mainPanel) {
        handleMainPanel(id, command, value);
    } else if (panel == inputPopup) {
        if (!isPress(value)) {
            handleInputPopup(id);
        }
    } else if (panel == cuePopup) {
        handleCuePopup(id, command, value);
    }
}

void Bay_MixerHealth_Desk::handleMainPanel(const kelm_string& id, const kelm_string& command,
                                           const kelm_string& value) {
    // Strip events carry data, not key presses, so they are handled before the press filter:
    // cuecftb brings the status slot and opens the pop-up, name fills its Channel text.
    if (id.startsWith("Input_")) {
        if (command == "cuecftb") {
            selectInput(value.toInt());
        } else if (command == "name") {
            textPut("text", value, inputPopup, "Channel");
        }
        return;
    }
    if (isPress(value)) {
        return;
    }
    for (const DeskFunction& function : allInputFunctions) {
        if (id == function.control) {
            sendDeskCommand(allInputs, function.code, 1);
            return;
        }
    }
    if (id == "Cue1_Change") {
        openCueSource(cue1Slot, "Cue1 Source Now");
    } else if (id == "Cue2_Change") {
        openCueSource(cue2Slot, "Cue2 Source Now");
    }
}

void Bay_MixerHealth_Desk::handleInputPopup(const kelm_string& id) {
    if (id == "Exit") {
        panelRemove(inputPopup);
        return;
    }
    for (const DeskFunction& function : inputFunctions) {
        if (id == function.control) {
            // The status slot and its fields come from the strip and the desk: an input or a
            // state that an int cannot hold is no command.
            const std::optional<int> input = boundedDifference(selectedStatusSlot, commandSlot);
            // Field 1 gives state 0 and field 0 gives state 1. Until the input's own status has
            // arrived the field reads as 0, so a toggle sends 1.
            const std::optional<int> state =
                function.toggledField < 0 ? 1 : boundedDifference(1, statusField(function.toggledField));
            if (!input || !state) {
                debug("Bay_MixerHealth_Desk >>>>>> status slot %1 or its state is out of range: no command",
                      kelm_string(selectedStatusSlot));
                return;
            }
            sendDeskCommand(kelm_string(*input), function.code, *state);
            return;
        }
    }
}

void Bay_MixerHealth_Desk::handleCuePopup(const kelm_string& id, const kelm_string& command, const kelm_string& value) {
    if (id == "CUE_LIST") {
        if (command == "index") {
            // The pick is only remembered here; Take_Cue writes it. It survives Exit and is
            // dropped when the pop-up is opened for the other cue.
            cueSourceIndex = value.toInt();
            cueSourcePicked = true;
            showTakeCue();
        }
        return;
    }
    if (isPress(value)) {
        return;
    }
    if (id == "Exit") {
        panelRemove(cuePopup);
    } else if (id == "Take_Cue") {
        if (!cueSourcePicked) {
            debug("Bay_MixerHealth_Desk >>>>>> Take_Cue refused: waits for a source picked for cue %1, nothing written",
                  kelm_string(cueSlot == cue2Slot ? 2 : 1));
            return;
        }
        kelm_string source;
        routerName(device, 2, cueSourceIndex, source);
        // The cue slot is read back and looked up by name: a name that a revertive cannot bring
        // back whole would leave the cue naming nothing.
        if (source.length() > revertiveTextLimit) {
            debug("Bay_MixerHealth_Desk >>>>>> cue source %1 not taken: its name is longer than %2 characters",
                  kelm_string(cueSourceIndex), kelm_string(revertiveTextLimit));
            return;
        }
        // The pop-up stays open, and the tallies follow once the slot's new text comes back
        // through revertiveCallback.
        infoWrite(device, source, cueSlot, false);
    }
}

void Bay_MixerHealth_Desk::selectInput(int statusSlot) {
    selectedStatusSlot = statusSlot;
    // The previous input's fields must not drive this input's toggles before its own status arrives.
    selectedStatus = kelm_stringlist();
    // The last argument adds this slot to the registration, beside the cue slots from startUp.
    // Texts of inputs selected earlier may still arrive; revertiveCallback drops them by comparing
    // with selectedStatusSlot.
    infoRegister(device, statusSlot, statusSlot, true);
    infoPoll(device, statusSlot, statusSlot);
    panelShow(inputPopup, inputLayout);
}

int Bay_MixerHealth_Desk::statusField(int item) const { return selectedStatus[item].toInt(); }

void Bay_MixerHealth_Desk::sendDeskCommand(const kelm_string& input, int function, int state) {
    const kelm_string text = kelm_string("%1,%2,%3").arg(input).arg(function).arg(state);
    infoWrite(device, text, commandSlot, false);
    // The all-input keys of the main panel come through here too, so they also close a pop-up that
    // is open for one input.
    panelRemove(inputPopup);
}

void Bay_MixerHealth_Desk::openCueSource(int slot, const char* label) {
    // A source picked for the other cue is not this cue's choice.
    if (slot != cueSlot) {
        cueSourcePicked = false;
    }
    // Must be set before the poll: showCueSource fills Tally_Cue_Now only for the slot held here.
    cueSlot = slot;
    textPut("text", label, cuePopup, "Lbl_Cue_Now");
    infoPoll(device, slot, slot);
    panelShow(cuePopup, cueLayout);
    showTakeCue();
}

// The list may still highlight a source picked for the other cue: Take_Cue is lit only while
// it has a pick of this cue to write, so a lit key always acts.
void Bay_MixerHealth_Desk::showTakeCue() {
    if (cueSourcePicked) {
        controlEnable(cuePopup, "Take_Cue");
    } else {
        controlDisable(cuePopup, "Take_Cue");
    }
}

void Bay_MixerHealth_Desk::revertiveCallback(revertiveNotify* notify) {
    // Slot numbers are compared below without their device, so texts from another device must be
    // dropped first.
    if (notify->device() != device) {
        return;
    }
    const int index = notify->index();
    if (selectedStatusSlot > 0 && index == selectedStatusSlot) {
        showInputStatus(notify->text());
    } else if (index == cue1Slot || index == cue2Slot) {
        showCueSource(index, notify->text());
    }
}

// Keeps the fields for the next toggle and redraws all six buttons. "0,1,0,1,0,1" lights Cue_2,
// CFTB_Inhibit (its field is "0") and Cue_Lock, and leaves Cue_1, CF and Silence deselected.
void Bay_MixerHealth_Desk::showInputStatus(const kelm_string& text) {
    selectedStatus.fromString(text, ',');
    for (const StatusButton& button : statusButtons) {
        const bool set = selectedStatus[button.field] == button.whenSet;
        textPut("statesheet", set ? button.selectedSheet : deselectedSheet, inputPopup, button.control);
    }
}

// The slot holds a name from database 2. Its index there selects the name to display from database
// 0: "MIC 1" at index 1 is shown as "Microphone 1" if that is entry 1 of database 0.
void Bay_MixerHealth_Desk::showCueSource(int slot, const kelm_string& text) {
    const int index = routerIndex(device, 2, text);
    kelm_string name;
    routerName(device, 0, index, name);
    textPut("text", name, mainPanel, slot == cue1Slot ? "Tally_Cue1" : "Tally_Cue2");
    // cueSlot is 0 until the pop-up is first opened, which matches neither cue, and keeps its
    // value after Exit.
    if (cueSlot == slot) {
        textPut("text", name, cuePopup, "Tally_Cue_Now");
    }
}

kelm_string Bay_MixerHealth_Desk::parentCallback(parentNotify*) { return kelm_string(); }

void Bay_MixerHealth_Desk::timerCallback(int id) { timerStop(id); }

KELM_CLIENT_SCRIPT(Bay_MixerHealth_Desk)
