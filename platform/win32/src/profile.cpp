#include "kelm_win32.h"

#include <algorithm>
#include <cstring>

namespace kelm_win32 {

unsigned long readProfileString(const char* section, const char* key, const char* def, char* out,
                                unsigned long size, const char* file) {
    if (!out || size == 0) return 0;
    // A null section or key would list the file's sections or keys: the library only reads values.
    if (!section || !key || !file) {
        const char* value = def ? def : "";
        const size_t copied = std::min<size_t>(std::strlen(value), size - 1);
        std::memcpy(out, value, copied);
        out[copied] = '\0';
        return static_cast<unsigned long>(copied);
    }
#ifdef _WIN32
    // Mapped here: the real call knows nothing of the path rule.
    return GetPrivateProfileStringA(section, key, def, out, size, mapWindowsPath(file).c_str());
#else
    // The stand-in maps the path itself.
    return GetPrivateProfileStringA(section, key, def, out, size, file);
#endif
}

}  // namespace kelm_win32
