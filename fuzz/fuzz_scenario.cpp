// Scenarios are typed by hand: any text must run to a pass, an unmet expectation or a clear
// error (exit status 0, 1 or 2), never a crash or a hang. Steps that name files outside the
// sample site (site, plugin, and plug-ins given as shared objects) are left out, so the run
// loads only the build's own plug-ins.
#include "fuzz_folder.h"
#include "panel_host/text_lines.h"
#include "scenario.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

bool namesOutsideFile(const std::string& line) {
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos) return false;
    const std::string rest = line.substr(first);
    for (const char* verb : {"site", "plugin"})
        if (rest.rfind(verb, 0) == 0) return true;
    return rest.rfind("create", 0) == 0 && (rest.find('/') != std::string::npos || rest.find(".so") != std::string::npos);
}

const std::filesystem::path& scenarioFile() {
    static const std::filesystem::path file = fuzzFolder("fuzz_scenario") / "fuzz.scenario";
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
    panel_host::TextLines lines(input);  // the lines as the scenario reader splits them
    std::string kept, line;
    while (lines.next(&line))
        if (!namesOutsideFile(line)) kept += line + "\n";
    std::ofstream(scenarioFile()) << kept;

    panel_host::RunOptions options;
    options.site = KELM_SAMPLE_SITE;
    options.quiet = true;
    // libFuzzer reads the coverage counters of every library it has seen after each input: a
    // plug-in unloaded with the host would leave it reading freed memory.
    options.keepPluginsLoaded = true;
    std::ostringstream out, err;
    const int status = panel_host::runScenario(scenarioFile(), options, out, err);
    if (status < 0 || status > 2) __builtin_trap();
    if (status != 0 && err.str().empty()) __builtin_trap();  // every failure says why
    return 0;
}
