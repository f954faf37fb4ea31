// pathlane.dll: the window of the router driver of a device. Its export is the name a link looks
// up (driver_messages::routerLookUp).
#include "lookup.h"

extern "C" __declspec(dllexport) HWND grdHwnd(int device) {
    return findSimulatedDriver(kelm_winmsg::driver_messages::routerKind, device);
}
