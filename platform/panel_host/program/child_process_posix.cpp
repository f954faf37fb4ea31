#include "child_process_watch.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>

namespace panel_host {

namespace {

constexpr int pollMs = 20;

// The memory the child holds now (its resident set), from /proc.
std::uint64_t residentBytes(pid_t pid) {
    std::ifstream statm("/proc/" + std::to_string(pid) + "/statm");
    std::uint64_t size = 0, resident = 0;
    if (!(statm >> size >> resident)) return 0;
    return resident * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

// Reads what the channel holds now; false once the channel is closed.
bool readAvailable(int fd, ChildWatch& watch) {
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            watch.take(buffer, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

ChildOutcome notStarted(const std::string& why) {
    ChildOutcome outcome;
    outcome.reason = why;
    return outcome;
}

// An exception that would leave the work ends the child as an uncaught one does, and never
// climbs into the parent's code that the forked child shares.
void runWork(const std::function<void(ChildReport&)>& work, ChildReport& report) noexcept { work(report); }

ChildOutcome stop(pid_t pid, ChildOutcome outcome) {
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    return outcome;
}

}  // namespace

void writeChannel(std::intptr_t channel, const std::string& bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = write(static_cast<int>(channel), bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        written += static_cast<size_t>(n);
    }
}

ChildOutcome runInChild(const std::function<void(ChildReport&)>& work, const std::vector<std::string>&,
                        const ChildLimits& limits) {
    int channel[2];
    if (pipe(channel) != 0) return notStarted("no pipe for the child's reports");
    std::cout.flush();
    std::cerr.flush();
    const pid_t pid = fork();
    if (pid < 0) {
        close(channel[0]);
        close(channel[1]);
        return notStarted("cannot start a child process");
    }
    if (pid == 0) {
        close(channel[0]);
        ChildReport report(channel[1]);
        runWork(work, report);
        std::cout.flush();
        close(channel[1]);
        // exit, not _exit: a sanitizer's leak check runs at exit and turns leaks into a failure status.
        std::exit(0);
    }
    close(channel[1]);
    fcntl(channel[0], F_SETFL, fcntl(channel[0], F_GETFL) | O_NONBLOCK);
    ChildWatch watch(limits);
    bool open = true;
    for (;;) {
        pollfd wanted{channel[0], POLLIN, 0};
        // Once the channel is closed, poll only waits.
        if (poll(&wanted, open ? 1 : 0, pollMs) > 0) open = readAvailable(channel[0], watch);
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            readAvailable(channel[0], watch);  // what it wrote just before it ended
            close(channel[0]);
            if (WIFSIGNALED(status))
                return watch.crashed("signal " + std::to_string(WTERMSIG(status)) + ", " + strsignal(WTERMSIG(status)));
            return watch.exited(static_cast<unsigned long>(WEXITSTATUS(status)));
        }
        ChildOutcome stopped;
        const std::uint64_t memory = residentBytes(pid);
        if (watch.overTime()) stopped = watch.stoppedForTime();
        else if (watch.overMemory(memory)) stopped = watch.stoppedForMemory(memory);
        else continue;
        close(channel[0]);
        return stop(pid, stopped);
    }
}

void prepareChildProcess() {}

}  // namespace panel_host
