// Where the audio desk reports whether the fader of a router destination is open. A name
// database holds one record per destination, "<type>,<device>,<slot>":
//   G  GPI input <slot> of GPI device <device>, open at state 1;
//   I  infodriver slot, open when its text is exactly "1,1,1";
//   S  infodriver slot, open when its text is exactly "1".
// Any other type, or device 0, is no fader source.
#pragma once

#include "kelm_string.h"

class FaderSource {
public:
    enum Kind { none, gpi, infodriver };

    FaderSource() = default;
    explicit FaderSource(const kelm_string& record);

    Kind kind() const { return kind_; }
    int device() const { return device_; }
    int slot() const { return slot_; }
    bool isSource(int device, int slot) const { return kind_ != none && device == device_ && slot == slot_; }
    // Whether an infodriver text says open; false for a GPI source, whose state counts instead.
    bool opensWithText(const kelm_string& text) const;
    bool readsText() const { return kind_ == infodriver; }

private:
    Kind kind_ = none;
    kelm_string type_;
    int device_ = 0;
    int slot_ = 0;
};
