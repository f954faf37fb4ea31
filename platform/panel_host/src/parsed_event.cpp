#include "parsed_event.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace panel_host {

namespace {
const char noText[] = "";
}

ParsedEvent::ParsedEvent(const std::string& text) {
    record_.name = noText;
    record_.value = noText;
    std::fill(std::begin(record_.parts), std::end(record_.parts), noText);
    const size_t length = std::strlen(text.c_str());
    if (length == 0) return;  // no copy: the name is empty and the buffer null

    copy_.reset(new char[length + 1]);
    std::memcpy(copy_.get(), text.c_str(), length + 1);
    char* const start = copy_.get();
    record_.buffer = start;
    // The name always begins the text: a cut right at its start leaves it empty.
    record_.name = start;
    for (size_t at = 0; at < length && record_.partCount < kelm_command_record::maxParts; ++at) {
        const char separator = start[at];
        if (separator != '.' && separator != '=') continue;
        start[at] = '\0';
        if (separator == '=') {
            record_.hasValue = 1;
            record_.value = start + at + 1;
            break;
        }
        record_.parts[record_.partCount++] = start + at + 1;
    }
}

}  // namespace panel_host
