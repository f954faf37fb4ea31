#include "Bay_Mosaic_Desk.h"

#include "kelm_export.h"
#include "kelm_multiviewer_labels.h"

namespace {

const char* const ownPanel = "1";
const char* const groupSelector = "SCE_GROUPS";
const char* const modeControl = "MODE";
const char* const keyboard = "KEYBOARD";
const char* const sourceName = "SOURCE_NAME";
const char* const tempName = "TEMP_NAME";

const int tileCount = 13;
// An instance nobody configured.
const char* const unset = "-1";

kelm_string tileId(int n) { return kelm_string("MV_%1").arg(n); }

}  // namespace

Bay_Mosaic_Desk::Bay_Mosaic_Desk(kelm_client_callback* host, const char* path)
    : kelm_script_helper(host, path),
      hdRouterInstance(unset),
      umdInstance(unset),
      labelsInstance(unset),
      labelsDevice(0),
      groupDatabase(TempLabelSlots::pageDatabase),
      group(-1),
      selectedTile(-1),
      selectedSlot(0) {
    // The screen has no parameter of its own to report.
    introspection.events({"notify=*"}).setting("myParam", [] { return kelm_string(); });
    panelShow(ownPanel, "Bay_Mosaic_Desk.kelm_ui", kelm_string());
    setSize(1280, 960);
    setSize(ownPanel);
    readSettings();
}

void Bay_Mosaic_Desk::readSettings() {
    readOpsAreaSetting("HDRouter", hdRouterInstance);
    readOpsAreaSetting("umdinstance", umdInstance);
    if (readOpsAreaSetting("labelsinstance", labelsInstance)) {
        lookupInstance(labelsInstance, &labelsDevice, nullptr);
    }
    readOpsAreaSetting("OSRouter", osRouterInstance);

    // Without the routers and the label device the page cannot work: show nothing.
    if (hdRouterInstance.toInt() == -1 || umdInstance.toInt() == -1 || labelsInstance.toInt() == -1) {
        panelDestroy(ownPanel);
    }
    // The selector answers with its first group, which lays out the first page.
    textPut(kelm_string("instance=%1").arg(labelsInstance), ownPanel, groupSelector);
    textPut("instance.map", labelsInstance, ownPanel, groupSelector);
    textPut("button.1", "released", ownPanel, groupSelector);
}

// ---- pages and tiles --------------------------------------------------------------------------

void Bay_Mosaic_Desk::showPage(int page) {
    group = page;
    textPut(kelm_string("instance=%1").arg(labelsInstance), ownPanel, modeControl);
    kelm_string inputs;
    const int entry = TempLabelSlots::pageEntry(group);
    if (entry != 0) {
        routerName(labelsDevice, groupDatabase, entry, inputs);
    } else {
        debug("Bay_Mosaic_Desk group %1 has no page entry: no inputs", kelm_string(group));
    }
    const kelm_stringlist items(inputs, ',');

    for (int n = 1; n <= tileCount; ++n) {
        const int input = n - 1 < items.count() ? items[n - 1].toInt() : 0;
        const kelm_string tile = tileId(n);
        if (input <= 0) {
            textPut("slot", "0", ownPanel, tile);
            controlHide(ownPanel, tile);
            continue;
        }
        controlShow(ownPanel, tile);
        textPut(kelm_string("slot=%1").arg(input), ownPanel, tile);
        textPut(kelm_string("umdinstance=%1").arg(umdInstance), ownPanel, tile);
        textPut(kelm_string("labelsinstance=%1").arg(labelsInstance), ownPanel, tile);
        textPut(kelm_string("stdrtrinstance=%1").arg(hdRouterInstance), ownPanel, tile);
        textPut(kelm_string("combinerinstance=%1").arg(osRouterInstance), ownPanel, tile);
    }

    // The selection is cleared on screen only: the input stays the target of the label keys.
    textPut("selected", "-1", ownPanel, tileId(selectedTile));
    textPut("text", kelm_string(), ownPanel, sourceName);
    textPut("text", kelm_string(), ownPanel, tempName);
    textPut("slot", "-1", ownPanel, modeControl);
    textPut("text", kelm_string(), ownPanel, keyboard);
}

void Bay_Mosaic_Desk::tilePressed(int tile, const kelm_string& slotText) {
    selectedSlot = slotText.toInt();
    const kelm_string selected = kelm_string("selected=%1").arg(selectedSlot);
    if (selectedTile != -1) {
        textPut(selected, ownPanel, tileId(selectedTile));
    }
    selectedTile = tile;
    textPut(selected, ownPanel, tileId(selectedTile));

    kelm_string normal;
    kelm_string temporary;
    textGet("normal", ownPanel, tileId(selectedTile), normal);
    textGet("temp", ownPanel, tileId(selectedTile), temporary);
    showNormalLabel(normal);
    showTemporaryLabel(temporary);
    textPut(kelm_string("slot=%1").arg(TempLabelSlots::flagSlot(selectedSlot)), ownPanel, modeControl);
}

void Bay_Mosaic_Desk::showNormalLabel(const kelm_string& text) { textPut("text", text, ownPanel, sourceName); }

void Bay_Mosaic_Desk::showTemporaryLabel(const kelm_string& text) {
    textPut("text", text, ownPanel, tempName);
    textPut("text", text, ownPanel, keyboard);
}

// ---- label keys -------------------------------------------------------------------------------

void Bay_Mosaic_Desk::assignLabel() {
    if (selectedSlot < 1) {
        return;
    }
    keyboardText = kelm_string();
    textGet("text", ownPanel, keyboard, keyboardText);
    // The label travels inside a quoted command argument, where an apostrophe would end it and
    // turn the rest of the operator's text into command words.
    kelm_string label = keyboardText;
    if (label.find('\'') >= 0) {
        label.replace("'", "");
        debug("Bay_Mosaic_Desk apostrophes left out of the temporary label of input %1", kelm_string(selectedSlot));
    }
    infoWrite(labelsDevice, TempLabelSlots::cutLabel(label), TempLabelSlots::labelSlot(selectedSlot), false);
}

void Bay_Mosaic_Desk::clearLabel() {
    if (selectedSlot < 1) {
        return;
    }
    infoWrite(labelsDevice, kelm_string(), TempLabelSlots::labelSlot(selectedSlot), false);
}

// ---- host callbacks ---------------------------------------------------------------------------

void Bay_Mosaic_Desk::buttonCallback(buttonNotify* notify) {
    if (notify->panel() != ownPanel) {
        return;
    }
    const kelm_string id = notify->id();
    const kelm_string command = notify->command();
    const kelm_string value = notify->value();
    kelm_string prefix;
    kelm_string number;
    id.split('_', prefix, number);

    if (prefix == "MV") {
        if (command == "slot") {
            tilePressed(number.toInt(), value);
        } else if (command == "normal" || command == "temp") {
            // A tile keeps the last selection it was told of; after a page change it may show the
            // input that selection named and so believe it is selected. Only the selected tile's
            // labels belong on the editing controls, from which ASSIGN_TEMP writes.
            if (number.toInt() != selectedTile) {
                debug("Bay_Mosaic_Desk %1 label of %2 ignored: not the selected tile", command, id);
            } else if (command == "normal") {
                showNormalLabel(value);
            } else {
                showTemporaryLabel(value);
            }
        }
    } else if (id == groupSelector && command == "index") {
        showPage(value.toInt());
    } else if (id == "ASSIGN_TEMP" && value == "released") {
        assignLabel();
    } else if (id == "CLEAR_TEMP" && value == "released") {
        clearLabel();
    }
}

kelm_string Bay_Mosaic_Desk::parentCallback(parentNotify*) { return kelm_string(); }

void Bay_Mosaic_Desk::revertiveCallback(revertiveNotify*) {}

void Bay_Mosaic_Desk::timerCallback(int id) { timerStop(id); }

KELM_CLIENT_SCRIPT(Bay_Mosaic_Desk)
