// datalane.dll: the window of the infodriver of a device.
#include "lookup.h"

extern "C" __declspec(dllexport) HWND infoHwnd(int device) { return findSimulatedDriver("infodriver", device); }
