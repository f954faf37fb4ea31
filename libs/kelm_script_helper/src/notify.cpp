/*
 * Gives the handlers their view of the records that dispatch and answerParent wrap in notify
 * objects. The values are read through the record pointer at each call, so a notify object must
 * not be used after its record is gone. A null record, event or name reads as empty text.
 */
#include "kelm_script_helper.h"

#include <cstring>

namespace {

// The index is checked against the array size as well as partCount, so a count larger than the
// array cannot lead past its end.
kelm_string partOf(const kelm_command_record* record, int i) {
    if (!record || i < 0 || i >= static_cast<int>(record->partCount) || i >= kelm_command_record::maxParts) {
        return kelm_string();
    }
    return kelm_string(record->parts[i]);
}

}  // namespace

kelm_string buttonNotify::panel() const { return kelm_string(record ? record->panel : nullptr); }
kelm_string buttonNotify::id() const { return kelm_string(record ? record->control : nullptr); }
kelm_string buttonNotify::command() const { return kelm_string(event() ? event()->name : nullptr); }
kelm_string buttonNotify::value() const { return kelm_string(event() ? event()->value : nullptr); }
kelm_string buttonNotify::sub(int i) const { return partOf(event(), i); }

kelm_string revertiveNotify::text() const {
    if (!record) return kelm_string();
    // Bounded: a host record without its NUL must not make us read past the field.
    const size_t length = strnlen(record->text, kelm_revertive_record::textCapacity);
    // The length is passed along because a full field may have no NUL to end the string.
    return kelm_string(std::string(record->text, length));
}

kelm_string parentNotify::command() const { return kelm_string(record ? record->name : nullptr); }
kelm_string parentNotify::value() const { return kelm_string(record ? record->value : nullptr); }
kelm_string parentNotify::sub(int i) const { return partOf(record, i); }
