/*
 * Rewrites Windows paths as Linux ones purely as text, and lists folders through the same mapping,
 * so a search pattern follows the same drive root as any other path.
 */
#include "kelm_win32.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace kelm_win32 {

std::string mapWindowsPath(const std::string& windowsPath) {
    std::string path = windowsPath;
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
        const char* root = std::getenv("KELM_DRIVE_ROOT");
        path = std::string(root ? root : "") + path.substr(2);
    }
    return path;
}

std::vector<std::string> findFiles(const std::string& pattern) {
    const std::string mapped = mapWindowsPath(pattern);
    const size_t slash = mapped.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : mapped.substr(0, slash));
    const std::string namePattern = slash == std::string::npos ? mapped : mapped.substr(slash + 1);

    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return names;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        // Case counts here, and FNM_PERIOD keeps a leading dot from matching a wildcard: "*.ini"
        // passes over ".a.ini".
        if (fnmatch(namePattern.c_str(), name.c_str(), FNM_PERIOD) != 0) continue;
        // Files only, as the Windows search is used: a folder whose name matches is none.
        struct stat info {};
        const std::string path = (folder == "/" ? folder : folder + "/") + name;
        // Links are followed, so a link to a folder is left out, while a name that stat cannot
        // resolve stays listed.
        if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) continue;
        names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace kelm_win32
