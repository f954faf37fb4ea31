#include "Intercom_Cue_Pick.h"

#include "kelm_export.h"

namespace {

const char* const ownPanel = "1";
const char* const labelControl = "Label";
const char* const noLabel = "-";

const int setUpTimer = 1;
const int buttonCount = 6;

const char* const deselectedLook = "IFB_Deselected";

// The first source of a row is the output's usual one; the next three and the last two are
// alternatives of two kinds, each with a look of its own.
const char* selectedLook(int position) {
    if (position == 0) return "IFB_Normal_Selected";
    if (position <= 3) return "IFB_Alt1_Selected";
    if (position <= 5) return "IFB_Alt2_Selected";
    return nullptr;
}

// The id of a source key ("1" to "6"), or 0 for any other control.
int buttonNumber(const kelm_string& id) {
    for (int n = 1; n <= buttonCount; ++n) {
        if (id == kelm_string(n)) return n;
    }
    return 0;
}

}  // namespace

Intercom_Cue_Pick::Intercom_Cue_Pick(kelm_client_callback* host, const char* path)
    : kelm_script_helper(host, path),
      device(0),
      dest(0),
      db(0),
      sourceMap(0),
      label(noLabel),
      selected(0),
      slotRead(false),
      registeredDevice(-1) {
    introspection.events({"notify=*"})
        .commands({"Label=[value]"})
        .setting("instance", instance)
        .setting("db", db)
        .setting("dest", dest)
        .setting("sourceMap", sourceMap)
        .setting("label", label, ComponentIntrospection::listedAndByName);
    panelShow(ownPanel, "Intercom_Cue_Pick.kelm_ui");
}

kelm_string Intercom_Cue_Pick::parentCallback(parentNotify* notify) {
    const kelm_string command = notify->command();
    const kelm_string value = notify->value();

    if (command == "instance") {
        if (value != instance) {
            instance = value;
            forgetTarget();
            timerStart(setUpTimer, 200);
        }
    } else if (command == "dest") {
        if (value.toInt() != dest) {
            dest = value.toInt();
            forgetTarget();
            timerStart(setUpTimer, 300);
        }
    } else if (command == "label") {
        label = value;
    } else if (command == "db") {
        db = value.toInt();
    } else if (command == "sourceMap") {
        // The screen turns a page with dest, label and sourceMap: a new map is another row's
        // sources even when the output stays, so its names are read and shown before a key
        // routes any of them (the same set-up as a new output's, one for the whole burst).
        if (value.toInt() != sourceMap) {
            sourceMap = value.toInt();
            keys.clear();
            timerStart(setUpTimer, 300);
        }
    }
    return kelm_string();
}

// The row is aimed at another intercom or output: the sources and the slot state it read belong
// to the old one, and a press must not route them there before the set-up has read the new ones.
void Intercom_Cue_Pick::forgetTarget() {
    keys.clear();
    slotRead = false;
}

void Intercom_Cue_Pick::timerCallback(int id) {
    if (id == setUpTimer) {
        setUp();
    }
    timerStop(id);
}

void Intercom_Cue_Pick::setUp() {
    device = 0;
    lookupInstance(instance, &device, nullptr);
    // A registration without 'ADD' replaces the old slot's on the same device; one left on
    // another device, or kept while the row has no output, serves nothing now.
    if (registeredDevice >= 0 && (registeredDevice != device || dest <= 0)) {
        infoUnregister(registeredDevice);
        registeredDevice = -1;
    }
    slotRead = false;
    selected = 0;
    if (dest > 0) {
        infoRegister(device, dest, dest, false);
        infoPoll(device, dest, dest);
        registeredDevice = device;
    }
    if (label != noLabel) {
        textPut("text", label, ownPanel, labelControl);
    }
    keys.read(*this, device, db, sourceMap);
    for (int n = 1; n <= buttonCount; ++n) {
        textPut("statesheet", deselectedLook, ownPanel, kelm_string(n));
        keys.showKey(*this, device, n, ownPanel, kelm_string(n));
    }
}

void Intercom_Cue_Pick::buttonCallback(buttonNotify* notify) {
    if (notify->panel() != ownPanel) {
        return;
    }
    const int button = buttonNumber(notify->id());
    if (button == 0) {
        return;
    }
    // Without a resolved intercom or an IFB slot there is no output to route: slot 0 of the
    // device (or device 0 itself) is no foldback output and must never be written.
    if (device <= 0 || dest <= 0) {
        debug("Intercom_Cue_Pick:: no IFB output to route to (device %1, slot %2)", kelm_string(device),
              kelm_string(dest));
        return;
    }
    if (refusedUntilRead(button)) {
        return;
    }
    infoWrite(device, kelm_string(keys.sourceOf(button)), dest, false);
}

bool Intercom_Cue_Pick::refusedUntilRead(int button) {
    if (!keys.isRead()) {
        debug("Intercom_Cue_Pick:: key %1 refused: waits for the sources of map %2 for IFB slot %3, nothing written",
              kelm_string(button), kelm_string(sourceMap), kelm_string(dest));
        return true;
    }
    if (!slotRead) {
        debug("Intercom_Cue_Pick:: key %1 refused: waits for the state of IFB slot %2 of device %3, nothing written",
              kelm_string(button), kelm_string(dest), kelm_string(device));
        return true;
    }
    return false;
}

void Intercom_Cue_Pick::revertiveCallback(revertiveNotify* notify) {
    if (notify->kind() != kelmKindInfo || notify->device() != device || notify->index() != dest || dest <= 0) {
        return;
    }
    slotRead = true;
    const int position = keys.positionOf(notify->text().toInt());
    if (position >= 0) {
        highlight(position);
    }
}

void Intercom_Cue_Pick::highlight(int position) {
    if (selected > 0) {
        textPut("statesheet", deselectedLook, ownPanel, kelm_string(selected));
    }
    selected = position + 1;
    if (const char* look = selectedLook(position)) {
        textPut("statesheet", look, ownPanel, kelm_string(selected));
    }
}

KELM_CLIENT_SCRIPT(Intercom_Cue_Pick)
