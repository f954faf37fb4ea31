// The look-up libraries of the simulated control system on Windows (datalane.dll, pathlane.dll):
// they find the window of a simulated driver started by this same program, by the title it gives
// its driver processes (see the simulated driver: "<kind> <device> / <program's process id>").
#pragma once

#include <windows.h>

#include <string>

inline HWND findSimulatedDriver(const char* kind, int device) {
    const std::string title = std::string(kind) + " " + std::to_string(device) + " / " + std::to_string(GetCurrentProcessId());
    return FindWindowExA(nullptr, nullptr, "kelmSimulatedDriver", title.c_str());
}
