#include "Bay_Mix_Membership.h"

#include "kelm_export.h"
#include "kelm_mix_membership.h"

namespace {

const char* const ownPanel = "1";
const char* const layoutFile = "Bay_Mix_Membership.kelm_ui";
const char* const notConfigured = "NOTSET";

const int setUpTimer = 1;
const int buttonCount = 16;

// Entries of the intercom's database db, counted from the studio's mapping offset.
const int sourceListEntry = 51;
const int mixSlotEntry = 1051;

const char* const memberLook = "IFB_Normal_Selected";
const char* const otherLook = "IFB_Deselected";

kelm_string buttonId(int button) { return kelm_string("MIX_%1").arg(button); }

// The key number of a control id "MIX_<n>", or 0 for any other control.
int buttonNumber(const kelm_string& id) {
    kelm_string prefix, number;
    id.split('_', prefix, number);
    if (prefix != "MIX") return 0;
    for (int n = 1; n <= buttonCount; ++n) {
        if (number == kelm_string(n)) return n;
    }
    return 0;
}

}  // namespace

Bay_Mix_Membership::Bay_Mix_Membership(kelm_client_callback* host, const char* path)
    : kelm_script_helper(host, path),
      instance(notConfigured),
      device(-1),
      db(0),
      mapping(0),
      membersRead(false),
      mixSlot(0),
      registeredDevice(-1),
      panelRemoved(false) {
    introspection.events({"notify=*"}).commands({"myParam=[value]"}).setting("db", db);
    panelShow(ownPanel, layoutFile);
}

kelm_string Bay_Mix_Membership::parentCallback(parentNotify* notify) {
    const kelm_string command = notify->command();
    const kelm_string value = notify->value();

    if (command == "instance") {
        if (storeInstance(value, instance, device)) {
            forgetMix();
            timerStart(setUpTimer, 100);
        }
    } else if (command == "db") {
        db = value.toInt();
    }
    return kelm_string();
}

// The device is the new intercom's from now on, but the sources, the mix slot and its member
// list were read from the old one: a press in the 100 ms before the set-up would write an edit
// worked out from them into the new intercom. Nothing of them stays, on screen either.
void Bay_Mix_Membership::forgetMix() {
    const bool highlighted = membersRead;
    keys.clear();
    members.clear();
    membersRead = false;
    mixSlot = 0;
    if (highlighted && !panelRemoved) {
        showMembers();
    }
}

void Bay_Mix_Membership::dropRegistration() {
    if (registeredDevice >= 0) {
        infoUnregister(registeredDevice);
        registeredDevice = -1;
    }
}

void Bay_Mix_Membership::timerCallback(int id) {
    timerStop(id);
    if (id == setUpTimer) {
        setUp();
    }
}

void Bay_Mix_Membership::setUp() {
    const kelm_string setting = getOpsAreaSetting("Delec_Mapping");
    if (!setting.isEmpty()) {
        mapping = setting.toInt();
        debug("Bay_Mix_Membership >>>>>> Mapping offset=%1", kelm_string(mapping));
        // The mapping's entries lie up to mixSlotEntry after it: one whose entries an int cannot
        // hold is no mapping.
        if (!boundedSum(mapping, mixSlotEntry)) {
            debug("Bay_Mix_Membership >>>>>> Mapping offset %1 has no entries: not configured", setting);
            mapping = 0;
        }
    }
    if (mapping == 0 || instance == notConfigured) {
        dropRegistration();
        panelDestroy(ownPanel);
        panelRemoved = true;
        return;
    }
    // A set-up that an earlier one removed the panel for brings the keys back.
    if (panelRemoved) {
        panelShow(ownPanel, layoutFile);
        panelRemoved = false;
    }

    keys.read(*this, device, db, mapping + sourceListEntry);
    for (int n = 1; n <= buttonCount; ++n) {
        keys.showKey(*this, device, n, ownPanel, buttonId(n));
    }

    kelm_string slot;
    routerName(device, db, mapping + mixSlotEntry, slot);
    mixSlot = slot.toInt();
    // Slot 0 is no mix: registering it, or writing edits into it, would touch a slot that holds
    // something else.
    if (mixSlot <= 0) {
        debug("Bay_Mix_Membership >>>>>> no mix slot in entry %1: '%2'", kelm_string(mapping + mixSlotEntry), slot);
        mixSlot = 0;
        dropRegistration();
        return;
    }
    // Without 'ADD' the registration replaces the old slot's on the same device; one left on
    // the old intercom serves nothing now.
    if (registeredDevice != device) {
        dropRegistration();
    }
    infoRegister(device, mixSlot, mixSlot, false);
    infoPoll(device, mixSlot, mixSlot);
    registeredDevice = device;
}

// The member list is compared as text with the source written in decimal, as the mix's owner
// writes it: a "None" key (source 0) counts as a member when "0" is listed, and "05" is not 5.
bool Bay_Mix_Membership::isMember(int source) const { return members.find(kelm_string(source)) >= 0; }

void Bay_Mix_Membership::buttonCallback(buttonNotify* notify) {
    // A key sends "pressed" and then "released": acting on both would add the source and, once
    // the mix has answered in between, take it out again.
    if (notify->panel() != ownPanel || notify->value() != "pressed") {
        return;
    }
    const int button = buttonNumber(notify->id());
    if (button == 0) {
        return;
    }
    if (!keys.isRead()) {
        debug("Bay_Mix_Membership >>>>>> %1 refused: waits for the sources of intercom %2, nothing written",
              notify->id(), instance);
        return;
    }
    const int source = keys.sourceOf(button);
    // A "None" key names no source, and without a mix slot there is no list to edit.
    if (source <= 0 || mixSlot <= 0 || device <= 0) {
        return;
    }
    if (!membersRead) {
        debug("Bay_Mix_Membership >>>>>> %1 refused: waits for the member list of mix slot %2, nothing written",
              notify->id(), kelm_string(mixSlot));
        return;
    }
    const kelm_string edit = isMember(source) ? MixMembershipEdit::remove(source) : MixMembershipEdit::add(source);
    infoWrite(device, edit, mixSlot, false);
}

void Bay_Mix_Membership::revertiveCallback(revertiveNotify* notify) {
    if (notify->kind() != kelmKindInfo || mixSlot <= 0 || notify->device() != device ||
        notify->index() != mixSlot) {
        return;
    }
    members = kelm_stringlist(notify->text(), ',');
    membersRead = true;
    showMembers();
}

void Bay_Mix_Membership::showMembers() {
    for (int n = 1; n <= buttonCount; ++n) {
        textPut("statesheet", isMember(keys.sourceOf(n)) ? memberLook : otherLook, ownPanel, buttonId(n));
    }
}

KELM_CLIENT_SCRIPT(Bay_Mix_Membership)
