/*
 * Keeps one slot range per use and reads from that table whether a device is shared. That answer
 * goes with each registration, and a release unregisters the device only when no range is left on
 * it.
 */
#include "info_registrations.h"

#include "kelm_script_helper.h"

void InfoRegistrations::set(kelm_script_helper& component, Use use, int device, int first, int last) {
    component.infoRegister(device, first, last, sharedByAnotherUse(use, device));
    ranges[use] = Range{device, first, last};
}

void InfoRegistrations::forget(Use use) { ranges[use] = Range(); }

void InfoRegistrations::release(kelm_script_helper& component, Use use) {
    const int device = ranges[use].device;
    // Forgotten first: inUse would otherwise find the use's own range and the device would stay
    // registered.
    forget(use);
    if (device > 0 && !inUse(device)) {
        component.infoUnregister(device);
    }
}

bool InfoRegistrations::inUse(int device) const {
    for (const Range& range : ranges) {
        if (device > 0 && range.device == device) {
            return true;
        }
    }
    return false;
}

bool InfoRegistrations::sharedByAnotherUse(Use use, int device) const {
    for (int other = 0; other < useCount; ++other) {
        if (other != use && device > 0 && ranges[other].device == device) {
            return true;
        }
    }
    return false;
}
