// kelm_panel_host: the panel-host simulator as a program.
//   kelm_panel_host run <scenario> [--site DIR] [--plugins DIR]... [--nested] [--quiet]
//   kelm_panel_host validate <plugin.so> [--seed N] [--iterations N] [--folder F]
#include "scenario.h"
#include "validate.h"

#include <climits>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

int usage() {
    std::cerr << "usage:\n"
                 "  kelm_panel_host run <scenario> [--site DIR] [--plugins DIR]... [--nested] [--quiet]\n"
                 "  kelm_panel_host validate <plugin.so> [--seed N] [--iterations N] [--folder F]\n";
    return 2;
}

bool number(const char* text, long* out) {
    char* end = nullptr;
    *out = std::strtol(text, &end, 10);
    return end != text && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    const std::string mode = argv[1];
    const std::string target = argv[2];
    if (mode == "run") {
        panel_host::RunOptions options;
        for (int i = 3; i < argc; ++i) {
            std::string arg = argv[i];
            if (arg == "--site" && i + 1 < argc) options.site = argv[++i];
            else if (arg == "--plugins" && i + 1 < argc) options.pluginDirs.emplace_back(argv[++i]);
            else if (arg == "--nested") options.nested = true;
            else if (arg == "--quiet") options.quiet = true;
            else return usage();
        }
        return panel_host::runScenario(target, options, std::cout, std::cerr);
    }
    if (mode == "validate") {
        panel_host::ValidateOptions options;
        for (int i = 3; i < argc; ++i) {
            std::string arg = argv[i];
            long value = 0;
            if (arg == "--seed" && i + 1 < argc && number(argv[i + 1], &value)) {
                options.seed = static_cast<unsigned>(value);
                ++i;
            } else if (arg == "--iterations" && i + 1 < argc && number(argv[i + 1], &value) && value >= 0 &&
                       value <= INT_MAX) {  // a larger count would wrap
                options.iterations = static_cast<int>(value);
                ++i;
            } else if (arg == "--folder" && i + 1 < argc) {
                options.folder = argv[++i];
            } else if (arg == "--check" && i + 1 < argc && number(argv[i + 1], &value) && value >= 0) {
                // How validate starts a check's child process where there is no fork.
                options.onlyCheck = static_cast<int>(value);
                ++i;
            } else {
                return usage();
            }
        }
        return panel_host::validatePlugin(target, options, std::cout);
    }
    return usage();
}
