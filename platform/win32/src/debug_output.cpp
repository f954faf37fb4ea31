#include "kelm_win32.h"

#include "host_program_entry.h"

#include <cstdio>
#include <utility>

namespace {

kelm_win32::DebugSink& installedSink() {
    static kelm_win32::DebugSink sink;
    return sink;
}

void writeToInstalledSink(const char* text) {
    const kelm_win32::DebugSink& sink = installedSink();
    if (sink) {
        sink(text);
    } else {
#ifdef _WIN32
        OutputDebugStringA(text);
#else
        std::fputs(text, stderr);
        std::fflush(stderr);
#endif
    }
}

using ProcessOutput = void (*)(const char*);

// The copy of this layer that the host program exports, when it does and it is not this copy.
ProcessOutput processOutput() {
    auto output = kelm_win32::hostProgramEntry<ProcessOutput>("kelm_win32_process_debug_output");
    return output == &kelm_win32_process_debug_output ? nullptr : output;
}

}  // namespace

KELM_PROCESS_ENTRY void kelm_win32_process_debug_output(const char* text) {
    writeToInstalledSink(text);
}

#ifndef _WIN32
void OutputDebugStringA(const char* text) { kelm_win32::debugOutput(text); }
#endif

namespace kelm_win32 {

void debugOutput(const char* text) {
    if (!text) return;
    // A sink installed in this copy wins (tests of a single plug-in); otherwise the lines go to
    // the host program's sink, so that one process has one debug output.
    if (!installedSink()) {
        if (ProcessOutput output = processOutput()) {
            output(text);
            return;
        }
    }
    writeToInstalledSink(text);
}

void setDebugSink(DebugSink sink) { installedSink() = std::move(sink); }

DebugCapture::DebugCapture() : previous_(installedSink()) {
    setDebugSink([this](const char* text) { lines_.emplace_back(text); });
}

DebugCapture::~DebugCapture() { setDebugSink(std::move(previous_)); }

std::string DebugCapture::text() const {
    std::string joined;
    for (const std::string& line : lines_) joined += line;
    return joined;
}

}  // namespace kelm_win32
