/*
 * Fits the shared DestinationKey to this key: a free function builds the layout, look and control
 * names that the base constructor takes, and the overrides answer the base's hooks. Router,
 * destination and package news comes in through those hooks and goes out as textPut calls to the
 * label and package children, the tally and the queue lamp. Notifications to the host leave only
 * while countsAsSelected() holds, so one key speaks for a grid. The queue level sets
 * queuePosition, which both package hooks use to pick their item, so it must be known before a
 * list arrives for that list to be read at the right place.
 */
#include "hubXptOutKey.h"

#include "kelm_export.h"
#include "kelm_router_formats.h"

namespace {

const char* const labelChild = "vesklabel";
const char* const packagesChild = "SCE_PTI";

// A free function rather than a method, because its result goes to the base constructor, before
// the members of hubXptOutKey exist.
DestinationKeyOptions keyOptions() {
    DestinationKeyOptions options(
        "hubXptOutKey", "components/mcrRouter/hubXptOutKey/layouts", "hubXptOutKey1",
        {"mcrRtrDestTally", "mcrRtrButton", "hubXptOutKey_Selected", "hubXptOutKey_Unselected"});
    options.tallyLooks = {"mcrMRtrTally_Changed", "mcrMRtrTally_InHwy", "mcrMRtrTally_Normal", "mcrRtrDestTally_Park"};
    // Registration is put off by a timer, so the instance and the destination can both arrive
    // first; a press in between finds nothing registered yet.
    options.registerDelay = 1;
    // These four controls are disabled together when the destination is 0. The package list is not
    // among them.
    options.keyControls << "dest" << "tally" << labelChild << "Queue_State";
    // The booking label's events (the last nine) are passed on; "destHold" is listed but never sent.
    for (const char* event : {"index=*", "destTally=*", "destWithTally=*", "monFollowTally=*", "destHold=*",
                              "LabelDev=*", "LabelSlot=*", "VESKState=*", "VESKLabel=*", "VESKBookingNumber=*",
                              "VESKEndTime=*", "VESKEndDate=*", "VESKEndDateTime=*", "VESKTitle=*"}) {
        options.events << event;
    }
    return options;
}

}  // namespace

hubXptOutKey::hubXptOutKey(kelm_client_callback* host, const char* path)
    : DestinationKey(host, path, keyOptions()),
      // Until the parent names the queue level, the key reads the first item of a level list.
      queuePosition(0) {
    // The base panel goes up first and the layout replaces it under the same panel name, so the
    // order matters.
    panelShow(ownPanel, "p1.kelm_ui");
    showLayout();
}

// ---------------------------------------------------------------------------------------------
// Parameters
// ---------------------------------------------------------------------------------------------

bool hubXptOutKey::keyParameter(const kelm_string& command, const kelm_string& value) {
    // Levels count from 1 and list items from 0: level 6 gives position 5, which picks 44 out of
    // "0,0,0,0,0,44,45". The new position is used from the next package list on.
    if (command == "CFQlevel") {
        if (value != queueLevelText) {
            queueLevelText = value;
            // A level too low to count down has no item, as any level before the first.
            queuePosition = boundedDifference(value.toInt(), 1).value_or(-1);
            debug("hubXptOutKey:: >>>>>>> C/F Queue level number is %1", queueLevelText);
        }
    } else if (command == "deviceindex") {
        // The child is told only of a changed index, so a repeated parameter causes no traffic.
        if (value != deviceIndex) {
            deviceIndex = value;
            textPut("deviceindex", value, ownPanel, packagesChild);
            debug("hubXptOutKey:: >>>>>>> Device index number is %1", deviceIndex);
        }
    } else if (command == "tallyOKState") {
        tallyOKState = value;
    } else if (command == "tallyLoopbackState") {
        tallyLoopbackState = value;
    } else {
        return false;
    }
    return true;
}

// The order of these calls is the order of the lines in the answer to "return=all", which the
// tests compare as one text.
void hubXptOutKey::keySettings(kelm_stringlist& lines) const {
    styleSettings(lines);
    lines << kelm_string("tallyOKState=%1").arg(tallyOKState);
    highwaySettings(lines);
    parkSettings(lines);
}

void hubXptOutKey::routerChanged() {
    feedLabelsInstance();
    textPut("rtrinstance", instance, ownPanel, packagesChild);
}

void hubXptOutKey::sourcePackageNamed(const kelm_string& packageInstance) {
    textPut("ScePkgInstance", packageInstance, ownPanel, packagesChild);
}

void hubXptOutKey::destinationCleared() { textPut("index", "0", ownPanel, labelChild); }

// The index goes out before the instance, so the instance is the last thing the label hears about
// a new destination.
void hubXptOutKey::destinationGiven(const kelm_string& value) {
    textPut("index", value, ownPanel, labelChild);
    labelsInstance = instance + "_DstLabels";
    textPut("instance", labelsInstance, ownPanel, labelChild);
}

// ---------------------------------------------------------------------------------------------
// Looks
// ---------------------------------------------------------------------------------------------

void hubXptOutKey::showTallyOkLook() { textPut("statesheet", tallyOKState, ownPanel, tallyControl); }

void hubXptOutKey::restyled() { feedLabelsInstance(); }

// Derives the label's instance from the router's, as "rtr" gives "rtr_DstLabels". It sends without
// comparing, so a restyled key gets it again even when the name is the same.
void hubXptOutKey::feedLabelsInstance() {
    labelsInstance = instance + "_DstLabels";
    debug("hubXptOutKey:: >>>>>>> sLabelsInstance is %1\n ", labelsInstance);
    textPut("instance", labelsInstance, ownPanel, labelChild);
}

// With a loopback look set, both outcomes write the state sheet; otherwise the loopback look would
// stay on after the source moved away. On destination 3, source 3 gives the loopback look and
// source 12 the tally style. Without a loopback look the sheet is left alone.
void hubXptOutKey::tallyShown(int source) {
    if (!tallyLoopbackState.isEmpty()) {
        textPut("statesheet", source == destination ? tallyLoopbackState : tallyStyle, ownPanel, tallyControl);
    }
}

// ---------------------------------------------------------------------------------------------
// Operator and packages
// ---------------------------------------------------------------------------------------------

void hubXptOutKey::childEvent(const kelm_string& control, buttonNotify* notify) {
    // The label's own "index" is held back because the panel reads "index" from this key as the
    // selected destination.
    if (control == labelChild && countsAsSelected() && notify->command() != "index") {
        hostNotify(kelm_string("%1=%2").arg(notify->command()).arg(notify->value()));
    }
}

void hubXptOutKey::pressed() { textPut("index", kelm_string(destination), ownPanel, labelChild); }

void hubXptOutKey::sourcePackageChanged(const kelm_string& levelList) {
    // The slot is kept as well as sent, since a later press reports it again. The lamp gets it
    // whether or not the key is selected.
    queueSlot = packageListItem(levelList, queuePosition);
    textPut("CFQslot", kelm_string(queueSlot), ownPanel, queueChild);
    debug("hubXptOutKey:: >>>>>>> C/F Dest index is %1\n", kelm_string(queueSlot));
    // Every key of a grid hears its own source's package; only the selected key speaks for the
    // grid, or the panel would take another key's queue slot for the selected destination's.
    if (countsAsSelected()) {
        hostNotify(kelm_string("CFQslot=%1").arg(queueSlot));
    }
}

void hubXptOutKey::destPackageChanged(const kelm_string& levelList) {
    // Any nonzero item counts as permission: 12 at the queue position gives 1, and 0 gives 0.
    cleanFeedAllowed = packageListItem(levelList, queuePosition) != 0 ? 1 : 0;
    if (countsAsSelected()) {
        hostNotify(kelm_string("CFallowed=%1").arg(cleanFeedAllowed));
    }
}

KELM_CLIENT_SCRIPT(hubXptOutKey)
