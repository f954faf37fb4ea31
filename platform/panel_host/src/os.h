// What the simulator needs from the operating system and does differently on Linux and on
// Windows: loading plug-ins. os_posix.cpp and os_windows.cpp hold the two forms.
#pragma once

#include <filesystem>
#include <string>

namespace panel_host::os {

// The file a plug-in named name is built as: libname.so on Linux, name.dll on Windows.
std::string pluginFileName(const std::string& name);
// Whether text names a plug-in file by its extension (.so, .dll).
bool hasPluginExtension(const std::string& text);

// dlopen/LoadLibraryA: null and a reason in error when the library cannot be loaded. Each
// library keeps its own copy of everything it links to itself. Only a regular file is opened:
// opening a pipe would wait for ever.
void* openLibrary(const std::string& path, std::string* error);
void* librarySymbol(void* library, const char* name);
void closeLibrary(void* library);

}  // namespace panel_host::os
