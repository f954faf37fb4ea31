#include "MixerSendStrip.h"

#include "kelm_export.h"
#include "kelm_studer_desk.h"

namespace {

const char* const ownPanel = "1";
const char* const destKey = "Dest";
const char* const tallyLabel = "Tally";
const char* const gainLabel = "Gain";

const int refreshTimer = 1;
const int refreshDelayMs = 50;

const char* const selectedSheet = "StudioStuder_dest_selected";
const char* const deselectedSheet = "StudioStuder_dest_deselected";

}  // namespace

MixerSendStrip::MixerSendStrip(kelm_client_callback* host, const char* path)
    : kelm_script_helper(host, path), device(0), dest(0), selected(0), type(0), ember(0), gainSlot(0), tally(0), tallyRead(false) {
    introspection.events({"notify=*"})
        .commands({"myParam=[value]"})
        .setting("dest", dest)
        .setting("type", type)
        .setting("ember", ember);
    panelShow(ownPanel, "MixerSendStrip.kelm_ui");
}

kelm_string MixerSendStrip::parentCallback(parentNotify* notify) {
    const kelm_string command = notify->command();
    const kelm_string value = notify->value();
    const int number = value.toInt();

    if (command == "instance") {
        // Another desk: the output stays, but its tally and gain are read there before a press
        // tells the screen anything, and the refresh that reads them is started here, or a strip
        // whose page keeps its output would refuse every press for good.
        if (storeInstance(value, instance, device)) {
            tallyRead = false;
            timerStart(refreshTimer, refreshDelayMs);
        }
    } else if (command == "dest") {
        if (number != dest) {
            dest = number;
            tallyRead = false;
            // The screen sends instance, type and ember with the output; the delay lets the
            // refresh see all of them.
            timerStart(refreshTimer, refreshDelayMs);
        }
    } else if (command == "type") {
        type = number;
    } else if (command == "ember") {
        ember = number;
    } else if (command == "selected") {
        selected = number;
        showSelected(selected == dest);
    }
    return kelm_string();
}

void MixerSendStrip::timerCallback(int id) {
    timerStop(id);
    if (id == refreshTimer) {
        refresh();
    }
}

void MixerSendStrip::refresh() {
    // The gain shown so far was the previous output's: its slot's later states are not this
    // output's, whether or not this one has a gain control.
    gainSlot = 0;
    gainText = kelm_string();
    if (dest <= 0) {
        // An output taken away blanks the strip; earlier registrations stay with the host.
        textPut("text", " ", ownPanel, destKey);
        textPut("text", " ", ownPanel, tallyLabel);
        textPut("text", " ", ownPanel, gainLabel);
        return;
    }
    const int tallySlot = StuderDeskSlots::outputSourceSlot(dest);
    if (tallySlot == 0) {
        debug("MixerSendStrip:: output %1 has no slot on the desk\n", kelm_string(dest));
        return;
    }
    infoRegister(device, tallySlot, tallySlot, false);
    infoPoll(device, tallySlot, tallySlot);

    kelm_string name;
    routerName(device, StuderDeskSlots::outputNameDatabase, dest, name);
    textPut("text", name, ownPanel, destKey);

    const int slot = StuderDeskSlots::gainStateSlot(type, ember);
    if (slot == 0) {
        // An output without a gain control in either bank shows no gain, not the last one's.
        textPut("text", " ", ownPanel, gainLabel);
        return;
    }
    gainSlot = slot;
    infoRegister(device, gainSlot, gainSlot, true);
    infoPoll(device, gainSlot, gainSlot);
}

void MixerSendStrip::revertiveCallback(revertiveNotify* notify) {
    if (notify->device() != device) {
        return;
    }
    const int index = notify->index();
    const int tallySlot = StuderDeskSlots::outputSourceSlot(dest);
    if (tallySlot > 0 && index == tallySlot) {
        tally = notify->text().toInt();
        tallyRead = true;
        kelm_string name;
        routerName(device, StuderDeskSlots::sourceNameDatabase, tally, name);
        textPut("text", name, ownPanel, tallyLabel);
        if (selected == dest) {
            hostNotify(kelm_string("destTally=%1").arg(tally));
        }
    } else if (gainSlot > 0 && index == gainSlot) {
        gainText = notify->text();
        const StuderDeskSlots::GainState gain = StuderDeskSlots::GainState::parse(gainText);
        textPut("text", kelm_string("%1 dB").arg(gain.decibels), ownPanel, gainLabel);
    }
}

void MixerSendStrip::buttonCallback(buttonNotify* notify) {
    if (notify->panel() != ownPanel || notify->id() != destKey) {
        return;
    }
    // The screen hands destTally to the take as the source of an undo: before this output's
    // tally is read it would be 0 or the previous output's source.
    if (StuderDeskSlots::outputSourceSlot(dest) == 0) {
        // No tally slot will ever answer for it: nothing to wait for.
        debug("MixerSendStrip:: press refused: the strip shows no desk output (%1), nothing sent\n", kelm_string(dest));
        return;
    }
    if (!tallyRead) {
        debug("MixerSendStrip:: press refused: waits for the tally of output %1, nothing sent\n", kelm_string(dest));
        return;
    }
    // Press and release alike: the three events only restate the strip's state, so a second
    // round leaves the screen where the first put it.
    hostNotify(kelm_string("dest=%1").arg(dest));
    hostNotify(kelm_string("destTally=%1").arg(tally));
    hostNotify(kelm_string("gain=%1,%2").arg(type).arg(ember));
    showSelected(true);
}

void MixerSendStrip::showSelected(bool isSelected) {
    textPut("statesheet", isSelected ? selectedSheet : deselectedSheet, ownPanel, destKey);
}

KELM_CLIENT_SCRIPT(MixerSendStrip)
