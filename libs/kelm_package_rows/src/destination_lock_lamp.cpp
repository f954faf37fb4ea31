/*
 * Shows on a row's lamp whether the destination at the followed index is locked. The lock devices
 * arrive as parameters and are looked up to device numbers, then follow turns direction and index
 * into one slot on one of the two devices and watch registers and polls it. The answer comes back
 * through revertive, which compares it with the registered device and slot before it touches the
 * lamp. Parameters therefore have to be in place before follow is called for them to count.
 */
#include "kelm_package_rows.h"

#include "kelm_router_formats.h"

using namespace packageRowControls;

namespace {

const char* const lockedColour = "red";

}  // namespace

// The value -1 means no device found or no slot watched; follow and revertive test for it.
DestinationLockLamp::DestinationLockLamp(kelm_script_helper& row, const char* name)
    : row_(row), name_(name), device1_(-1), device2_(-1), registeredDevice_(-1), registeredSlot_(-1) {}

// True means the name was recognised, even when the value is unchanged and no lookup is made. A
// newly found device is used from the next follow.
bool DestinationLockLamp::parameter(const kelm_string& command, const kelm_string& value) {
    if (command == "lockinstance1") {
        if (value != instance1_) {
            instance1_ = value;
            device1_ = row_.lookupDevice(instance1_);
            kelm_script_helper::debug("%1:: lockinstance1=%2 device=%3", name_, instance1_, kelm_string(device1_));
        }
        return true;
    }
    if (command == "lockinstance2") {
        if (value != instance2_) {
            instance2_ = value;
            device2_ = row_.lookupDevice(instance2_);
            kelm_script_helper::debug("%1:: lockinstance2=%2 device=%3", name_, instance2_, kelm_string(device2_));
        }
        return true;
    }
    return false;
}

void DestinationLockLamp::settings(kelm_stringlist& lines) const {
    lines << kelm_string("lockinstance1=%1").arg(instance1_);
    lines << kelm_string("lockinstance2=%1").arg(instance2_);
}

// The lamp is used for direction 1 with a first lock device and a nonzero index. Any other
// combination ends the watch.
void DestinationLockLamp::follow(int direction, int index) {
    if (direction == 1 && device1_ != -1 && index != 0) {
        row_.controlShow(ownPanel, lockLamp);
        // Indexes past 8192 stay on the second device, as every index above 4096 does.
        const DevicePairSlot at = splitOverDevicePair(index, DevicePairRange::openEnded);
        if (at.device == DevicePairSlot::first) {
            watch(device1_, at.slot);
        } else if (at.device == DevicePairSlot::second) {
            if (device2_ == -1) {
                // No second lock infodriver was given: there is no lock to show for this index.
                kelm_script_helper::debug("%1:: no lock device for index %2", name_, kelm_string(index));
                if (registeredDevice_ >= 0) {
                    row_.infoUnregister(registeredDevice_);
                }
                // With the slot at -1, a late answer from the slot just released no longer matches
                // in revertive.
                registeredSlot_ = -1;
                clear();
            } else {
                watch(device2_, at.slot);
            }
        }
        return;
    }
    if (registeredDevice_ >= 0) {
        row_.infoUnregister(registeredDevice_);
        row_.controlHide(ownPanel, lockLamp);
        clear();
        kelm_script_helper::debug("%1:: lock display off, device %2 unregistered", name_, kelm_string(registeredDevice_));
    }
}

void DestinationLockLamp::watch(int device, int slot) {
    // Stored before the poll, because revertive compares each answer with these two fields.
    registeredDevice_ = device;
    registeredSlot_ = slot;
    row_.infoRegister(device, slot, slot, false);
    row_.infoPoll(device, slot, slot);
}

void DestinationLockLamp::clear() {
    row_.textPut("colour.background", noLockColour, ownPanel, lockLamp);
    row_.textPut("text", "", ownPanel, lockLamp);
}

bool DestinationLockLamp::revertive(const revertiveNotify& revertive) {
    // Only the slot being watched: a late revertive of the previous destination's slot must not
    // show that destination's lock on this one.
    if (revertive.kind() != kelmKindInfo || registeredDevice_ < 0 || revertive.device() != registeredDevice_ ||
        revertive.index() != registeredSlot_) {
        return false;
    }
    const DestLockState lock(revertive.text());
    // Text that gives no known state is consumed but leaves the lamp as it was.
    if (!lock.isKnown()) {
        return true;
    }
    // Unlocked is the one known state that gives grey; every other known state gives red.
    row_.textPut("colour.background", lock.value() == DestLockState::unlocked ? noLockColour : lockedColour,
                 ownPanel, lockLamp);
    row_.textPut("text", lock.letter(), ownPanel, lockLamp);
    return true;
}
