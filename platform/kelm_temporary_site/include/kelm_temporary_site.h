// A temporary folder, environment variables set for a while, and the two together as a
// temporary site (the folder that ZD_ROOT names, with ZD_SYSTEM and ZD_WORKSTATION set).
// Everything is put back as it was when the object goes, so nothing outlives its user. Tests
// use them so that no test sees another's files or variables; the panel-host simulator builds
// its sites in such a folder and sets a site's variables for as long as its host lives.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelm_temporary_site {

// A new, empty folder below the system's temporary folder, removed with all it holds when the
// object goes. An empty path when the folder could not be made.
class TemporaryFolder {
public:
    explicit TemporaryFolder(const std::string& prefix = "kelm");
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string string() const { return path_.string(); }
    // Writes text to a file below the folder (the folders between are made); returns its path.
    std::filesystem::path write(const std::string& relative, const std::string& text) const;

private:
    std::filesystem::path path_;
};

// Environment variables changed for a while: each variable gets back, when the object goes, the
// value (or absence) it had when this object first changed it; the last change is undone first.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    ScopedEnvironment& set(const std::string& name, const std::string& value);
    ScopedEnvironment& unset(const std::string& name);

private:
    void remember(const std::string& name);

    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// A temporary folder that the settings readers take as the site: ZD_ROOT names it, ZD_SYSTEM is
// the system folder inside it, and ZD_WORKSTATION is set when a workstation is given (otherwise
// left as it is).
class TemporarySite {
public:
    explicit TemporarySite(const std::string& system, const std::string& workstation = std::string(),
                           const std::string& prefix = "kelm_site");

    const std::filesystem::path& root() const { return folder_.path(); }
    std::filesystem::path systemFolder() const { return folder_.path() / system_; }
    // Writes text to a file below the system folder; returns its path.
    std::filesystem::path write(const std::string& relative, const std::string& text) const;
    // The environment the site set, for further variables of the same test.
    ScopedEnvironment& environment() { return environment_; }

private:
    TemporaryFolder folder_;
    std::string system_;
    ScopedEnvironment environment_;
};

}  // namespace kelm_temporary_site
