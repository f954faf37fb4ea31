// The records the host builds and hands to a component for the duration of one callback.
// Component code reads them through the notify handles (buttonNotify, revertiveNotify). Their
// layout is part of the binary interface: a host built elsewhere lays them out field by field
// in this order, with the natural alignment of its pointer size.
#pragma once

#include <cstdint>

// A text "name.part.part=value" taken apart: the name (before the first '.' or '='), up to 32
// parts (between '.' separators before the '='), and the value (everything after the first
// '='). Every text pointer points into buffer or to an empty text, so none is ever null. The
// host hands one over in each control event; the component library parses each parent command
// into one (its commandRecord). Each side fills it with a parser of its own.
struct kelm_command_record {
    enum { maxParts = 32 };

    const char* name;
    const char* parts[maxParts];
    const char* value;
    uint32_t partCount;
    uint8_t hasValue;
    char* buffer;  // the NUL-split copy of the text, owned by whoever parsed it; null for a null or empty text
};

// Kinds of revertive record.
enum kelm_revertive_kind : int32_t {
    kelmKindRouter = 1,
    kelmKindInfo = 2,
    kelmKindGpi = 3,
    kelmKindDatabase = 4,
};

// Type 2: a control event (an operator press, a list selection, or a child's hostNotify).
struct kelm_control_record {
    int32_t reserved0;
    int32_t reserved1;
    const char* panel;            // "1" for the component's own layout, "2" to "4" for its pop-ups
    const char* control;          // the control's id in the layout (a child's control name for HN)
    kelm_command_record* event;   // the event text, parsed: "button=pressed", "index=12", ...
};

// Types 1 and 6: a device revertive or a database (name) change.
struct kelm_revertive_record {
    enum { textCapacity = 256 };
    int32_t device;
    int32_t database;
    int32_t index;          // router destination, infodriver slot, GPI number or database entry
    int32_t value;          // the state as an integer (router source, GPI state)
    // NUL-terminated, so at most 255 characters; a host may still leave no NUL in it, so a
    // reader stops at the end of the field.
    char text[textCapacity];
    int32_t kind;           // kelm_revertive_kind
};
