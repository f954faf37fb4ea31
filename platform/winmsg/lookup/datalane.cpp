// datalane.dll: the window of the infodriver of a device. Its export is the name a link looks up
// (driver_messages::infodriverLookUp).
#include "lookup.h"

extern "C" __declspec(dllexport) HWND infoHwnd(int device) {
    return findSimulatedDriver(kelm_winmsg::driver_messages::infodriverKind, device);
}
