#include "kelm_tv_network.h"

namespace tv_network {

int slotNumber(const kelm_string& text) { return text.toInt(); }

ControlOwner decodeControlOwner(const kelm_string& text, int workstation) {
    const int owner = slotNumber(text);
    if (owner == workstation) {
        return ControlOwner::own;
    }
    if (owner == workstation + 1000) {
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
