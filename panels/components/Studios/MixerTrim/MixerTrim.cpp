#include "MixerTrim.h"

#include "kelm_export.h"
#include "kelm_studer_desk.h"

#include <algorithm>
#include <climits>

namespace {

const char* const ownPanel = "1";
const char* const tallyLabel = "Tally";
const char* const bargraph = "Bargraph";

const int refreshTimer = 1;
const int refreshDelayMs = 50;

struct GainStep {
    const char* key;
    int step;
};
const GainStep gainSteps[] = {{"Up", 10}, {"Big_Up", 100}, {"Down", -10}, {"Big_Down", -100}};
const char* const flatKey = "Flat";

}  // namespace

MixerTrim::MixerTrim(kelm_client_callback* host, const char* path)
    : kelm_script_helper(host, path),
      device(0),
      type(0),
      ember(0),
      gainSlot(0),
      commandSlot(0),
      aimed(false),
      gainRead(false),
      current(0) {
    introspection.events({"notify=*"})
        .commands({"myParam=[value]"})
        .setting("type", type)
        .setting("ember", ember);
    panelShow(ownPanel, "MixerTrim.kelm_ui");
}

kelm_string MixerTrim::parentCallback(parentNotify* notify) {
    const kelm_string command = notify->command();
    const kelm_string value = notify->value();

    if (command == "instance") {
        if (storeInstance(value, instance, device)) {
            // Another desk: the keys wait for its gain, and the refresh that reads it starts
            // here rather than at the next strip press, which may never come.
            gainRead = false;
            refreshAimedControl();
        }
    } else if (command == "type") {
        if (value.toInt() != type) {
            // The bank takes effect at the next refresh; until then the command slot is the old
            // bank's and nothing read belongs to the new one.
            type = value.toInt();
            aimed = false;
            gainRead = false;
            refreshAimedControl();
        }
    } else if (command == "ember") {
        // Every ember refreshes, changed or not: the screen re-aims the trim with each press.
        ember = value.toInt();
        aimed = false;
        timerStart(refreshTimer, refreshDelayMs);
    }
    return kelm_string();
}

// The screen sends type and ember together: the timer restarted by the ember makes one refresh.
// Without a chosen control there is nothing to read, and the trim keeps its blank look.
void MixerTrim::refreshAimedControl() {
    if (ember > 0) {
        timerStart(refreshTimer, refreshDelayMs);
    }
}

void MixerTrim::timerCallback(int id) {
    timerStop(id);
    if (id == refreshTimer) {
        refresh();
    }
}

void MixerTrim::refresh() {
    if (ember <= 0) {
        textPut("text", "-", ownPanel, tallyLabel);
        textPut("value", "0", ownPanel, bargraph);
        enableSteps(false);
        return;
    }
    enableSteps(true);
    const int base = StuderDeskSlots::gainBankBase(type);
    if (base == 0) {
        return;
    }
    const int slot = StuderDeskSlots::gainStateSlot(type, ember);
    if (slot == 0) {
        debug("MixerTrim:: gain control %1 has no slot in bank %2\n", kelm_string(ember), kelm_string(type));
        return;
    }
    if (slot != gainSlot) {
        gainRead = false;
    }
    commandSlot = base;
    gainSlot = slot;
    aimed = true;
    infoRegister(device, gainSlot, gainSlot, true);
    infoPoll(device, gainSlot, gainSlot);
}

void MixerTrim::enableSteps(bool enable) {
    for (const GainStep& step : gainSteps) {
        if (enable) {
            controlEnable(ownPanel, step.key);
        } else {
            controlDisable(ownPanel, step.key);
        }
    }
}

void MixerTrim::revertiveCallback(revertiveNotify* notify) {
    if (notify->device() != device || gainSlot <= 0 || notify->index() != gainSlot) {
        return;
    }
    gainText = notify->text();
    gainRead = aimed;
    const StuderDeskSlots::GainState gain = StuderDeskSlots::GainState::parse(gainText);
    current = gain.rawValue();
    textPut("text", kelm_string("%1 dB").arg(gain.decibels), ownPanel, tallyLabel);
    textPut("value", gain.raw, ownPanel, bargraph);
}

bool MixerTrim::newGainFor(const kelm_string& key, int* raw) const {
    if (key == flatKey) {
        *raw = StuderDeskSlots::flatGain;
        return true;
    }
    for (const GainStep& step : gainSteps) {
        if (key == step.key) {
            // The desk bounds the value; the trim only keeps the sum within a number's range.
            const long long sum = static_cast<long long>(current) + step.step;
            *raw = static_cast<int>(std::min<long long>(std::max<long long>(sum, INT_MIN), INT_MAX));
            return true;
        }
    }
    return false;
}

void MixerTrim::buttonCallback(buttonNotify* notify) {
    if (notify->panel() != ownPanel) {
        return;
    }
    const kelm_string key = notify->id();
    int raw = 0;
    if (!newGainFor(key, &raw)) {
        return;
    }
    // One step per press: a key's release would step again, and twice if the desk answered
    // in between.
    if (notify->value() == "released") {
        return;
    }
    // Without a chosen output the command slot is 0 or another output's bank: nothing to write.
    if (!aimed) {
        debug("MixerTrim:: no gain control chosen (type %1, ember %2): %3 ignored\n", kelm_string(type),
              kelm_string(ember), key);
        return;
    }
    // Every key writes to the control whose gain it last read, Flat included: a step carries
    // that gain, and no key acts on a desk or control the trim has not read since it was aimed.
    if (!gainRead) {
        debug("MixerTrim:: %1 refused: waits for the gain of control %2 on slot %3 of device %4, nothing written\n",
              key, kelm_string(ember), kelm_string(gainSlot), kelm_string(device));
        return;
    }
    infoWrite(device, StuderDeskSlots::gainCommand(ember, raw), commandSlot, false);
}

KELM_CLIENT_SCRIPT(MixerTrim)
