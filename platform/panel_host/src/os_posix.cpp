#include "os.h"

#include <dlfcn.h>

#include <cstdlib>

namespace panel_host::os {

void setEnvironment(const std::string& key, const std::string& value) { setenv(key.c_str(), value.c_str(), 1); }

void unsetEnvironment(const std::string& key) { unsetenv(key.c_str()); }

std::filesystem::path makeTemporaryFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + ".XXXXXX")).string();
    if (char* made = mkdtemp(pattern.data())) return made;
    return {};
}

std::string pluginFileName(const std::string& name) { return "lib" + name + ".so"; }

bool hasPluginExtension(const std::string& text) {
    return text.size() > 3 && text.compare(text.size() - 3, 3, ".so") == 0;
}

void* openLibrary(const std::string& path, std::string* error) {
    // RTLD_LOCAL: each plug-in keeps its own copy of the library to itself.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* reason = dlerror();
        *error = reason ? reason : "dlopen failed";
    }
    return library;
}

void* librarySymbol(void* library, const char* name) { return dlsym(library, name); }

void closeLibrary(void* library) {
    if (library) dlclose(library);
}

}  // namespace panel_host::os
