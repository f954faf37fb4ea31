// A path that turns between a regular file and a pipe while a test reads it: what a link swapped
// between the two while runs start does to a reader. A reader that looks at the path and then
// opens it finds, now and then, the pipe where it saw the file, and a plain open of a pipe waits
// for a writer that never comes. Tests of readers read such a path many times and must never
// wait. POSIX only: the Windows build has no pipes among its files.
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace kelm_temporary_site {

// What the reads met while the link flipped.
struct FlipRace {
    int reads = 0;         // reads that came back
    int flips = 0;         // times the link was turned
    bool blocked = false;  // a read waited on the pipe, until the race let it go and stopped
};

class FlippingLink {
public:
    // The link at path, at first to a regular file holding text; the file, the pipe and a link to
    // it lie beside it (<path>.regular, <path>.pipe, <path>.other), and go with the link.
    FlippingLink(const std::filesystem::path& path, const std::string& text);
    ~FlippingLink();
    FlippingLink(const FlippingLink&) = delete;
    FlippingLink& operator=(const FlippingLink&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Calls read() `reads` times while a thread turns the link between the file and the pipe as
    // fast as it can, each turn a link put in place whole (a reader never finds the path missing).
    // A read that waits on the pipe is let go once nothing has come back for `stall` (a writer
    // opens the pipe and closes it, so the read finds it empty); the race stops soon after,
    // blocked. The link is left at the file.
    FlipRace race(int reads, const std::function<void()>& read,
                  std::chrono::milliseconds stall = std::chrono::seconds(5));

private:
    void pointAt(const std::filesystem::path& link, const std::filesystem::path& target) const;
    void flip(const std::atomic<bool>& done, std::atomic<int>& flips) const;
    // Lets go of a read that waits on the pipe; false when no read has it open.
    bool releaseWaitingReader() const;

    std::filesystem::path path_;
    std::filesystem::path regular_;
    std::filesystem::path pipe_;
    std::filesystem::path other_;  // the other link: to the pipe while the path leads to the file
};

}  // namespace kelm_temporary_site
