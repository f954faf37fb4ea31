/*
 * Makes throwaway folders and environment changes that last as long as the objects holding them. A
 * folder is created on construction and its whole tree is removed on destruction. An environment
 * scope notes each variable's earlier value before changing it and puts it back at the end. A site
 * joins the two: it points ZD_ROOT at its folder and writes its files under a subfolder named
 * after the system. The environment belongs to the whole process, so other code in it sees the
 * changes too.
 */
#include "kelm_temporary_site.h"

#include <cstdlib>
#include <fstream>

#ifdef _WIN32
#include <process.h>
#include <random>
#include <stdlib.h>
#endif

namespace fs = std::filesystem;

namespace kelm_temporary_site {
namespace {

#ifdef _WIN32
// _putenv_s changes the C runtime's copy and the process's alike, so getenv in a plug-in's own
// runtime copy sees it too; an empty value removes the variable.
void setVariable(const std::string& name, const std::string& value) { _putenv_s(name.c_str(), value.c_str()); }
void unsetVariable(const std::string& name) { _putenv_s(name.c_str(), ""); }

fs::path makeFolder(const fs::path& base, const std::string& prefix) {
    std::random_device seed;
    std::mt19937 random(seed() ^ static_cast<unsigned>(_getpid()));
    std::error_code error;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = base / (prefix + "." + std::to_string(random() % 1000000000u));
        // True only when this call made the folder: a name already taken gives false, and the loop
        // draws another number.
        if (fs::create_directory(candidate, error)) return candidate;
    }
    return {};
}
#else
void setVariable(const std::string& name, const std::string& value) { setenv(name.c_str(), value.c_str(), 1); }
void unsetVariable(const std::string& name) { unsetenv(name.c_str()); }

fs::path makeFolder(const fs::path& base, const std::string& prefix) {
    std::string pattern = (base / (prefix + ".XXXXXX")).string();
    // mkdtemp overwrites the six X's in place, so it needs a writable buffer rather than c_str().
    if (char* made = mkdtemp(pattern.data())) return made;
    return {};
}
#endif

}  // namespace

TemporaryFolder::TemporaryFolder(const std::string& prefix) {
    std::error_code error;
    const fs::path base = fs::temp_directory_path(error);
    path_ = makeFolder(error ? fs::path("/tmp") : base, prefix);
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    // The path is empty when no folder could be made; there is then nothing to remove.
    if (!path_.empty()) {
        fs::remove_all(path_, ignored);
    }
}

fs::path TemporaryFolder::write(const std::string& relative, const std::string& text) const {
    const fs::path file = path_ / relative;
    std::error_code ignored;
    fs::create_directories(file.parent_path(), ignored);
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

ScopedEnvironment::~ScopedEnvironment() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
        if (it->second) {
            setVariable(it->first, *it->second);
        } else {
            unsetVariable(it->first);
        }
    }
}

// Only the first call for a name records anything, so after set "during" and set "again" the saved
// value is still the one from before both.
void ScopedEnvironment::remember(const std::string& name) {
    for (const auto& entry : saved_) {
        if (entry.first == name) {
            return;
        }
    }
    const char* value = std::getenv(name.c_str());
    // Copied now, because the change that follows may invalidate getenv's pointer. nullopt marks a
    // variable that did not exist, as opposed to an empty one.
    saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
}

ScopedEnvironment& ScopedEnvironment::set(const std::string& name, const std::string& value) {
    remember(name);
    setVariable(name, value);
    return *this;
}

ScopedEnvironment& ScopedEnvironment::unset(const std::string& name) {
    remember(name);
    unsetVariable(name);
    return *this;
}

TemporarySite::TemporarySite(const std::string& system, const std::string& workstation, const std::string& prefix)
    : folder_(prefix), system_(system) {
    environment_.set("ZD_ROOT", folder_.string()).set("ZD_SYSTEM", system_);
    // With no workstation given, ZD_WORKSTATION keeps whatever the process already had.
    if (!workstation.empty()) {
        environment_.set("ZD_WORKSTATION", workstation);
    }
}

fs::path TemporarySite::write(const std::string& relative, const std::string& text) const {
    return folder_.write(system_ + "/" + relative, text);
}

}  // namespace kelm_temporary_site
