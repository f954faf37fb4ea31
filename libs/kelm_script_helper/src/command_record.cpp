// Parse of "name.part.part=value" texts (parent commands and control events).
//
// Only the first '=' splits: dots after it belong to the value. Dots before it always split,
// also when adjacent (empty parts). After 32 parts the scan stops, so the last part holds the
// rest of the text unsplit, '=' and value included, and hasValue stays 0.
#include "kelm_script_helper.h"

#include <cstring>

namespace {
const char sharedEmpty[] = "";
}

commandRecord::commandRecord(const char* text) : kelm_command_record{} {
    name = sharedEmpty;
    value = sharedEmpty;
    for (const char*& part : parts) part = sharedEmpty;
    if (!text || !*text) return;

    const size_t length = std::strlen(text);
    buffer = new char[length + 1];
    std::memcpy(buffer, text, length + 1);

    bool nameSet = false;
    for (char* at = buffer; *at; ++at) {
        if (partCount == maxParts) break;
        if (*at == '.') {
            if (!nameSet) {
                name = buffer;
                nameSet = true;
            }
            *at = '\0';
            parts[partCount++] = at + 1;
        } else if (*at == '=') {
            if (!nameSet) {
                name = buffer;
                nameSet = true;
            }
            *at = '\0';
            hasValue = 1;
            value = at + 1;
            break;
        }
    }
    if (!nameSet) name = buffer;
}

commandRecord::~commandRecord() { delete[] buffer; }
