// The three host commands whose text replies the component takes apart: SD, SS and XI.
#include "kelm_script_helper.h"

#include "command_text.h"

using kelm_command_text::quotedArgument;

namespace {

void clear(int* number) {
    if (number) *number = 0;
}

}  // namespace

// lookupInstance zeroes device before it asks the host, so a lookup without a reply returns 0.
int kelm_script_helper::lookupDevice(const kelm_string& instance) {
    int device = 0;
    lookupInstance(instance, &device, nullptr);
    return device;
}

// True means that the value changed, not that the host knew it. The new value is stored before the
// lookup, so after a failed lookup device is 0 and the same value given again does not ask the
// host a second time.
bool kelm_script_helper::storeInstance(const kelm_string& value, kelm_string& stored, int& device) {
    if (value == stored) return false;
    stored = value;
    device = lookupDevice(stored);
    return true;
}

// Either pointer may be null when the caller does not need that number. A reply with too few words
// is still a success, since token gives empty text for the missing ones.
bool kelm_script_helper::lookupInstance(const kelm_string& instance, int* device, int* offset) {
    clear(device);
    clear(offset);
    kelm_string reply;
    if (!sendForText("SD " + quotedArgument(instance), reply)) return false;
    const decodeKELMString words(reply.c_str(), '\'');
    if (device) *device = words.token(0).toInt();
    if (offset) *offset = words.token(1).toInt();
    return true;
}

// The reply holds device, base, offset, kind and text, in that order. For example, 12 100 5 3
// 'Main Out' gives device 12, slot 105, type 'R' and the text Main Out, whose blank survives
// because it is quoted. Without a reply the numbers and type are 0, while text keeps what the
// caller had in it.
bool kelm_script_helper::lookupSlot(const kelm_string& instance, const kelm_string& param, kelm_string& text,
                                    int* device, int* slot, char* type) {
    clear(device);
    clear(slot);
    if (type) *type = 0;
    kelm_string reply;
    if (!sendForText("SS " + quotedArgument(instance) + " " + quotedArgument(param), reply)) return false;
    const decodeKELMString words(reply.c_str(), '\'');
    text = words.token(4);
    if (device) *device = words.token(0).toInt();
    if (slot) {
        // The slot is the parameter's base plus the instance's offset; a pair whose sum an int
        // cannot hold names no slot.
        const kelm_string base = words.token(1);
        const kelm_string offset = words.token(2);
        const std::optional<int> sum = boundedSum(base.toInt(), offset.toInt());
        *slot = sum.value_or(0);
        // Only the slot falls back to 0; device, type and text are still filled in and the call
        // returns true.
        if (!sum) {
            debug("kelm_script_helper::lookupSlot: slot %1 + %2 of %3 '%4' is out of range, read as 0\n", base,
                  offset, instance, param);
        }
    }
    if (type) {
        const int kind = words.token(3).toInt();
        *type = kind == 2 ? 'G' : kind == 3 ? 'R' : 'I';
    }
    return true;
}

bool kelm_script_helper::lookupSlot(const kelm_string& instance, const kelm_string& param, int* device, int* slot,
                                    char* type) {
    kelm_string dropped;
    return lookupSlot(instance, param, dropped, device, slot, type);
}

kelm_stringlist kelm_script_helper::getIdList(const kelm_string& panel, const kelm_string& prefix) {
    kelm_string reply;
    if (!sendForText("XI " + quotedArgument(panel) + " " + quotedArgument(prefix), reply)) return kelm_stringlist();
    return kelm_stringlist(reply, ',');
}
