// pathlane.dll: the window of the router driver of a device.
#include "lookup.h"

extern "C" __declspec(dllexport) HWND grdHwnd(int device) { return findSimulatedDriver("router", device); }
