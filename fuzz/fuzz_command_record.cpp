// Parent commands and control events come from panel layouts and other components: any text
// must parse into a record whose every field is a readable text inside the record's own copy.
#include "kelm_script_helper.h"

#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);  // stops at an inner NUL
    const commandRecord record(text.c_str());
    if (record.partCount > commandRecord::maxParts) __builtin_trap();
    size_t total = std::strlen(record.name) + std::strlen(record.value);
    for (const char* part : record.parts) total += std::strlen(part);
    if (total > text.size()) __builtin_trap();
    if (!record.hasValue && *record.value) __builtin_trap();

    const parentNotify notify(&record);
    for (int i = -1; i <= commandRecord::maxParts; ++i) total += static_cast<size_t>(notify.sub(i).length());
    return total == SIZE_MAX;
}
