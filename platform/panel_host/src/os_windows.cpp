#include "os.h"

#include <windows.h>

#include <cstdlib>
#include <cctype>
#include <random>
#include <system_error>

namespace panel_host::os {

// _putenv_s changes the C runtime's copy and the process's (GetEnvironmentVariable) alike, so
// getenv in a plug-in's own runtime copy sees it too.
void setEnvironment(const std::string& key, const std::string& value) { _putenv_s(key.c_str(), value.c_str()); }

void unsetEnvironment(const std::string& key) { _putenv_s(key.c_str(), ""); }

std::filesystem::path makeTemporaryFolder(const std::string& prefix) {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) return {};
    std::random_device seed;
    std::mt19937 random(seed() ^ GetCurrentProcessId());
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::filesystem::path candidate = base / (prefix + "." + std::to_string(random() % 1000000000u));
        if (std::filesystem::create_directory(candidate, error)) return candidate;
    }
    return {};
}

std::string pluginFileName(const std::string& name) { return name + ".dll"; }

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
    const DWORD code = library ? 0 : GetLastError();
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
