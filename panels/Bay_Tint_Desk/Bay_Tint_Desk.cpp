/*
 * Shows the keys of the cards configured for the workstation's ops area and keeps the adjustment
 * controls pointed at one card's instance. Start-up fills the table of instances before it selects
 * card 1, and later key events go through the same selectCard. selectedInstance is the shared
 * state: selectCard sends it to the controls and resetAdjustment looks up slots with it, so it
 * must be set before either of them runs.
 */
#include "Bay_Tint_Desk.h"

#include "kelm_config.h"
#include "kelm_export.h"

namespace {

const char* const ownPanel = "1";
const char* const flatKey = "SET_FLAT";
const char* const selectedSheet = "ColCorrector_selected";
const char* const deselectedSheet = "ColCorrector_deselected";

const int adjustmentCount = 29;
const int firstFlatAdjustment = 14;
const int lastFlatAdjustment = 26;

// Builds the control id from a card number, so 3 gives CARD_3; buttonCallback takes the same form
// apart again at the underscore.
kelm_string cardKey(int card) { return kelm_string("CARD_%1").arg(card); }
kelm_string adjustment(int number) { return kelm_string("%1_%2").arg("ADJUST").arg(number); }

}  // namespace

Bay_Tint_Desk::Bay_Tint_Desk(kelm_client_callback* host, const char* path) : kelm_script_helper(host, path) {
    introspection.events({"notify=*"}).commands({"myParam=[value]"});
    panelShow(ownPanel, "Bay_Tint_Desk.kelm_ui");
    setSize(1280, 1024);
    setSize(ownPanel);
    startUp();
}

void Bay_Tint_Desk::startUp() {
    const kelm_string area = getWorkstationSetting("ops_area");
    for (int card = 1; card <= cardCount; ++card) {
        const kelm_string key = kelm_string("ColCorrector%1").arg(card);
        const kelm_config setting(kelm_string("%1.%2.%3").arg("ops_areas").arg(area).arg(key));
        if (setting.isValid()) {
            cardInstances[card - 1] = setting.attr("value");
            controlShow(ownPanel, cardKey(card));
        }
    }
    debug("Bay_Tint_Desk >>>>>> cards=%1,%2,%3,%4,%5", cardInstances[0], cardInstances[1], cardInstances[2],
          cardInstances[3], cardInstances[4]);
    // Card 1 is selected even if it has no setting; the controls then get an empty instance.
    selectedInstance = cardInstances[0];
    selectCard(cardKey(1));
}

void Bay_Tint_Desk::buttonCallback(buttonNotify* notify) {
    if (notify->panel() != ownPanel) {
        return;
    }
    // A plain key reports its press and its release; both act, the value is not looked at.
    const kelm_string id = notify->id();
    kelm_string prefix;
    kelm_string number;
    id.split('_', prefix, number);
    if (prefix == "CARD") {
        const int card = number.toInt();
        // The range check keeps card - 1 inside the array, and comparing the text with the parsed
        // number turns down ids such as CARD_2x.
        if (card >= 1 && card <= cardCount && number == card) {
            selectedInstance = cardInstances[card - 1];
            selectCard(id);
        }
    } else if (id == flatKey) {
        setFlat();
    }
}

void Bay_Tint_Desk::selectCard(const kelm_string& key) {
    // No key is marked before the first selection. Deselecting comes before selecting, so that
    // choosing the same key again still leaves it marked.
    if (!selectedKey.isEmpty()) {
        textPut("statesheet", deselectedSheet, ownPanel, selectedKey);
    }
    textPut("statesheet", selectedSheet, ownPanel, key);
    selectedKey = key;
    for (int n = 1; n <= adjustmentCount; ++n) {
        textPut("instance", selectedInstance, ownPanel, adjustment(n));
        debug("Bay_Tint_Desk >>>>>> instance=%1", selectedInstance);
    }
}

void Bay_Tint_Desk::setFlat() {
    for (int n = firstFlatAdjustment; n <= lastFlatAdjustment; ++n) {
        resetAdjustment(n);
    }
}

void Bay_Tint_Desk::resetAdjustment(int number) {
    kelm_string reply;
    // The default and the parameter name are held by the control, so both are read from the lines
    // of its "all" answer.
    textGet("all", ownPanel, adjustment(number), reply);
    const kelm_stringlist lines(reply, '\n');
    const int value = lines.getNamedParam("defaultvalue").toInt();
    const kelm_string parameter = lines.getNamedParam("parameter");
    int device = 0;
    int slot = 0;
    // Without a slot the default would land on device 0, slot 0: some other card's setting.
    if (!lookupSlot(selectedInstance, parameter, &device, &slot, nullptr) || device <= 0) {
        debug("Bay_Tint_Desk >>>>>> no slot for %1 of %2, default not written", parameter, selectedInstance);
        return;
    }
    infoWrite(device, kelm_string(value), slot, false);
}

kelm_string Bay_Tint_Desk::parentCallback(parentNotify*) { return kelm_string(); }

void Bay_Tint_Desk::timerCallback(int id) { timerStop(id); }

void Bay_Tint_Desk::revertiveCallback(revertiveNotify*) {}

KELM_CLIENT_SCRIPT(Bay_Tint_Desk)
