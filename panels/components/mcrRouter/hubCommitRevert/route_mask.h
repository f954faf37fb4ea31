// The mask of one kind of crosspoint (take or undo): a default, and the mask the next crosspoint
// uses. A mask set for one crosspoint goes back to the default after it.
#pragma once

#include "kelm_string.h"

class routeMask {
public:
    // Both the default and the current mask become value.
    void setDefault(const kelm_string& value) {
        defaultMask = value;
        current = value;
    }
    // "_default" (in any case) brings the default back; any other value is used as given.
    void set(const kelm_string& value) { current = value.lower() == "_default" ? defaultMask : value; }
    // True when the current mask differed from the default and was reset to it.
    bool resetToDefault() {
        if (current == defaultMask) {
            return false;
        }
        current = defaultMask;
        return true;
    }
    const kelm_string& mask() const { return current; }
    const kelm_string& defaultValue() const { return defaultMask; }

private:
    kelm_string defaultMask;
    kelm_string current;
};
