#include "kelm_win32_time.h"

#include "host_program_entry.h"

#include <utility>

namespace kelm_win32 {

// The workstation's clock: GetLocalTime on Windows, the stand-in's on Linux.
#ifdef _WIN32
void machineLocalTime(SYSTEMTIME* time) { ::GetLocalTime(time); }
#else
void machineLocalTime(SYSTEMTIME* time);  // local_time_posix.cpp
#endif

}  // namespace kelm_win32

namespace {

kelm_win32::LocalClock& installedClock() {
    static kelm_win32::LocalClock clock;
    return clock;
}

void readInstalledClock(SYSTEMTIME* time) {
    const kelm_win32::LocalClock& clock = installedClock();
    if (clock) {
        clock(time);
    } else {
        kelm_win32::machineLocalTime(time);
    }
}

using ProcessLocalTime = void (*)(SYSTEMTIME*);

// The copy of this layer that the host program exports, when it does and it is not this copy.
ProcessLocalTime processLocalTime() {
    auto entry = kelm_win32::hostProgramEntry<ProcessLocalTime>("kelm_win32_process_local_time");
    return entry == &kelm_win32_process_local_time ? nullptr : entry;
}

}  // namespace

KELM_PROCESS_ENTRY void kelm_win32_process_local_time(SYSTEMTIME* time) {
    if (time) readInstalledClock(time);
}

namespace kelm_win32 {

void localTime(SYSTEMTIME* time) {
    if (!time) return;
    // A clock installed in this copy wins (tests of a single library); otherwise the host
    // program's clock, so that every component of one process reads the same time.
    if (!installedClock()) {
        if (ProcessLocalTime entry = processLocalTime()) {
            entry(time);
            return;
        }
    }
    readInstalledClock(time);
}

void setLocalClock(LocalClock clock) { installedClock() = std::move(clock); }

}  // namespace kelm_win32
