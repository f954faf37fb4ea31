/*
 * Swaps the drive as text when a root is set, leaving backslashes alone, and runs the system's
 * file search on the result, sorting the names afterwards.
 */
#include "kelm_win32.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace kelm_win32 {

std::string mapWindowsPath(const std::string& windowsPath) {
    std::string path = windowsPath;
    const char* root = std::getenv("KELM_DRIVE_ROOT");
    // An empty root counts as unset, so the drive letter stays.
    if (root && *root && path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0])))
        path = std::string(root) + path.substr(2);
    return path;
}

std::vector<std::string> findFiles(const std::string& pattern) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found{};
    HANDLE search = FindFirstFileA(mapWindowsPath(pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        // In a do-while loop continue still evaluates the condition, so the search moves on.
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        names.emplace_back(found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace kelm_win32
