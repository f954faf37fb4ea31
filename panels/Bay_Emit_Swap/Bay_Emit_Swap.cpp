/*
 * Switches a studio's outputs between modes and drives the TX, audio bypass and keyer GPIs and the
 * autocue route. startUp reads the settings into members and hands them to the output and tally
 * children. After that ENABLE arms the keys for two seconds, and a released key becomes a setmode
 * to the outputs, a GPI set or a crosspoint. Tallies drawn here follow what the outputs and the
 * router report, not the key that was pressed. txState comes from revertives of the TX GPI and
 * decides whether bars may be armed or sent.
 */
#include "Bay_Emit_Swap.h"

#include "kelm_export.h"

namespace {

const char* const ownPanel = "1";

const int disarmTimer = 2;
const int armedMs = 2000;

// The screen has room for this many output changeovers, VIS_1 to VIS_5.
const int outputSlots = 5;

// Also the starting value of the three settings the screen cannot do without, so a setting that
// was not found still compares equal to it in startUp.
const char* const notConfigured = "-1";
const char* const selectedLook = "StdOp_Changeover_selected";
const char* const deselectedLook = "StdOp_Changeover_deselected";

// The keys that ENABLE arms, in the order they are armed and disarmed. Line-up (bars) is armed
// only while the studio is off air.
const char* const armedKeys[] = {"NORMAL_ALL", "ECUT_ALL",     "LINEUP_ALL", "AUDIO_NORMAL", "AUDIO_BYPASS",
                                 "KEYER_NORMAL", "KEYER_BYPASS", "AUTOCUE_A",  "AUTOCUE_B"};
const char* const barsKey = "LINEUP_ALL";

const char* const autocueControls[] = {"TX_VIZ1", "TX_VIZ1_TALLY", "TX_VIZ2", "TX_VIZ2_TALLY"};

struct AllOutputsLook {
    const char* mode;
    const char* tally;
};
// The mode texts must match both what allOutputsTo sends and what the outputs report as
// currentmode, or the tally would not light.
const AllOutputsLook allOutputsLooks[] = {
    {"normal", "NORMAL_ALL_TALLY"}, {"emergency", "ECUT_ALL_TALLY"}, {"bars", "LINEUP_ALL_TALLY"}};

// A number of the workstation's studio; a setting the studio does not have leaves out as it was.
void readStudioNumber(const kelm_string& key, int& out) {
    // Read into a local text first, so that out changes only when the setting exists. A missing
    // AUTOCUE_DEST thus leaves -1, by which startUp hides the autocue controls.
    kelm_string text;
    if (kelm_script_helper::readOpsAreaSetting(key, text)) out = text.toInt();
}

// outputId(3) gives "VIS_3"; modeReported takes the same form apart again at the underscore.
kelm_string outputId(int n) {
    return kelm_string("%1_%2").arg("VIS").arg(n);
}

}  // namespace

// Devices, GPIs and autocue sources start at -1, which switchGpi and routeAutocue refuse as not
// configured. txState starts at 0, so the studio counts as off air until the first revertive of
// the TX GPI.
Bay_Emit_Swap::Bay_Emit_Swap(kelm_client_callback* host, const char* path)
    : kelm_script_helper(host, path),
      routerInstance(notConfigured),
      routerDevice(-1),
      gpiInstance(notConfigured),
      gpiDevice(-1),
      outputsText(notConfigured),
      outputCount(-1),
      txGpi(-1),
      audioBypassGpi(-1),
      keyer1Device(-1),
      keyer2Device(-1),
      keyer1Gpi(-1),
      keyer2Gpi(-1),
      autocueA(-1),
      autocueB(-1),
      autocueDest(-1),
      txState(0),
      disarmPending(false) {
    introspection.events({"notify=*"}).commands({"myParam=[value]"});
    panelShow(ownPanel, "Bay_Emit_Swap.kelm_ui");
    setSize(1280, 960);
    setSize(ownPanel);
    startUp();
}

// Each device is looked up only when its instance setting exists; otherwise it keeps -1. This has
// to run before the rest of startUp, which registers and configures with these values.
void Bay_Emit_Swap::readSettings() {
    if (readOpsAreaSetting("HDRouter", routerInstance)) lookupInstance(routerInstance, &routerDevice, nullptr);
    if (readOpsAreaSetting("OPChangeover", gpiInstance)) lookupInstance(gpiInstance, &gpiDevice, nullptr);
    if (readOpsAreaSetting("Vis_2x1_OP", outputsText)) {
        outputGpis.fromString(outputsText, ',');
        // Counts the list's items, not the fitted outputs: "11,0,13" gives 3, although the second
        // is unused.
        outputCount = outputGpis.count();
    }
    kelm_string text;
    if (readOpsAreaSetting("Vis_2x1_Tally", text)) tallyGpis.fromString(text, ',');
    if (readOpsAreaSetting("Vis_2x1_Dests", text)) destinations.fromString(text, ',');
    readOpsAreaSetting("Vis_2x1_EMRG", emergencyText);
    readOpsAreaSetting("Vis_2x1_BARS", barsText);
    readOpsAreaSetting("Vis_2x1_BYPASS", bypassText);
    readOpsAreaSetting("ONAIR", onAirText);
    if (readOpsAreaSetting("Aud_Bypass_OP", audioBypassText)) audioBypassGpi = audioBypassText.toInt();
    readOpsAreaSetting("Aud_Bypass_Tally", audioBypassTallyText);
    if (readOpsAreaSetting("TX_KEYER_DRN1instance", keyer1Instance)) {
        lookupInstance(keyer1Instance, &keyer1Device, nullptr);
    }
    if (readOpsAreaSetting("TX_KEYER_DRN2instance", keyer2Instance)) {
        lookupInstance(keyer2Instance, &keyer2Device, nullptr);
    }
    readStudioNumber("TX_KEYER_DRN1gpi", keyer1Gpi);
    readStudioNumber("TX_KEYER_DRN2gpi", keyer2Gpi);
    readStudioNumber("AUTOCUE_A_SCE", autocueA);
    readStudioNumber("AUTOCUE_B_SCE", autocueB);
    readStudioNumber("AUTOCUE_DEST", autocueDest);
}

void Bay_Emit_Swap::startUp() {
    readSettings();
    if (routerInstance == notConfigured || gpiInstance == notConfigured || outputsText == notConfigured) {
        panelDestroy(ownPanel);
    }
    for (int n = 1; n <= outputSlots; ++n) {
        configureOutput(n);
    }
    configureTallies();
    // outputCount is -1 without the setting, hence the clamp. "0" matches none of the three modes,
    // so an all-outputs tally stays dark until the used outputs have reported.
    outputModes.setCount(outputCount > 0 ? outputCount : 0, "0");

    if (autocueDest == -1) {
        for (const char* control : autocueControls) controlHide(ownPanel, control);
    } else {
        // Registered before it is polled, so that the answer to the poll finds a registration and
        // can set the autocue tallies at start.
        routerRegister(routerDevice, autocueDest, autocueDest, false);
        routerPoll(routerDevice, autocueDest, autocueDest);
    }

    // The ONAIR setting is used twice: as a number here, and as text for the outputs and TX_TALLY.
    txGpi = onAirText.toInt();
    gpiRegister(gpiDevice, txGpi, txGpi, false);
    gpiPoll(gpiDevice, txGpi, txGpi);

    controlDisable(ownPanel, "AUDIO_BYPASS");
    controlDisable(ownPanel, "KEYER_BYPASS");
    controlDisable(ownPanel, "TX_VIZ1");
    controlDisable(ownPanel, "TX_VIZ2");
}

// Output n takes item n - 1 of three parallel lists: changeover GPIs, destinations and tally GPIs.
// They have to be kept in the same order, with a 0 holding the place of an output that is not
// fitted.
void Bay_Emit_Swap::configureOutput(int n) {
    const kelm_string id = outputId(n);
    const int gpo = outputGpis[n - 1].toInt();
    if (gpo < 1) {
        // An output without a changeover GPI is not fitted; dest 0 keeps its child from routing.
        textPut("dest", "0", ownPanel, id);
        controlHide(ownPanel, id);
        return;
    }
    controlShow(ownPanel, id);
    textPut("rtrinstance", routerInstance, ownPanel, id);
    textPut("gpiinstance", gpiInstance, ownPanel, id);
    textPut("dest", kelm_string(destinations[n - 1].toInt()), ownPanel, id);
    textPut("gpo", kelm_string(gpo), ownPanel, id);
    textPut("gpi", kelm_string(tallyGpis[n - 1].toInt()), ownPanel, id);
    textPut("emcut", emergencyText, ownPanel, id);
    textPut("bars", barsText, ownPanel, id);
    textPut("bypass", bypassText, ownPanel, id);
    textPut("onair", onAirText, ownPanel, id);
}

void Bay_Emit_Swap::configureTallies() {
    textPut("instance", gpiInstance, ownPanel, "TX_TALLY");
    textPut("index", onAirText, ownPanel, "TX_TALLY");
    // Both audio tallies get the same GPI, and so do the two tallies of each keyer below. Any
    // difference in what a pair shows comes from the controls, not from here.
    for (const char* tally : {"AUDIO_NORMAL_TALLY", "AUDIO_BYPASSED_TALLY"}) {
        textPut("instance", gpiInstance, ownPanel, tally);
        textPut("index", audioBypassTallyText, ownPanel, tally);
    }
    textPut("instance", keyer1Instance, ownPanel, "TALLY_KN1");
    textPut("instance", keyer1Instance, ownPanel, "TALLY_KE1");
    textPut("index", kelm_string(keyer1Gpi), ownPanel, "TALLY_KN1");
    textPut("index", kelm_string(keyer1Gpi), ownPanel, "TALLY_KE1");
    textPut("instance", keyer2Instance, ownPanel, "TALLY_KN2");
    textPut("instance", keyer2Instance, ownPanel, "TALLY_KE2");
    textPut("index", kelm_string(keyer2Gpi), ownPanel, "TALLY_KN2");
    textPut("index", kelm_string(keyer2Gpi), ownPanel, "TALLY_KE2");
}

kelm_string Bay_Emit_Swap::parentCallback(parentNotify*) { return kelm_string(); }

void Bay_Emit_Swap::buttonCallback(buttonNotify* notify) {
    if (notify->panel() != ownPanel) return;
    const kelm_string id = notify->id();
    // Mode reports are picked out by command before the value is looked at, so they never reach
    // the key handling.
    if (notify->command() == "currentmode") {
        modeReported(id, notify->value());
    } else if (notify->value() == "released") {
        keyReleased(id);
    }
}

void Bay_Emit_Swap::keyReleased(const kelm_string& id) {
    if (id == "ENABLE") {
        armKeys();
    } else if (id == "NORMAL_ALL") {
        allOutputsTo("normal");
    } else if (id == "ECUT_ALL") {
        allOutputsTo("emergency");
    } else if (id == "LINEUP_ALL") {
        // The key may have been armed while the studio was off air: what counts is the TX state
        // when bars would go out.
        if (txState == 1) {
            debug("Bay_Emit_Swap LINEUP_ALL refused: the studio is on air (TX GPI %1), no bars sent",
                  kelm_string(txGpi));
            return;
        }
        allOutputsTo("bars");
    } else if (id == "TX") {
        // Toggles from the last reported state: 1 sends off, anything else sends on. txState is
        // not changed here but by the revertive that follows.
        switchGpi("TX", {gpiDevice, txGpi}, txState != 1);
    } else if (id == "AUDIO_NORMAL") {
        // Normal and bypass are two states of one GPI, not two GPIs: this key clears it and
        // AUDIO_BYPASS sets it.
        switchGpi("audio bypass", {gpiDevice, audioBypassGpi}, false);
    } else if (id == "AUDIO_BYPASS") {
        switchGpi("audio bypass", {gpiDevice, audioBypassGpi}, true);
    } else if (id == "KEYER_NORMAL" || id == "KEYER_BYPASS") {
        const bool bypass = id == "KEYER_BYPASS";
        // Both keyers switch together, but each is checked on its own, so an unconfigured one does
        // not hold back the other.
        switchGpi("keyer 1", {keyer1Device, keyer1Gpi}, bypass);
        switchGpi("keyer 2", {keyer2Device, keyer2Gpi}, bypass);
    } else if (id == "AUTOCUE_A") {
        routeAutocue(autocueA);
    } else if (id == "AUTOCUE_B") {
        routeAutocue(autocueB);
    }
}

void Bay_Emit_Swap::armKeys() {
    // Every output slot is armed, a fifth output included, so each fitted output can be
    // changed over on its own.
    for (int n = 1; n <= outputSlots; ++n) {
        textPut("enable", "1", ownPanel, outputId(n));
    }
    for (const char* key : armedKeys) {
        // On air the other eight keys are still armed. The key is wrapped in a kelm_string because
        // comparing two const char* would compare addresses, not text.
        if (kelm_string(key) == barsKey && txState == 1) continue;
        controlEnable(ownPanel, key);
    }
    timerStart(disarmTimer, armedMs);
    // Tells revertiveCallback that the keys are live, so that it takes bars away if the studio
    // goes on air in these two seconds.
    disarmPending = true;
}

// Runs when the timer fires. It greys all nine keys, bars included even when armKeys had skipped
// it.
void Bay_Emit_Swap::disarmKeys() {
    disarmPending = false;
    for (const char* key : armedKeys) controlDisable(ownPanel, key);
}

// Sends the mode and leaves the tallies alone; they change when the outputs report back. With
// outputCount at -1 the loop sends nothing.
void Bay_Emit_Swap::allOutputsTo(const kelm_string& mode) {
    allOutputsMode = mode;
    for (int n = 1; n <= outputCount; ++n) {
        textPut("setmode", mode, ownPanel, outputId(n));
    }
}

void Bay_Emit_Swap::modeReported(const kelm_string& id, const kelm_string& mode) {
    kelm_string prefix;
    kelm_string number;
    id.split('_', prefix, number);
    const int n = number.toInt();
    // "VIS_3" gives 3 and sets item 2. Ids without a usable number, or beyond the configured list,
    // are dropped, because outputModes holds just outputCount items.
    if (n < 1 || n > outputCount) return;
    outputModes.replaceItem(mode, n - 1);
    showAllOutputsTallies();
}

// The three tallies are first put out, then at most one is lit. If the outputs are in different
// modes, all three stay dark.
void Bay_Emit_Swap::showAllOutputsTallies() {
    for (const AllOutputsLook& look : allOutputsLooks) {
        textPut("statesheet", deselectedLook, ownPanel, look.tally);
    }
    for (const AllOutputsLook& look : allOutputsLooks) {
        if (allUsedOutputsIn(look.mode)) {
            textPut("statesheet", selectedLook, ownPanel, look.tally);
            return;
        }
    }
}

// An output the screen shows: it has a place on the screen and a changeover GPI.
bool Bay_Emit_Swap::isUsedOutput(int n) const { return n <= outputSlots && outputGpis[n - 1].toInt() >= 1; }

// Only the used outputs count: an unused one (an item 0 between used ones) never reports a mode,
// and its "0" would keep the tally dark for good.
bool Bay_Emit_Swap::allUsedOutputsIn(const kelm_string& mode) const {
    // With GPIs "11,0,13" and modes bars, 0, bars the middle output is skipped, used reaches 2 and
    // bars is confirmed. One used output in normal would end it with false.
    int used = 0;
    for (int n = 1; n <= outputCount; ++n) {
        if (!isUsedOutput(n)) continue;
        if (outputModes[n - 1] != mode) return false;
        ++used;
    }
    // Without a used output the loop finds no mismatch, and a plain true would light a tally for
    // nothing.
    return used > 0;
}

void Bay_Emit_Swap::switchGpi(const char* what, GpiOutput output, bool state) {
    // A GPI that is not configured must not switch whatever sits at device or GPI 0 or -1.
    if (output.device < 1 || output.gpi < 1) {
        debug("Bay_Emit_Swap %1 GPI not configured (device %2, gpi %3)", what, kelm_string(output.device),
              kelm_string(output.gpi));
        return;
    }
    // The state stands before the GPI number. Swapping them would still compile, since bool and
    // int convert to each other.
    gpiSet(output.device, state, output.gpi, false);
}

void Bay_Emit_Swap::routeAutocue(int source) {
    if (routerDevice < 1 || autocueDest < 1 || source < 1) {
        debug("Bay_Emit_Swap autocue not configured (router %1, source %2, dest %3)", kelm_string(routerDevice),
              kelm_string(source), kelm_string(autocueDest));
        return;
    }
    // The tallies are not touched here; they follow when the router reports the new source for
    // this destination.
    routerCrosspoint(routerDevice, source, autocueDest, "", false);
}

void Bay_Emit_Swap::revertiveCallback(revertiveNotify* notify) {
    // The kind is compared as well as device and index, because a router and a GPI device may
    // carry the same numbers.
    if (notify->kind() == 1 && notify->device() == routerDevice && notify->index() == autocueDest) {
        showAutocue(notify->value());
    } else if (notify->kind() == 3 && notify->device() == gpiDevice && notify->index() == txGpi) {
        txState = notify->value();
        // Going on air while the keys are armed takes bars off them at once.
        if (txState == 1 && disarmPending) {
            // Nothing does the reverse: when the studio goes off air while the keys are armed,
            // bars stay grey until ENABLE is pressed again.
            controlDisable(ownPanel, barsKey);
        }
    }
}

// A source that is neither A nor B puts both tallies out. If both settings name the same source,
// say 12, the second condition leaves B dark, so at most one is lit.
void Bay_Emit_Swap::showAutocue(int source) {
    textPut("statesheet", source == autocueA ? selectedLook : deselectedLook, ownPanel, "AUTOCUE_A_TALLY");
    textPut("statesheet", source == autocueB && source != autocueA ? selectedLook : deselectedLook, ownPanel,
            "AUTOCUE_B_TALLY");
}

void Bay_Emit_Swap::timerCallback(int id) {
    // Stopped first, so that one press of ENABLE leads to one disarming and not a repeated one.
    timerStop(id);
    if (id == disarmTimer) disarmKeys();
}

KELM_CLIENT_SCRIPT(Bay_Emit_Swap)
