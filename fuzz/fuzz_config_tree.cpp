// The configuration tree is XML written by the site's engineers: any file must read as nodes
// or as no node, and any dotted path must walk it without harm. The first line of the input is
// the path asked for, the rest the tree file.
#include "fuzz_folder.h"
#include "kelm_config.h"
#include "kelm_win32.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace {

const std::string& treeFile() {
    static const std::string file = [] {
        kelm_win32::setDebugSink([](const char*) {});  // a line for every file that does not parse
        return (fuzzSiteConfig("fuzz_config_tree", "tree") / "site.xml").string();
    }();
    return file;
}

// The reader parses a file again when its time or size changes: give every input its own time.
void touch(const std::string& file) {
    static long tick = 0;
    ++tick;
    const struct timespec times[2] = {{tick / 1000000000, tick % 1000000000}, {tick / 1000000000, tick % 1000000000}};
    utimensat(AT_FDCWD, file.c_str(), times, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t newline = input.find('\n');
    const std::string path = input.substr(0, newline);
    const std::string& file = treeFile();
    std::ofstream(file) << (newline == std::string::npos ? std::string() : input.substr(newline + 1));
    touch(file);

    for (const std::string& asked : {path, std::string("instances"), path + ".x"}) {
        kelm_config node{kelm_string(asked)};
        if (!node.isValid() && (!node.attr("id").isEmpty() || node.isChildValid())) __builtin_trap();
        size_t total = node.attr("value").str().size();
        for (int n = 0; node.isChildValid(); node.nextChild(), ++n) {
            if (n > static_cast<int>(size)) __builtin_trap();  // more children than bytes
            total += node.childAttr("id").str().size() + node.childName().str().size();
        }
        if (total > 2 * size + 16) __builtin_trap();
    }
    return 0;
}
