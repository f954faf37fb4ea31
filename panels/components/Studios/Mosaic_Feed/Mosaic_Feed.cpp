#include "Mosaic_Feed.h"

#include "kelm_export.h"

namespace {

const char* const ownPanel = "1";
const char* const key = "MV";
const char* const normalControl = "Normal_Label";
const char* const temporaryControl = "Temp_Label";

const int refreshTimer = 1;
// Long enough for the instances the screen sends right after a slot to be looked up first.
const int refreshDelayMs = 100;

}  // namespace

Mosaic_Feed::Mosaic_Feed(kelm_client_callback* host, const char* path)
    : kelm_script_helper(host, path),
      umdDevice(-1),
      labelsDevice(-1),
      routerDevice(-1),
      combinerDevice(-1),
      slot(-1),
      selected(-1),
      mode(-1),
      registeredLabelsDevice(0),
      registeredFeedDevice(0) {
    introspection.events({"notify=*"})
        .commands({"myParam=[value]"})
        .setting("umdinstance", umdInstance)
        .setting("labelsinstance", labelsInstance)
        .setting("slot", slot, ComponentIntrospection::listedAndByName)
        .setting("stdrtrinstance", routerInstance)
        .setting("combinerinstance", combinerInstance)
        .setting("normal", normalLabel, ComponentIntrospection::byName)
        .setting("temp", temporaryLabel, ComponentIntrospection::byName);
    panelShow(ownPanel, "Mosaic_Feed.kelm_ui", kelm_string());
}

// ---- parameters -------------------------------------------------------------------------------

kelm_string Mosaic_Feed::parentCallback(parentNotify* notify) {
    const kelm_string command = notify->command();
    const kelm_string value = notify->value();

    // Instances are looked up every time they come: the device behind a name may have moved.
    if (command == "umdinstance") {
        umdInstance = value;
        lookupInstance(umdInstance, &umdDevice, nullptr);
    } else if (command == "labelsinstance") {
        labelsInstance = value;
        lookupInstance(labelsInstance, &labelsDevice, nullptr);
    } else if (command == "stdrtrinstance") {
        routerInstance = value;
        lookupInstance(routerInstance, &routerDevice, nullptr);
    } else if (command == "combinerinstance") {
        combinerInstance = value;
        lookupInstance(combinerInstance, &combinerDevice, nullptr);
    } else if (command == "slot") {
        const int number = value.toInt();
        if (number > 0 && TempLabelSlots::flagSlot(number) == 0) {
            debug("Mosaic_Feed slot '%1' has no flag slot: ignored", value);
        } else if (number != slot) {
            forgetInput();
            slot = number;
            timerStart(refreshTimer, refreshDelayMs);
        }
    } else if (command == "selected") {
        selected = value.toInt();
        textPut("statesheet", isSelected() ? "MVinput_selected" : "MVinput_deselected", ownPanel, key);
    }
    return kelm_string();
}

// ---- press and refresh ------------------------------------------------------------------------

void Mosaic_Feed::buttonCallback(buttonNotify* notify) {
    if (notify->panel() != ownPanel || notify->id() != key) {
        return;
    }
    // A tap is a press and a release; selecting the input once is enough.
    if (notify->value() == "released") {
        return;
    }
    hostNotify(kelm_string("slot=%1").arg(kelm_string(slot)));
    textPut("statesheet", "MVinput_selected", ownPanel, key);
}

void Mosaic_Feed::timerCallback(int id) {
    timerStop(id);
    if (id == refreshTimer) {
        refresh();
    }
}

void Mosaic_Feed::forgetInput() {
    // Until the refresh has read the new input, nothing of the old one may be shown, told to the
    // screen or answered to its textGet as the new input's: the screen puts the answer on its
    // keyboard, from which the label is written back to the new input's slot.
    source = TempLabelSlots::InputSource();
    sourceText = kelm_string();
    normalLabel = kelm_string();
    temporaryLabel = kelm_string();
    mode = -1;
    showText(normalControl, kelm_string());
    showText(temporaryControl, kelm_string());
}

void Mosaic_Feed::dropRegistrations(const TempLabelSlots::InputSource& next) {
    // The label slots of the input shown before, and its feed where the new input has none on
    // that device (a registration without the add flag replaces it otherwise).
    if (registeredLabelsDevice > 0) {
        infoUnregister(registeredLabelsDevice);
        registeredLabelsDevice = 0;
    }
    const int nextDevice = next.feed == TempLabelSlots::InputSource::combiner ? combinerDevice
                           : next.feed == TempLabelSlots::InputSource::router ? routerDevice
                                                                               : 0;
    if (registeredFeedDevice > 0 && registeredFeedDevice != nextDevice) {
        routerUnregister(registeredFeedDevice);
    }
    registeredFeedDevice = nextDevice;
}

void Mosaic_Feed::refresh() {
    using namespace TempLabelSlots;
    showText(normalControl, kelm_string());
    showText(temporaryControl, kelm_string());

    kelm_string inputName;
    if (slot <= 0) {
        showText(key, " ");
    } else {
        routerName(labelsDevice, inputNameDatabase, slot, inputName);
        showText(key, inputName);
    }

    sourceText = kelm_string();
    routerName(labelsDevice, inputSourceDatabase, slot, sourceText);
    source = InputSource::parse(sourceText);
    dropRegistrations(source);
    if (source.feed != InputSource::none) {
        // Without the add flag: the tile watches only its current destination on that device.
        const int device = source.feed == InputSource::combiner ? combinerDevice : routerDevice;
        routerRegister(device, source.destination, source.destination, false);
        routerPoll(device, source.destination, source.destination);
        normalLabel = kelm_string();
    } else {
        showText(normalControl, inputName);
        normalLabel = inputName;
    }

    // A negative slot is no input; its slots would belong to other inputs.
    if (slot < 0) {
        return;
    }
    infoRegister(labelsDevice, labelSlot(slot), labelSlot(slot), true);
    registeredLabelsDevice = labelsDevice;
    infoPoll(labelsDevice, labelSlot(slot), labelSlot(slot));
    infoRegister(labelsDevice, flagSlot(slot), flagSlot(slot), true);
    infoPoll(labelsDevice, flagSlot(slot), flagSlot(slot));
}

// ---- revertives -------------------------------------------------------------------------------

void Mosaic_Feed::revertiveCallback(revertiveNotify* notify) {
    const revertiveNotify& r = *notify;
    if (labelsDevice > 0 && r.device() == labelsDevice && r.kind() == kelmKindInfo) {
        if (slot < 0) {
            return;
        }
        if (r.index() == TempLabelSlots::labelSlot(slot)) {
            showTemporaryLabel(r.text());
        } else if (r.index() == TempLabelSlots::flagSlot(slot)) {
            showFlag(r.text());
        }
        return;
    }
    if (isFeedRevertive(r)) {
        showNormalLabel(r.text());
    }
}

bool Mosaic_Feed::isFeedRevertive(const revertiveNotify& revertive) const {
    using TempLabelSlots::InputSource;
    if (source.feed == InputSource::none || revertive.kind() != kelmKindRouter ||
        revertive.index() != source.destination) {
        return false;
    }
    const int device = source.feed == InputSource::combiner ? combinerDevice : routerDevice;
    return device > 0 && revertive.device() == device;
}

void Mosaic_Feed::showTemporaryLabel(const kelm_string& text) {
    temporaryLabel = text;
    showText(temporaryControl, temporaryLabel);
    if (isSelected()) {
        hostNotify(kelm_string("temp=%1").arg(temporaryLabel));
    }
}

void Mosaic_Feed::showFlag(const kelm_string& text) {
    using TempLabelSlots::LabelFlag;
    mode = text.toInt();
    hostNotify(kelm_string("mode=%1").arg(kelm_string(mode)));
    switch (TempLabelSlots::readFlag(text)) {
        case LabelFlag::temporary:
            controlDisable(ownPanel, normalControl);
            controlEnable(ownPanel, temporaryControl);
            break;
        case LabelFlag::normal:
            controlEnable(ownPanel, normalControl);
            controlDisable(ownPanel, temporaryControl);
            break;
        case LabelFlag::other:
            break;
    }
}

void Mosaic_Feed::showNormalLabel(const kelm_string& text) {
    normalLabel = text;
    showText(normalControl, normalLabel);
    if (isSelected()) {
        hostNotify(kelm_string("normal=%1").arg(normalLabel));
    }
}

void Mosaic_Feed::showText(const char* control, const kelm_string& text) {
    textPut("text", text, ownPanel, control);
}

KELM_CLIENT_SCRIPT(Mosaic_Feed)
