#include "kelm_router_formats.h"

#include "kelm_script_helper.h"

DevicePairSlot splitOverDevicePair(int number, DevicePairRange range) {
    DevicePairSlot at;
    if (number <= 0) {
        return at;
    }
    if (number <= devicePairSplit) {
        at.device = DevicePairSlot::first;
        at.slot = number;
        return at;
    }
    if (number <= 2 * devicePairSplit || range == DevicePairRange::openEnded) {
        at.device = DevicePairSlot::second;
        at.slot = number - devicePairSplit;
    }
    return at;
}

int deviceOfPair(const DevicePairSlot& at, int device1, int device2) {
    const int device = at.device == DevicePairSlot::first ? device1 : at.device == DevicePairSlot::second ? device2 : 0;
    return device > 0 ? device : 0;
}

CFQueueState::CFQueueState(const kelm_string& text) : text_(text), items_(text, ',') {}

int CFQueueState::top() const { return items_[0].toInt(); }

int CFQueueState::positionOf(int destination) const {
    // A destination of 0 or less is not a router destination; matching it against an item that
    // merely reads as 0 would put an unset key "in" every queue.
    if (destination <= 0) {
        return -1;
    }
    return items_.find(kelm_string(destination));
}

kelm_stringlist CFQueueState::waiting() const {
    kelm_stringlist rest;
    for (int i = 1; i < items_.count(); ++i) {
        rest << items_[i];
    }
    return rest;
}

namespace CFQueueCommand {
namespace {

kelm_string withDestination(const char* verb, int queueSlot, int queueSlot2, int destination) {
    return kelm_string("%1 %2 %3 %4").arg(verb).arg(queueSlot).arg(queueSlot2).arg(destination);
}

}  // namespace

kelm_string add(int queueSlot, int queueSlot2, int destination) {
    return withDestination("A", queueSlot, queueSlot2, destination);
}

kelm_string remove(int queueSlot, int queueSlot2, int destination) {
    return withDestination("R", queueSlot, queueSlot2, destination);
}

kelm_string next(int queueSlot, int queueSlot2, int destination) {
    return withDestination("N", queueSlot, queueSlot2, destination);
}

kelm_string swap(int queueSlot, int queueSlot2) {
    return kelm_string("%1 %2 %3").arg("S").arg(queueSlot).arg(queueSlot2);
}

void write(kelm_script_helper& component, int controlDevice, const kelm_string& command) {
    component.infoWrite(controlDevice, command, controlSlot, false);
}

}  // namespace CFQueueCommand

kelm_string DestLockState::letter() const {
    switch (value_) {
    case locked:
        return "M";
    case cleanFeed:
        return "C";
    case fader:
        return "F";
    default:
        return kelm_string();
    }
}

int packageListItem(const kelm_string& levelList, int position) {
    return kelm_stringlist(levelList, ',')[position].toInt();
}

int packageListItem(const kelm_string& levelList, int position, int shift) {
    const std::optional<int> place = boundedSum(position, shift);
    return place ? packageListItem(levelList, *place) : 0;
}
