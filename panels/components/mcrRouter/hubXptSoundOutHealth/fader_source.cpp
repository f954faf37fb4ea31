/*
 * Parses a record once, so that later questions about device, slot or text work on stored fields.
 */
#include "fader_source.h"

FaderSource::FaderSource(const kelm_string& record) {
    const kelm_stringlist fields(record, ',');
    type_ = fields[0];
    device_ = fields[1].toInt();
    slot_ = fields[2].toInt();
    if (device_ <= 0) {
        kind_ = none;
    } else if (type_ == "G") {
        kind_ = gpi;
    } else if (type_ == "I" || type_ == "S") {
        kind_ = infodriver;
    } else {
        kind_ = none;
    }
    // Unusable records end up alike: "G,0,3" and "X,91,8" both leave kind none, device 0, slot 0.
    if (kind_ == none) {
        device_ = 0;
        slot_ = 0;
    }
}

bool FaderSource::opensWithText(const kelm_string& text) const {
    if (type_ == "I") {
        return text == "1,1,1";
    }
    if (type_ == "S") {
        return text == "1";
    }
    return false;
}
