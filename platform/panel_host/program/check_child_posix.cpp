/*
 * Forks a child that runs the check's body, so a crash there ends only the child. The child sends
 * its detail through a pipe and its verdict as the exit status; the parent reads the pipe to its
 * end, then waits for the child and turns the wait status into a CheckResult. The argument list is
 * not used.
 */
#include "check_child.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <iostream>

namespace panel_host {

CheckResult runCheckInChild(const std::function<CheckResult()>& body, const std::vector<std::string>&) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {false, "no pipe"};
    // Text still buffered at the fork would be copied into the child and could be printed twice.
    std::cout.flush();
    std::cerr.flush();
    pid_t pid = fork();
    if (pid < 0) return {false, "cannot fork"};
    if (pid == 0) {
        close(pipeEnds[0]);
        CheckResult result = body();
        std::string detail = result.detail.substr(0, 4000);
        ssize_t ignored = write(pipeEnds[1], detail.data(), detail.size());
        (void)ignored;
        close(pipeEnds[1]);
        // exit, not _exit: a sanitizer's leak check runs at exit and turns leaks into a failure status.
        std::exit(result.passed ? 0 : checkFailedStatus);
    }
    // The read loop ends only when every write end is closed, so the parent must drop its own copy
    // first.
    close(pipeEnds[1]);
    std::string detail;
    char buffer[512];
    ssize_t n;
    while ((n = read(pipeEnds[0], buffer, sizeof buffer)) > 0) detail.append(buffer, static_cast<size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status))
        return {false, "the component crashed (signal " + std::to_string(WTERMSIG(status)) + ", " +
                           strsignal(WTERMSIG(status)) + ")" + (detail.empty() ? "" : "; " + detail)};
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
        if (WEXITSTATUS(status) == checkFailedStatus) return {false, detail};
        // A sanitizer ends the child with its own status after printing its report.
        return {false, "the component crashed or a sanitizer reported an error (exit status " +
                           std::to_string(WEXITSTATUS(status)) + ", report above)" +
                           (detail.empty() ? "" : "; " + detail)};
    }
    return {true, detail};
}

void prepareCheckChild() {}

}  // namespace panel_host
