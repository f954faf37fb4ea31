/*
 * Loads plug-ins as shared objects through dlopen; the handle openLibrary returns is the one to
 * pass to the other two calls.
 */
#include "os.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace panel_host::os {

std::string pluginFileName(const std::string& name) { return "lib" + name + ".so"; }

// The match is case-sensitive, and a bare ".so" with no name before it is refused.
bool hasPluginExtension(const std::string& text) {
    return text.size() > 3 && text.compare(text.size() - 3, 3, ".so") == 0;
}

void* openLibrary(const std::string& path, std::string* error) {
    struct stat file;
    // stat follows links, so a link to a regular file passes. errno is used only when stat itself
    // failed.
    const bool found = stat(path.c_str(), &file) == 0;
    if (!found || !S_ISREG(file.st_mode)) {
        *error = path + ": " + (found ? "not a regular file" : std::strerror(errno));
        return nullptr;
    }
    // RTLD_LOCAL: each plug-in keeps its own copy of the library to itself.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        // dlerror clears its message when read, so it is called once and the result kept.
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
