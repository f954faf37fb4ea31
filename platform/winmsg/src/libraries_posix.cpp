// The Linux stand-in for libraries loaded by name.
#include "kelm_winlib.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace {

struct Library {
    std::map<std::string, void*> exports;
    // LoadLibraryA calls not yet matched by FreeLibrary.
    int loads = 0;
};

// Lets library names match in any case: "DataLane.DLL" and "datalane.dll" give one key. Export
// names are not folded.
std::string folded(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

std::map<std::string, std::shared_ptr<Library>>& libraries() {
    static std::map<std::string, std::shared_ptr<Library>> instance;
    return instance;
}

// Modules handed out and not freed; a module stays usable until freed even when its provider goes.
std::map<Library*, std::shared_ptr<Library>>& loaded() {
    static std::map<Library*, std::shared_ptr<Library>> instance;
    return instance;
}

}  // namespace

// The handle is the Library's own address, so loading a name again returns the same handle, unless
// the name was provided anew in between, and each load needs its own free.
HMODULE LoadLibraryA(const char* name) {
    if (!name) return nullptr;
    const auto found = libraries().find(folded(name));
    if (found == libraries().end()) return nullptr;
    ++found->second->loads;
    loaded()[found->second.get()] = found->second;
    return found->second.get();
}

FARPROC GetProcAddress(HMODULE module, const char* exportName) {
    // The handle is looked up before use, so a null or unknown one yields nullptr and is not
    // dereferenced.
    const auto found = loaded().find(static_cast<Library*>(module));
    if (found == loaded().end() || !exportName) return nullptr;
    const auto entry = found->second->exports.find(exportName);
    return entry == found->second->exports.end() ? nullptr : entry->second;
}

bool FreeLibrary(HMODULE module) {
    const auto found = loaded().find(static_cast<Library*>(module));
    if (found == loaded().end()) return false;
    // Dropping this entry destroys the Library if its provider has removed or replaced it
    // meanwhile.
    if (--found->second->loads == 0) loaded().erase(found);
    return true;
}

namespace kelm_winmsg {

void provideLibrary(const std::string& name, const std::map<std::string, void*>& exports) {
    auto library = std::make_shared<Library>();
    library->exports = exports;
    // Providing a name again replaces the entry; modules loaded before keep their old exports
    // through loaded().
    libraries()[folded(name)] = library;
}

void removeLibrary(const std::string& name) { libraries().erase(folded(name)); }

// Counts loads, not modules: one library loaded twice and another once give 3.
int loadedLibraryCount() {
    int count = 0;
    for (const auto& entry : loaded()) count += entry.second->loads;
    return count;
}

}  // namespace kelm_winmsg
