// The look-up libraries of the simulated control system on Windows (datalane.dll, pathlane.dll):
// they find the window of a simulated driver started by this same program, by the class and title
// it gives its driver processes (kelm_driver_messages.h).
#pragma once

#include <windows.h>

#include <string>

#include "kelm_driver_messages.h"

inline HWND findSimulatedDriver(const char* kind, int device) {
    namespace messages = kelm_winmsg::driver_messages;
    const std::string title = messages::simulatedDriverTitle(kind, device, GetCurrentProcessId());
    return FindWindowExA(nullptr, nullptr, messages::simulatedDriverClass, title.c_str());
}
