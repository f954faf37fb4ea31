#include "tarnmoor/slot_map.h"

#include <climits>

namespace tarnmoor {

SlotClass ClassifySlot(int slot, int ownWorkstation)
{
    SlotClass result;
    if (slot == kReloadSlot) {
        result.kind = SlotKind::Reload;
    } else if (slot == AllowedNetworksSlot(ownWorkstation)) {
        result.kind = SlotKind::AllowedNetworks;
    } else if (slot > kPinSlotBase && slot <= kLastPinSlot) {
        result.kind = SlotKind::NetworkPin;
        result.networkId = slot - kPinSlotBase;
    } else if (slot >= 0 && slot <= kLastSwitchSlot) {
        result.kind = SlotKind::SwitchField;
        result.switchNumber = slot / kSlotsPerSwitch;
        result.field = slot % kSlotsPerSwitch;
    }
    return result;
}

bool IsReloadRequest(const wxString& text)
{
    return text == "RELOAD_STUDIOS";
}

int ParseFieldValue(const wxString& text)
{
    // Read like atoi, but saturate instead of overflowing on long digit runs. Everything from
    // the first colon on is ignored, which the scan does by stopping at the first non-digit.
    const wxStringCharType* p = text.wx_str();
    const wxStringCharType* const end = p + text.length();
    while (p != end && (*p == ' ' || (*p >= '\t' && *p <= '\r'))) {
        ++p;
    }
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    constexpr long long kLimit = static_cast<long long>(INT_MAX) + 1;
    long long value = 0;
    for (; p != end && *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > kLimit) {
            value = kLimit;
        }
    }
    if (negative) {
        value = -value;
    }
    if (value > INT_MAX) {
        return INT_MAX;
    }
    return value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

}  // namespace tarnmoor
