// A folder of the fuzz target's own under /tmp, made once per process.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

inline std::filesystem::path fuzzFolder(const char* name) {
    // Removed when the fuzzer exits, so that runs in CI leave nothing behind.
    struct Made {
        std::vector<std::filesystem::path> folders;
        ~Made() {
            std::error_code ignored;
            for (const auto& folder : folders) std::filesystem::remove_all(folder, ignored);
        }
    };
    static Made made;
    std::string pattern = std::string("/tmp/") + name + "_XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    made.folders.emplace_back(pattern);
    return pattern;
}

// A site root for the control system's readers: ZD_ROOT is the folder, ZD_SYSTEM "kelm", and
// <root>/kelm/config/<part> exists. Returns that part's folder.
inline std::filesystem::path fuzzSiteConfig(const char* name, const char* part) {
    const std::filesystem::path root = fuzzFolder(name);
    const std::filesystem::path folder = root / "kelm" / "config" / part;
    std::filesystem::create_directories(folder);
    setenv("ZD_ROOT", root.c_str(), 1);
    setenv("ZD_SYSTEM", "kelm", 1);
    return folder;
}
