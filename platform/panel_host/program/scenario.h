// Plays a scenario file against a site (the format is in README.md, "Scenario format").
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace panel_host {

struct RunOptions {
    std::filesystem::path site;                      // used when the scenario names none
    std::vector<std::filesystem::path> pluginDirs;   // searched before the site's
    bool nested = false;                             // HN and control events delivered nested
    bool quiet = false;                              // no live transcript
    bool keepPluginsLoaded = false;                  // HostOptions::keepPluginsLoaded
    // Called as each step begins with "<file>:<line>", and as the components left are destroyed
    // at the end: a watching parent bounds each step's time (kelm_panel_host run).
    std::function<void(const std::string& where)> stepStarted;
};

// Returns 0 when every step ran and every expectation held, 1 on the first unmet expectation,
// 2 when the scenario itself is wrong (a step not understood, a missing component or file).
int runScenario(const std::filesystem::path& file, const RunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace panel_host
