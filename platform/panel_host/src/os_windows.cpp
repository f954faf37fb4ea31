/*
 * Loads plug-ins as DLLs through the Win32 loader, with failures handed back as text holding the
 * error code.
 */
#include "os.h"

#include <windows.h>

#include <cstdlib>
#include <cctype>

namespace panel_host::os {

std::string pluginFileName(const std::string& name) { return name + ".dll"; }

// Case is ignored, so "A.DLL" passes. The last four characters are compared whole with ".dll" and
// without their first with ".so".
bool hasPluginExtension(const std::string& text) {
    if (text.size() < 4) return false;
    std::string extension = text.substr(text.size() - 4);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".dll" || extension.substr(1) == ".so";
}

void* openLibrary(const std::string& path, std::string* error) {
    // No "cannot find the DLL" box under a test: the failure is reported as text.
    const UINT previousMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE library = LoadLibraryA(path.c_str());
    // Read before the error mode is put back, since a later system call may overwrite the code.
    const DWORD code = library ? 0 : GetLastError();
    // The mode belongs to the whole process, so the earlier one is restored on success and failure
    // alike.
    SetErrorMode(previousMode);
    if (!library) *error = "LoadLibraryA failed (error " + std::to_string(code) + ")";
    return reinterpret_cast<void*>(library);
}

void* librarySymbol(void* library, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void closeLibrary(void* library) {
    if (library) FreeLibrary(static_cast<HMODULE>(library));
}

}  // namespace panel_host::os
