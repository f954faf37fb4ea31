#include "kelm_multiviewer_labels.h"

namespace TempLabelSlots {

kelm_string cutLabel(const kelm_string& typed) { return typed.left(maxLabelLength); }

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
