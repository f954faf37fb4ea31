/*
 * Gives a test a folder of its own and environment variables that point to it, and undoes both
 * afterwards. The site object joins the two: it makes the folder, sets the variables through the
 * scoped environment, and writes its files below the system's name. Cleaning up happens in the
 * destructors, so the objects must live as long as the test uses the files.
 */
#include "kelm_test_support/temporary_site.h"

#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

namespace kelm_test_support {

TemporaryFolder::TemporaryFolder(const std::string& prefix) {
    std::error_code error;
    const fs::path base = fs::temp_directory_path(error);
    std::string pattern = ((error ? fs::path("/tmp") : base) / (prefix + ".XXXXXX")).string();
    // mkdtemp replaces the X characters in the pattern itself, so it needs a writable string. If
    // it fails, path_ stays empty and the destructor removes nothing.
    if (char* made = mkdtemp(pattern.data())) {
        path_ = made;
    }
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    if (!path_.empty()) {
        fs::remove_all(path_, ignored);
    }
}

fs::path TemporaryFolder::write(const std::string& relative, const std::string& text) const {
    const fs::path file = path_ / relative;
    std::error_code ignored;
    fs::create_directories(file.parent_path(), ignored);
    // The unnamed stream closes at the end of this statement, so the text is written out before
    // the path is returned.
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

ScopedEnvironment::~ScopedEnvironment() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
        if (it->second) {
            setenv(it->first.c_str(), it->second->c_str(), 1);
        } else {
            unsetenv(it->first.c_str());
        }
    }
}

// Only the first value seen is kept: setting a name twice still restores what it had before the
// first change.
void ScopedEnvironment::remember(const std::string& name) {
    for (const auto& entry : saved_) {
        if (entry.first == name) {
            return;
        }
    }
    const char* value = std::getenv(name.c_str());
    // nullopt marks a variable that did not exist, so it is removed later and not left empty.
    saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
}

ScopedEnvironment& ScopedEnvironment::set(const std::string& name, const std::string& value) {
    remember(name);
    setenv(name.c_str(), value.c_str(), 1);
    return *this;
}

ScopedEnvironment& ScopedEnvironment::unset(const std::string& name) {
    remember(name);
    unsetenv(name.c_str());
    return *this;
}

TemporarySite::TemporarySite(const std::string& system, const std::string& workstation, const std::string& prefix)
    : folder_(prefix), system_(system) {
    environment_.set("ZD_ROOT", folder_.string()).set("ZD_SYSTEM", system_);
    if (!workstation.empty()) {
        environment_.set("ZD_WORKSTATION", workstation);
    }
}

fs::path TemporarySite::write(const std::string& relative, const std::string& text) const {
    return folder_.write(system_ + "/" + relative, text);
}

}  // namespace kelm_test_support
