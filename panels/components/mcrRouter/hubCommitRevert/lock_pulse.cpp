/*
 * Steps one shared red level through 255, 223, 191, 159 and back, holding one call at each end.
 */
#include "lock_pulse.h"

#include <cstdio>

int lockPulse::level = 255;
int lockPulse::step = -32;

kelm_string lockPulse::nextColour() {
    const int next = level + step;
    if (next < 128 || next > 255) {
        step = -step;
    } else {
        level = next;
    }
    char colour[16];
    std::snprintf(colour, sizeof colour, "#%02x0000", level);
    return kelm_string(colour);
}
