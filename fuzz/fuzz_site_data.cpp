// Site data comes from site.txt and from scenarios: any line is either applied or refused with
// a message, and a device fact is read the same way both times. The input is also loaded as a
// whole site folder: what comes before the first form feed is site.ini, the rest site.txt.
#include "fuzz_folder.h"
#include "panel_host/site.h"
#include "panel_host/text_lines.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::filesystem::path& siteFolder() {
    static const std::filesystem::path folder = fuzzFolder("fuzz_site_data");
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    panel_host::Site site;
    std::istringstream text(input);
    panel_host::TextLines lines(text);
    std::string line;
    while (lines.next(&line)) {
        std::string error;
        const bool applied = site.applyDataLine(line, &error);
        if (applied != error.empty()) __builtin_trap();
        panel_host::DeviceFact fact;
        std::string factError;
        const bool isFact = panel_host::DeviceFact::read(line, &fact, &factError);
        if (isFact && !applied) __builtin_trap();
        if (isFact != factError.empty()) __builtin_trap();
    }

    const size_t split = input.find('\f');
    std::ofstream(siteFolder() / "site.ini") << input.substr(0, split);
    std::ofstream(siteFolder() / "site.txt") << (split == std::string::npos ? std::string() : input.substr(split + 1));
    std::vector<std::string> errors;
    const panel_host::Site loaded = panel_host::Site::load(siteFolder(), &errors);
    if (loaded.pluginDirs.empty()) __builtin_trap();  // the build's plug-in folder is always searched
    return 0;
}
