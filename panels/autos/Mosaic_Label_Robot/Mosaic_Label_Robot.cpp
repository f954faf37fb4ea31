#include "Mosaic_Label_Robot.h"

#include "kelm_config.h"
#include "kelm_export.h"
#include "kelm_multiviewer_labels.h"

namespace {

const char* const ownPanel = "1";
const int labelSlotOffset = 100;  // multiviewer slot 100 + i: the label of input i
const int tallySlotOffset = 200;  // multiviewer slot 200 + i: the tally of input i
const char* const noSource = "0", *const routerSource = "1", *const combinerSource = "2";

// A destination as a source entry gives it: a whole number above 0, in digits only.
bool isDestination(const kelm_string& text) {
    if (text.isEmpty()) return false;
    for (const char c : text.str())
        if (c < '0' || c > '9') return false;
    return text.toInt() > 0;
}

}  // namespace

Mosaic_Label_Robot::Mosaic_Label_Robot(kelm_client_callback* host, const char* path) : kelm_script_helper(host, path) {
    panelShow(ownPanel, "p1.kelm_ui", "");
}

Mosaic_Label_Robot::~Mosaic_Label_Robot() { link.reset(); }

kelm_string Mosaic_Label_Robot::parentCallback(parentNotify* notify) {
    if (notify->command() == "instance" && notify->value() != instance) {
        instance = notify->value();
        loadConfiguration();
    }
    return kelm_string();
}

void Mosaic_Label_Robot::buttonCallback(buttonNotify*) {}

void Mosaic_Label_Robot::timerCallback(int id) { timerStop(id); }

int Mosaic_Label_Robot::memberDevice(const char* member, kelm_string& memberInstance) {
    const kelm_config node(kelm_string("%1.%2.%3").arg("instances").arg(instance).arg(member));
    memberInstance = node.attr("instance");
    int device = 0, offset = 0;
    lookupInstance(memberInstance, &device, &offset);
    return device;
}

kelm_string Mosaic_Label_Robot::labelName(int database, int entry) {
    kelm_string text;
    routerName(labelDevice, database, entry, text);
    return text;
}

void Mosaic_Label_Robot::loadConfiguration() {
    const bool reload = link != nullptr;
    if (reload) {
        forgetMultiviewer();
    }
    multiviewerDevice = memberDevice("Kaleido", multiviewerInstance);
    if (reload) {
        show("REDUNDANCY", kelm_string("%1: ??").arg(multiviewerDevice));
        textPut("statesheet", "enum_alarm", ownPanel, "REDUNDANCY");
    }
    labelDevice = memberDevice("TempLabels", labelInstance);
    routerDevice = memberDevice("Router", routerInstance);
    combinerDevice = memberDevice("Combiner", combinerInstance);
    mixerDevice = memberDevice("Mixer", mixerInstance);
    inputCount = getDatabaseSize(multiviewerDevice, 1);
    mixerSize = getDatabaseSize(mixerDevice, 1);

    routerDestinations.clear();
    combinerDestinations.clear();
    temporaryFlags.clear();
    sourceTypes.clear();
    routerDestinations.setCount(inputCount, "0");
    combinerDestinations.setCount(inputCount, "0");
    temporaryFlags.setCount(inputCount, "0");
    sourceTypes.setCount(inputCount, "0");

    // The text after "R" is a combiner destination and a number above 0 a studio router
    // destination, each kept as written for the match with revertives. An entry of any other
    // form, an empty one included, leaves the input fed by nothing: taken as a destination it
    // would be destination 0, whose revertive would land on an input whose "0" only says that
    // the device does not feed it.
    for (int i = 1; i <= inputCount; ++i) {
        const kelm_string source = labelName(TempLabelSlots::inputSourceDatabase, i);
        if (source.startsWith("R") && isDestination(source.mid(1))) {
            const kelm_string destination = source.mid(1);
            combinerDestinations.replaceItem(destination, i - 1);
            routerRegister(combinerDevice, destination.toInt(), destination.toInt(), true);
            sourceTypes.replaceItem(combinerSource, i - 1);
        } else if (isDestination(source)) {
            routerDestinations.replaceItem(source, i - 1);
            routerRegister(routerDevice, source.toInt(), source.toInt(), true);
            sourceTypes.replaceItem(routerSource, i - 1);
        } else if (source != noSource) {
            debug("Mosaic_Label_Robot >>>>>> MV input %1 (%2): source '%3' is none of R<n>, <n> or 0, fed by nothing",
                  kelm_string(i), labelName(TempLabelSlots::inputNameDatabase, i), source);
        }
    }

    link.reset();
    link = std::make_unique<zdRemoteDrive>(this, "zdRemoteDrive");
    debug("Mosaic_Label_Robot >>>>>> connecting to multiviewer infodriver %1", kelm_string(multiviewerDevice));
    link->connectDriver('I', multiviewerDevice, 1);

    infoRegister(mixerDevice, 1, mixerSize, false);
    infoPoll(mixerDevice, 1, mixerSize);
    infoRegister(labelDevice, 1, inputCount, false);
    infoRegister(labelDevice, TempLabelSlots::flagSlot(1), TempLabelSlots::flagSlot(inputCount), true);
    infoPoll(labelDevice, TempLabelSlots::flagSlot(1), TempLabelSlots::flagSlot(inputCount));
    debug("Mosaic_Label_Robot >>>>>> Composite = %1, Kaleido = %2, TempLabels = %3, Router = %4, Combiner = %5, Mixer = %6",
          instance, multiviewerInstance, labelInstance, routerInstance, combinerInstance, mixerInstance);
}

void Mosaic_Label_Robot::forgetMultiviewer() {
    // TX was the state of the multiviewer driver configured before: nothing is written to the
    // new multiviewer until its own driver has said it is TX, and the screen shows its state as
    // unknown until then. The destinations the old inputs showed are no longer watched.
    link.reset();
    tx = false;
    show("MV_STATUS", "Disconnected");
    textPut("statesheet", "enum_alarm", ownPanel, "MV_STATUS");
    for (const int device : {routerDevice, combinerDevice}) {
        if (device > 0) {
            routerUnregister(device);
        }
    }
}

void Mosaic_Label_Robot::revertiveCallback(revertiveNotify* notify) {
    const int device = notify->device();
    const int index = notify->index();
    const kelm_string text = notify->text();
    if (device == mixerDevice) {
        mixerTally(index, text);
    } else if (device == labelDevice) {
        if (index >= 1 && index <= inputCount)
            temporaryLabel(index, text);
        else if (index > TempLabelSlots::flagOffset && index <= TempLabelSlots::flagSlot(inputCount))
            flagChanged(index - TempLabelSlots::flagOffset, text);
    } else if (device == routerDevice) {
        crosspoint(routerSource, routerDestinations, index, text);
    } else if (device == combinerDevice) {
        crosspoint(combinerSource, combinerDestinations, index, text);
    }
}

void Mosaic_Label_Robot::mixerTally(int slot, const kelm_string& text) {
    const int input = labelName(TempLabelSlots::tallyInputDatabase, slot).toInt();
    if (input == 0 || !tx) return;
    // The input is a name of the label device: one below 1 or past the last slot would put the
    // tally on another input's label or tally slot.
    const std::optional<int> tallySlot = boundedSum(tallySlotOffset, input);
    if (input < 0 || !tallySlot) {
        debug("Mosaic_Label_Robot >>>>>> mixer slot %1 names MV input %2, which has no tally slot", kelm_string(slot),
              kelm_string(input));
        return;
    }
    if (text == "1") {
        infoWrite(multiviewerDevice, "1", *tallySlot, false);
        show("LBL_TALLY_ONAIR", kelm_string("MV input %1 is on-air").arg(input));
    } else if (text == "0") {
        infoWrite(multiviewerDevice, "0", *tallySlot, false);
    }
}

void Mosaic_Label_Robot::temporaryLabel(int input, const kelm_string& text) {
    if (temporaryFlags[input - 1].toInt() != 1 || !tx) return;
    const kelm_string name = labelName(TempLabelSlots::inputNameDatabase, input);
    writeLabel(input, kelm_string("%1%2%3").arg(name).arg("-").arg(text));
}

void Mosaic_Label_Robot::flagChanged(int input, const kelm_string& text) {
    const int flag = text.toInt();
    temporaryFlags.replaceItem(kelm_string(flag), input - 1);
    if (flag == 1) {
        infoPoll(labelDevice, input, input);
    } else if (flag == 0) {
        const kelm_string type = sourceTypes[input - 1];
        if (type == routerSource) {
            const int destination = routerDestinations[input - 1].toInt();
            routerPoll(routerDevice, destination, destination);
        } else if (type == combinerSource) {
            const int destination = combinerDestinations[input - 1].toInt();
            routerPoll(combinerDevice, destination, destination);
        } else if (type == noSource && tx) {
            const kelm_string name = labelName(TempLabelSlots::inputNameDatabase, input);
            writeLabel(input, name);
            show("LBL_UMD_TITLE", kelm_string("MV input %1 label=%2").arg(input).arg(name));
        }
    }
}

// The destination is looked for as decimal text among the inputs that the device feeds, the
// first one in configuration order: "012" is not destination 12, and the "0" an input keeps for
// the device that does not feed it is no destination at all.
void Mosaic_Label_Robot::crosspoint(const char* sourceType, const kelm_stringlist& destinations, int destination,
                                    const kelm_string& text) {
    if (!tx) return;
    const kelm_string wanted(destination);
    for (int position = 0; position < sourceTypes.count(); ++position) {
        if (sourceTypes[position] != sourceType || destinations[position] != wanted) continue;
        const int input = position + 1;
        const kelm_string name = labelName(TempLabelSlots::inputNameDatabase, input);
        const kelm_string label = kelm_string("%1%2%3").arg(name).arg("-").arg(text);
        writeLabel(input, label);
        show("LBL_RTR_REVERTIVE", kelm_string("MV input %1 label=%2").arg(input).arg(label));
        return;
    }
}

void Mosaic_Label_Robot::writeLabel(int input, const kelm_string& text) {
    infoWrite(multiviewerDevice, text, labelSlotOffset + input, false);
}

void Mosaic_Label_Robot::show(const char* control, const kelm_string& text) { textPut("text", text, ownPanel, control); }

void Mosaic_Label_Robot::zdeConnected(int device) {
    if (device != multiviewerDevice) return;
    show("MV_STATUS", "Connected");
    textPut("statesheet", "enum_normal", ownPanel, "MV_STATUS");
}

void Mosaic_Label_Robot::zdeDisconnected(int device) {
    if (device != multiviewerDevice) return;
    show("MV_STATUS", "Disconnected");
    textPut("statesheet", "enum_alarm", ownPanel, "MV_STATUS");
}

void Mosaic_Label_Robot::zdeTxRxState(int device, int state) {
    if (device != multiviewerDevice) return;
    tx = state == 2;
    show("REDUNDANCY", state == 1 ? kelm_string("RX only")
                       : state == 2 ? kelm_string("TX")
                                    : kelm_string("%1: ??").arg(multiviewerDevice));
    textPut("statesheet", tx ? "enum_normal" : "enum_alarm", ownPanel, "REDUNDANCY");
}

bool Mosaic_Label_Robot::ExtHostCommand(int, int, int, std::string, int) { return false; }

KELM_CLIENT_SCRIPT(Mosaic_Label_Robot)
