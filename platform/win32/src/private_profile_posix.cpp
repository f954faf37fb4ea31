#include "kelm_win32.h"
#include "kelm_win32_file.h"

#include <ini.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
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

// No ini file comes near this; a file of the kernel's that reads on and on (/proc/self/pagemap)
// would otherwise be parsed for hours.
constexpr size_t largestProfile = size_t{16} << 20;

// The whole file, or false: a read that fails part-way (a failing disk or share) leaves the file
// unread, as a missing one is, never read as the part before the failure. Only a regular file is
// read: a pipe or a device in its place would never end.
bool readWholeProfile(const std::string& path, std::string* text) {
    const kelm_win32::OpenedFile opened = kelm_win32::openRegularFile(path.c_str());
    if (opened.descriptor < 0) return false;
    std::FILE* file = fdopen(opened.descriptor, "rb");
    if (!file) {
        close(opened.descriptor);
        return false;
    }
    char chunk[8192];
    size_t read = 0;
    while ((read = std::fread(chunk, 1, sizeof chunk, file)) > 0 && text->size() <= largestProfile)
        text->append(chunk, read);
    const bool whole = !std::ferror(file) && text->size() <= largestProfile;
    std::fclose(file);
    return whole;
}

// The text read as inih reads a file, with fgets: a line at a time, up to its line end.
struct TextStream {
    const std::string& text;
    size_t at = 0;
};

char* nextLine(char* line, int size, void* stream) {
    auto* source = static_cast<TextStream*>(stream);
    if (size < 2 || source->at >= source->text.size()) return nullptr;
    const size_t end = source->text.find('\n', source->at);
    const size_t left = (end == std::string::npos ? source->text.size() : end + 1) - source->at;
    const size_t taken = std::min(left, static_cast<size_t>(size) - 1);
    std::memcpy(line, source->text.data() + source->at, taken);
    line[taken] = '\0';
    source->at += taken;
    return line;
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
        std::string text;
        if (readWholeProfile(path, &text)) {
            TextStream stream{text};
            ini_parse_stream(&nextLine, &stream, &takeMatchingKey, &query);
        }
        if (query.found) result = query.value;
    }
    const size_t copied = std::min<size_t>(result.size(), size - 1);
    std::memcpy(out, result.data(), copied);
    out[copied] = '\0';
    return static_cast<unsigned long>(copied);
}
