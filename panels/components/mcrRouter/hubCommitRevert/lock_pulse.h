// The red pulse of the booking-lock indicator. Its level is one for the whole plug-in, so every
// locked take panel on a screen pulses in step.
#pragma once

#include "kelm_string.h"

class lockPulse {
public:
    // Moves the level one step within 128 to 255 (turning round at the ends, where the level
    // holds for one tick) and gives the colour text "#<level>0000".
    static kelm_string nextColour();
    // The idle colour of the indicator.
    static const char* idleColour() { return "#d4d0c8"; }

private:
    static int level;
    static int step;
};
