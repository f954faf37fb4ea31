#include "kelm_tv_network.h"

#include "kelm_script_helper.h"

namespace tv_network {

namespace {

// The largest distance of a slot from its distribution's or engine's number.
const int farthestSlot = 3150;

}  // namespace

int slotAt(int base, int n) { return boundedSum(base, n).value_or(0); }

bool hasSlots(int n) { return boundedSum(n, farthestSlot).has_value(); }

int slotNumber(const kelm_string& text) { return text.toInt(); }

ControlOwner decodeControlOwner(const kelm_string& text, int workstation) {
    const int owner = slotNumber(text);
    if (owner == workstation) {
        return ControlOwner::own;
    }
    // The snatchback number of a workstation an int cannot hold is no owner's.
    if (owner == boundedSum(workstation, 1000)) {
        return ControlOwner::ownSnatchback;
    }
    if (owner >= 1 && owner <= 1000) {
        return ControlOwner::other;
    }
    if (owner > 1000) {
        return ControlOwner::otherSnatchback;
    }
    return ControlOwner::nobody;
}

kelm_string presetRequest(const kelm_string& source, const kelm_string& network,
                          const kelm_string& locationName, const kelm_string& dsk) {
    if (network.length() == 0) {
        return source;
    }
    // Joined, not filled into a pattern: the texts are the site's and may hold '%'.
    return source + "," + network + "," + locationName + "," + dsk;
}

}  // namespace tv_network
