// Work that may not come back -- a check of validate, a scenario played by run -- runs in a child
// process that this one watches. A plug-in may crash, end the process (exit in its load, its export
// or a callback), loop or eat memory: the work counts as done only when it reports its own end,
// a stretch of work without a report is bounded in time, and the child's memory in size.
//
// On Linux the child is forked and runs the work itself; on Windows, which has no fork, the
// program starts itself again with the arguments that make it do the same work (validate ...
// --check <n>, run ...) and "--report <channel>", and that process reports through the channel.
// The channel is a pipe of its own, never the child's standard output, which a plug-in may write to.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace panel_host {

// What a child may take: the longest stretch between two of its reports, and the most memory it
// may hold. 0 is no limit.
struct ChildLimits {
    int seconds = 120;
    int memoryMiB = 2048;
};

// The child's side of the channel.
class ChildReport {
public:
    explicit ChildReport(std::intptr_t channel) : channel_(channel) {}
    // The channel named by "--report <text>" in a started child; none for text that names none.
    static std::optional<ChildReport> fromArgument(const std::string& text);

    // The work moved on to where (a scenario's "<file>:<line>"): its time limit starts again.
    void progress(const std::string& where);
    // The work's own end: status (0 passed) and a detail to show.
    void end(int status, const std::string& detail);

private:
    void send(char kind, const std::string& text);
    std::intptr_t channel_;
};

struct ChildOutcome {
    enum class Ending {
        Reported,     // the work reported its end; status and detail are its own
        Ended,        // the process ended before the work reported its end
        Crashed,      // a signal or an exception ended it
        TimedOut,     // no report within the time limit: stopped
        OutOfMemory,  // it held more than its memory limit: stopped
        NotStarted,
    };
    Ending ending = Ending::NotStarted;
    int status = 0;      // Reported: the work's status
    std::string detail;  // Reported: the work's detail
    std::string where;   // the last progress reported, "" if none
    // Everything but a clean report, in words ("the component crashed (signal 11, ...)"); after a
    // report, what went wrong as the process ended (a sanitizer's leak report), else "".
    std::string reason;
};

// Runs work in a child process and watches it. childArguments are the program's arguments that
// make a started child do the same work (Windows); the child's channel is appended to them.
ChildOutcome runInChild(const std::function<void(ChildReport&)>& work, const std::vector<std::string>& childArguments,
                        const ChildLimits& limits);

// In a child started for one piece of work (Windows): a crash ends the process at once with the
// crash's code (no debugger, no error box), so the parent reads it as the outcome.
void prepareChildProcess();

}  // namespace panel_host
