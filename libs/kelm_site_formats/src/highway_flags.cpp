#include "kelm_router_formats.h"

namespace HighwayFlags {

Look look(int highwayValue, int changedValue, bool parkRouted) {
    // A highway hides a Changed mark; a negative highway value means "no look" even when the
    // destination is marked changed.
    if (changedValue == 1 && highwayValue == 0) {
        return Look::changed;
    }
    if (highwayValue > 0) {
        return Look::inHighway;
    }
    if (highwayValue == 0 && changedValue != 1 && !parkRouted) {
        return Look::normal;
    }
    return Look::none;
}

}  // namespace HighwayFlags
