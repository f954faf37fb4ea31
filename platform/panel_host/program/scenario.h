// Plays a scenario file against a site (the format is in README.md, "Scenario format").
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace panel_host {

struct RunOptions {
    std::filesystem::path site;                      // used when the scenario names none
    std::vector<std::filesystem::path> pluginDirs;   // searched before the site's
    bool nested = false;                             // HN and control events delivered nested
    bool quiet = false;                              // no live transcript
};

// Returns 0 when every step ran and every expectation held, 1 on the first unmet expectation,
// 2 when the scenario itself is wrong (a step not understood, a missing component or file).
int runScenario(const std::filesystem::path& file, const RunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace panel_host
