// Finds an entry that the host program exports (kelm_win32_process_*), so that every plug-in's
// copy of this layer can hand over to the program's copy. Null when the program exports none.
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

// Defines an entry the host program exports. On Windows only the programs export it (through
// the definition file process_entries.def that panel_host links in); a plug-in DLL exports
// nothing but its load function.
#ifdef _WIN32
#define KELM_PROCESS_ENTRY extern "C"
#else
#define KELM_PROCESS_ENTRY extern "C" __attribute__((visibility("default")))
#endif

namespace kelm_win32 {

template <typename Function>
Function hostProgramEntry(const char* name) {
#ifdef _WIN32
    // The program's own module: GetProcAddress looks only at its export table, never at a DLL's.
    FARPROC found = GetProcAddress(GetModuleHandleA(nullptr), name);
#else
    void* found = dlsym(RTLD_DEFAULT, name);
#endif
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
}

}  // namespace kelm_win32
