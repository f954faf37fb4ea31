// Files that are not what a reader of Tarnmoor's files expects, for the tests of every such
// reader: a pipe nobody writes, a sparse file of any size (nothing is written, so gigabytes cost
// nothing), and a watchdog that frees a reader caught in opening the pipe, so that a reader that
// would block makes its test fail instead of hang.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace qvradiopel_testing {

inline bool MakeFifo(const std::string& path) { return mkfifo(path.c_str(), 0600) == 0; }

inline bool MakeSparseFile(const std::string& path, std::uintmax_t bytes)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    const bool sized = ftruncate(fd, static_cast<off_t>(bytes)) == 0;
    return close(fd) == 0 && sized;
}

// The paths that every reader of Tarnmoor's files must refuse at once, made in a folder: a missing
// file, the folder itself, a pipe nobody writes, a device that never ends and a 3 GB sparse file,
// each with the reason the reader gives.
class UnreadablePaths {
public:
    struct Case {
        std::string path;
        std::string reason;
    };

    explicit UnreadablePaths(const std::string& folder)
        : fifo_(folder + "/fifo"),
          made_(MakeFifo(fifo_) && MakeSparseFile(folder + "/huge", 3ull << 30)),
          cases_{{folder + "/missing", "No such file or directory"},
                 {folder, "not a regular file"},
                 {fifo_, "not a regular file"},
                 {"/dev/zero", "not a regular file"},
                 {folder + "/huge", "larger than 16 MiB"}}
    {
    }

    bool Made() const { return made_; }
    const std::string& Fifo() const { return fifo_; }
    const std::vector<Case>& Cases() const { return cases_; }

private:
    const std::string fifo_;
    const bool made_;
    const std::vector<Case> cases_;
};

// Once its patience is spent, opens the pipe's other end and closes it again, over and over until
// it goes: a reader blocked in opening the pipe then reads an empty pipe and its test goes on.
// Fired() tells whether that was needed, i.e. whether the reader blocked.
class FifoWatchdog {
public:
    explicit FifoWatchdog(std::string path, std::chrono::milliseconds patience = std::chrono::seconds(10))
        : path_(std::move(path)), thread_([this, patience] { watch(patience); })
    {
    }
    ~FifoWatchdog()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopped_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    FifoWatchdog(const FifoWatchdog&) = delete;
    FifoWatchdog& operator=(const FifoWatchdog&) = delete;

    bool Fired() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return fired_;
    }

private:
    void watch(std::chrono::milliseconds patience)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (wake_.wait_for(lock, patience, [this] { return stopped_; })) {
            return;
        }
        fired_ = true;
        do {
            // Non-blocking: without a reader waiting this fails at once and is tried again.
            const int fd = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                close(fd);
            }
        } while (!wake_.wait_for(lock, std::chrono::milliseconds(50), [this] { return stopped_; }));
    }

    const std::string path_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stopped_ = false;
    bool fired_ = false;
    std::thread thread_;
};

}  // namespace qvradiopel_testing
