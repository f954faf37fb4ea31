// The host's way into a component: one callback(data, type), turned into the virtual handlers.
#include "kelm_script_helper.h"

#include <cstring>
#include <exception>

namespace {

// An answer in a buffer of its own for the host; 0 for none.
intptr_t handOver(const kelm_string& answer) {
    if (answer.isEmpty()) return 0;
    // The host reads the answer and hands it back with type 5, where it is freed with delete[].
    char* buffer = new char[static_cast<size_t>(answer.length()) + 1];
    std::memcpy(buffer, answer.c_str(), static_cast<size_t>(answer.length()) + 1);
    return reinterpret_cast<intptr_t>(buffer);
}

}  // namespace

kelm_script_helper::kelm_script_helper(kelm_client_callback* host, const char* path)
    : host(host), path(path), alarmMode(false) {}

kelm_script_helper::~kelm_script_helper() {
    // The component's own destructor has run: "AS" is the last text this object sends.
    try {
        notifyClosing();
    } catch (...) {
        // A destructor must not throw; the host learns nothing more from this object anyway.
    }
}

void kelm_script_helper::extraCallback(void**) {}
void kelm_script_helper::databaseCallback(revertiveNotify*) {}

intptr_t kelm_script_helper::callback(void* data, int type) noexcept {
    try {
        return dispatch(data, type);
    } catch (const std::exception& error) {
        debug("kelm_script_helper: the handler of callback type %1 failed: %2\n", kelm_string(type), error.what());
    } catch (...) {
        debug("kelm_script_helper: the handler of callback type %1 failed\n", kelm_string(type));
    }
    return 0;
}

intptr_t kelm_script_helper::dispatch(void* data, int type) {
    switch (type) {
    case kelmRevertive:
    case kelmDatabase: {
        // Handlers read the record's fields directly; a host that sends no record gets a debug
        // line instead of a crashed component.
        if (!data) {
            debug("kelm_script_helper: callback type %1 without a record ignored\n", kelm_string(type));
            return 0;
        }
        revertiveNotify notify(static_cast<const kelm_revertive_record*>(data));
        if (type == kelmRevertive) {
            revertiveCallback(&notify);
        } else {
            databaseCallback(&notify);
        }
        return 0;
    }
    case kelmControl: {
        if (!data) {
            debug("kelm_script_helper: callback type %1 without a record ignored\n", kelm_string(type));
            return 0;
        }
        buttonNotify notify(static_cast<const kelm_control_record*>(data));
        buttonCallback(&notify);
        return 0;
    }
    case kelmParent:
        return answerParent(static_cast<const char*>(data));
    case kelmTimer:
        timerCallback(static_cast<int>(reinterpret_cast<intptr_t>(data)));
        return 0;
    case kelmRelease:
        delete[] static_cast<char*>(data);
        return 0;
    case kelmExtra: {
        void* handle = data;
        extraCallback(&handle);
        return 0;
    }
    default:
        return 0;
    }
}

intptr_t kelm_script_helper::answerParent(const char* text) {
    const commandRecord record(text);
    kelm_string fromTable;
    if (introspection.answer(record.name, record.value, fromTable)) return handOver(fromTable);
    parentNotify notify(&record);
    return handOver(parentCallback(&notify));
}
