// The workstation's desk as the clean-feed queue manager uses it: the desk's two clean-feed
// return destinations, its first monitor destination, and the audio-desk slots that take the
// values of the package's two clean feeds while they are monitored.
#pragma once

#include "kelm_string.h"

// Read from the workstation's monitoring position. A resource the position does not name reads
// as 0, which is no router destination and no slot: it counts as not configured.
struct DeskResources {
    int delec1 = 0;    // DeskDelec1: first clean-feed return destination
    int delec2 = 0;    // DeskDelec2: second clean-feed return destination
    int lawoA = 0;     // DeskLawo_A to _D: slots of the audio-desk monitoring infodrivers,
    int lawoB = 0;     //   numbered over both devices (above 4096 on the second); only C and D
    int lawoC = 0;     //   take values, A and B are traced
    int lawoD = 0;
    int package1 = 0;  // DeskPackage1: destination of the desk's first monitor

    static DeskResources read(int workstation);

    static bool isConfigured(int resource) { return resource > 0; }
};

// Where the clean-feed monitor values go: the audio-desk device that holds DeskLawo_C and the
// two slots on it; a slot of 0 or less is not configured. Worked out from the configured numbers
// every time, so setting the audio desk up again never moves the slots.
struct DeskMonitorSlots {
    int device = 0;
    int slotC = 0;
    int slotD = 0;

    static DeskMonitorSlots of(const DeskResources& desk, int deskDevice1, int deskDevice2);
};
