// Parse of "name.part.part=value" texts (parent commands and control events).
//
// Only the first '=' splits: dots after it belong to the value. Dots before it always split,
// also when adjacent (empty parts). After 32 parts the scan stops, so the last part holds the
// rest of the text unsplit, '=' and value included, and hasValue stays 0.
#include "kelm_script_helper.h"

#include <cstddef>
#include <cstring>

namespace {
const char sharedEmpty[] = "";
}

// Each field is set once, and the padding after hasValue with it, so a component never reads a
// stale byte. Clearing the whole record first and then filling it cost a parent command a third
// of its time.
commandRecord::commandRecord(const char* text) {
    name = sharedEmpty;
    for (const char*& part : parts) part = sharedEmpty;
    value = sharedEmpty;
    buffer = nullptr;
    // partCount, hasValue and the padding up to buffer: one store.
    std::memset(&partCount, 0, offsetof(kelm_command_record, buffer) - offsetof(kelm_command_record, partCount));

    uint32_t count = 0;  // kept out of the record while the buffer is written through a char pointer
    if (text && *text) {
        const size_t length = std::strlen(text);
        buffer = new char[length + 1];
        std::memcpy(buffer, text, length + 1);
        name = buffer;

        for (char* at = buffer; *at; ++at) {
            if (*at != '.' && *at != '=') continue;
            if (count == maxParts) break;
            const bool isValue = *at == '=';
            *at = '\0';
            if (isValue) {
                hasValue = 1;
                value = at + 1;
                break;
            }
            parts[count++] = at + 1;
        }
    }
    partCount = count;
}

commandRecord::~commandRecord() { delete[] buffer; }
