/*
 * Carries a child's reports over a byte channel and turns what the parent saw into one outcome.
 * ChildReport writes a kind letter, a text and a closing NUL; ChildWatch::take cuts the incoming
 * bytes back into reports at those NULs. A report restarts the clock overTime reads, and the first
 * 'E' fixes status and detail. The four methods that name an ending go through finish, where a
 * reported end outranks the way the process went.
 */
#include "child_process_watch.h"

#include <algorithm>
#include <cstdlib>

namespace panel_host {

// ---- the child's side ---------------------------------------------------------------------------

std::optional<ChildReport> ChildReport::fromArgument(const std::string& text) {
    // Digits only, so a sign, a blank or "12x" gives none. Eighteen digits stay below 2^63, so
    // strtoll cannot overflow.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 18) return std::nullopt;
    return ChildReport(static_cast<std::intptr_t>(std::strtoll(text.c_str(), nullptr, 10)));
}

void ChildReport::progress(const std::string& where) { send('P', where); }

// end(3, "two leaks") sends "E3 two leaks" and a NUL. take splits at the first blank, so the
// detail may hold blanks itself.
void ChildReport::end(int status, const std::string& detail) { send('E', std::to_string(status) + " " + detail); }

void ChildReport::send(char kind, const std::string& text) {
    std::string report = kind + text;
    report.erase(std::remove(report.begin(), report.end(), '\0'), report.end());  // NUL ends a report
    writeChannel(channel_, report + '\0');
}

// ---- the parent's side ----------------------------------------------------------------------------

ChildWatch::ChildWatch(const ChildLimits& limits) : limits_(limits), lastReport_(std::chrono::steady_clock::now()) {}

void ChildWatch::take(const char* data, size_t size) {
    // A read may stop in the middle of a report. "Pa", NUL, "E0" yields one report and leaves "E0"
    // here until a later read brings its NUL.
    pending_.append(data, size);
    size_t start = 0;
    for (size_t end; (end = pending_.find('\0', start)) != std::string::npos; start = end + 1) {
        const std::string report = pending_.substr(start, end - start);
        if (report.empty()) continue;
        lastReport_ = std::chrono::steady_clock::now();
        const std::string text = report.substr(1);
        if (report[0] == 'P') {
            outcome_.where = text;
        } else if (report[0] == 'E' && !reported_) {
            // Only the first end counts; reported_ keeps a later one from replacing it.
            const size_t blank = text.find(' ');
            outcome_.status = std::atoi(text.substr(0, blank).c_str());
            outcome_.detail = blank == std::string::npos ? std::string() : text.substr(blank + 1);
            reported_ = true;
        }
    }
    pending_.erase(0, start);
}

bool ChildWatch::overTime() const {
    // Once the end is reported the time limit no longer applies; the memory limit still does.
    return limits_.seconds > 0 && !reported_ &&
           std::chrono::steady_clock::now() - lastReport_ > std::chrono::seconds(limits_.seconds);
}

bool ChildWatch::overMemory(std::uint64_t bytes) const {
    // Widened before multiplying: the default 2048 MiB is 2^31 bytes, one more than a 32-bit int
    // holds.
    return limits_.memoryMiB > 0 && bytes > static_cast<std::uint64_t>(limits_.memoryMiB) * 1024 * 1024;
}

ChildOutcome ChildWatch::finish(ChildOutcome::Ending ending, const std::string& reason) {
    ChildOutcome outcome = outcome_;
    outcome.ending = reported_ ? ChildOutcome::Ending::Reported : ending;
    outcome.reason = reason;
    return outcome;
}

ChildOutcome ChildWatch::exited(unsigned long status) {
    if (reported_)  // a sanitizer's leak check runs as the process ends, and ends it with its own status
        return finish(ChildOutcome::Ending::Reported,
                      status == 0 ? std::string()
                                  : "its process then ended with exit status " + std::to_string(status) +
                                        " (a sanitizer's report above?)");
    return finish(ChildOutcome::Ending::Ended,
                  "the process ended with exit status " + std::to_string(status) + " before it reported its end (" +
                      (status == 0 ? "the component ended it)"
                                   : "the component crashed or ended it, or a sanitizer stopped it: report above)"));
}

ChildOutcome ChildWatch::crashed(const std::string& how) {
    return finish(ChildOutcome::Ending::Crashed, "the component crashed (" + how + ")");
}

ChildOutcome ChildWatch::stoppedForTime() {
    return finish(ChildOutcome::Ending::TimedOut,
                  "still running after " + std::to_string(limits_.seconds) + " s: stopped (does it loop?)");
}

ChildOutcome ChildWatch::stoppedForMemory(std::uint64_t bytes) {
    // Rounded up, so that one byte over a limit of 2048 MiB reads as 2049 MiB and not as 2048,
    // "more than 2048".
    return finish(ChildOutcome::Ending::OutOfMemory,
                  "it held " + std::to_string((bytes + 1024 * 1024 - 1) / (1024 * 1024)) + " MiB, more than " +
                      std::to_string(limits_.memoryMiB) + " MiB: stopped (runaway memory use)");
}

}  // namespace panel_host
