// Libraries loaded by name, and the interface library that carries requests in the link's second
// sending mode. On Windows the libraries are DLL files found by the system; on Linux a registry of
// in-process providers stands in their place.
#pragma once

#include <map>
#include <string>

#include "kelm_winmsg.h"

#ifndef _WIN32
using HMODULE = void*;
using FARPROC = void*;

// Names compare without case, as Windows file names do. Unknown names give null.
HMODULE LoadLibraryA(const char* name);
FARPROC GetProcAddress(HMODULE module, const char* exportName);
bool FreeLibrary(HMODULE module);

namespace kelm_winmsg {

// Makes name loadable with the given exports (replacing an earlier provider of that name).
void provideLibrary(const std::string& name, const std::map<std::string, void*>& exports);
void removeLibrary(const std::string& name);
// How many libraries are loaded and not yet freed (tests check that every load is freed).
int loadedLibraryCount();

}  // namespace kelm_winmsg
#endif

// The interface library's two entries. Ordinal 1 answers a driver's message interfaceLibrary
// (kelm_driver_messages.h) that reached a link's window; ordinal 2 hands a request with its buffer
// to a driver window (the driver may fill the buffer with its reply before the call returns).
namespace kelmif32 {
LRESULT ordinal1(HWND ownWindow, WPARAM wParam, LPARAM lParam);
int ordinal2(HWND driverWindow, UINT message, WPARAM wParam, char* buffer, int isText, int length);
}  // namespace kelmif32
