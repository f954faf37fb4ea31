#include "kelm_multiviewer_labels.h"

#include "kelm_script_helper.h"

namespace TempLabelSlots {

int flagSlot(int input) { return boundedSum(input, flagOffset).value_or(0); }

int pageEntry(int page) { return boundedSum(firstPageEntry, page).value_or(0); }

// Counts characters, not bytes: a cut inside a multi-byte UTF-8 character would leave the
// infodriver a broken text that every reader shows as rubbish.
kelm_string cutLabel(const kelm_string& typed) {
    const std::string& bytes = typed.str();
    int characters = 0;
    for (size_t at = 0; at < bytes.size(); ++at) {
        const bool continuation = (static_cast<unsigned char>(bytes[at]) & 0xC0) == 0x80;
        if (!continuation && ++characters > maxLabelLength) {
            return kelm_string(bytes.substr(0, at));
        }
    }
    return typed;
}

LabelFlag readFlag(const kelm_string& text) {
    switch (text.toInt()) {
        case 0:
            return LabelFlag::normal;
        case 1:
            return LabelFlag::temporary;
        default:
            return LabelFlag::other;
    }
}

InputSource InputSource::parse(const kelm_string& text) {
    InputSource source;
    const int destination = text.firstInt();
    if (destination <= 0) {
        return source;
    }
    source.feed = text.startsWith("R") ? combiner : router;
    source.destination = destination;
    return source;
}

}  // namespace TempLabelSlots
