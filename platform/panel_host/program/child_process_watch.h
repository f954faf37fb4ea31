// The parent's side of a child's channel, the same on every platform: the reports read so far,
// the time and memory limits, and the outcome once the child is gone or stopped.
#pragma once

#include "child_process.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace panel_host {

// Writes bytes to a child's channel, whole (the platform's form of the channel).
void writeChannel(std::intptr_t channel, const std::string& bytes);

class ChildWatch {
public:
    explicit ChildWatch(const ChildLimits& limits);

    // Bytes read from the channel: reports, each "<kind><text>\0" (P progress, E end).
    void take(const char* data, size_t size);
    bool overTime() const;
    bool overMemory(std::uint64_t bytes) const;

    // How the child went.
    ChildOutcome exited(unsigned long status);
    ChildOutcome crashed(const std::string& how);  // "signal 11, Segmentation fault"
    ChildOutcome stoppedForTime();
    ChildOutcome stoppedForMemory(std::uint64_t bytes);

private:
    ChildOutcome finish(ChildOutcome::Ending ending, const std::string& reason);

    ChildLimits limits_;
    std::chrono::steady_clock::time_point lastReport_;
    std::string pending_;  // a report not yet complete
    ChildOutcome outcome_;
    bool reported_ = false;
};

}  // namespace panel_host
