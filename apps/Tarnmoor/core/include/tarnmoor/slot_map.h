// Meaning of the slots of the studio's infodriver device.
#pragma once

#include <wx/string.h>

namespace tarnmoor {

constexpr int kCommandSlot = 2;
constexpr int kReloadSlot = 5;
constexpr int kLastSwitchSlot = 1999;
constexpr int kPinSlotBase = 2100;          // 2100 + network id, ids 1..100
constexpr int kLastPinSlot = 2200;
constexpr int kAllowedNetworksOffset = 3000;  // own workstation + 3000
constexpr int kFirstRegisteredSlot = 1;
constexpr int kLastRegisteredSlot = 4096;
constexpr int kSlotsPerSwitch = 10;

enum class SlotKind {
    Reload,            // slot 5
    AllowedNetworks,   // own workstation + 3000
    NetworkPin,        // 2101..2200
    SwitchField,       // 0..1999: field (slot % 10) of switch (slot / 10)
    Ignored,
};

struct SlotClass {
    SlotKind kind = SlotKind::Ignored;
    int switchNumber = 0;   // SwitchField
    int field = 0;          // SwitchField
    int networkId = 0;      // NetworkPin
};

// Checked in this order: reload slot, allowed-networks slot, PIN slots, switch slots.
SlotClass ClassifySlot(int slot, int ownWorkstation);

// Exactly "RELOAD_STUDIOS", case included.
bool IsReloadRequest(const wxString& text);

inline int AllowedNetworksSlot(int workstation) { return workstation + kAllowedNetworksOffset; }
inline int PinSlot(int networkId) { return kPinSlotBase + networkId; }
inline bool IsRegisteredSlot(int slot) { return slot >= kFirstRegisteredSlot && slot <= kLastRegisteredSlot; }

// Value of a switch field: the text before the first colon read as a decimal number (leading
// blanks, optional sign, leading digits; 0 when there are none), clamped to the int range.
int ParseFieldValue(const wxString& text);

}  // namespace tarnmoor
