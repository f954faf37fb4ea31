#include "kelm_win32.h"

#include <ini.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

struct ProfileQuery {
    const char* section = nullptr;
    const char* key = nullptr;
    bool found = false;
    std::string value;
};

int takeMatchingKey(void* user, const char* section, const char* name, const char* value) {
    auto* query = static_cast<ProfileQuery*>(user);
    if (!query->found && strcasecmp(section, query->section) == 0 && strcasecmp(name, query->key) == 0) {
        query->found = true;
        query->value = value ? value : "";
    }
    return 1;  // keep going: inih stops at the first error otherwise
}

// Only a regular file is read: a pipe or a device in its place would never end.
bool regularFile(const std::string& path) {
    struct stat file;
    return stat(path.c_str(), &file) == 0 && S_ISREG(file.st_mode);
}

}  // namespace

unsigned long GetPrivateProfileStringA(const char* section, const char* key, const char* def,
                                       char* out, unsigned long size, const char* file) {
    if (!out || size == 0) return 0;
    std::string result = def ? def : "";
    if (section && key && file) {
        ProfileQuery query;
        query.section = section;
        query.key = key;
        const std::string path = kelm_win32::mapWindowsPath(file);
        // A parse error further down the file does not spoil a key found before it.
        if (regularFile(path)) ini_parse(path.c_str(), &takeMatchingKey, &query);
        if (query.found) result = query.value;
    }
    const size_t copied = std::min<size_t>(result.size(), size - 1);
    std::memcpy(out, result.data(), copied);
    out[copied] = '\0';
    return static_cast<unsigned long>(copied);
}
