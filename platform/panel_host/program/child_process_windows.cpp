#include "child_process_watch.h"

#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <iostream>

namespace panel_host {

namespace {

constexpr DWORD pollMs = 20;

// One argument quoted for CreateProcess's command line (the rules the C runtime parses by).
std::string quoted(const std::string& argument) {
    if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) return argument;
    std::string out = "\"";
    size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, '\\');
    return out + "\"";
}

std::string hex(DWORD code) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lx", static_cast<unsigned long>(code));
    return text;
}

LONG WINAPI endOnCrash(EXCEPTION_POINTERS* exception) {
    std::fflush(stdout);
    TerminateProcess(GetCurrentProcess(), exception->ExceptionRecord->ExceptionCode);
    return EXCEPTION_EXECUTE_HANDLER;
}

// Reads what the channel holds now, without waiting for more.
void readAvailable(HANDLE channel, ChildWatch& watch) {
    char buffer[4096];
    DWORD available = 0;
    while (PeekNamedPipe(channel, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
        DWORD n = 0;
        if (!ReadFile(channel, buffer, available < sizeof buffer ? available : sizeof buffer, &n, nullptr) || n == 0)
            return;
        watch.take(buffer, n);
    }
}

// The memory the child has committed for itself now.
std::uint64_t privateBytes(HANDLE process) {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(process, &counters, sizeof counters)) return 0;
    return counters.PagefileUsage > counters.WorkingSetSize ? counters.PagefileUsage : counters.WorkingSetSize;
}

// A job that holds the child and every process it starts (driver processes): stopping the child
// stops them too, and none outlives the job, so none keeps the caller's output open. Null where
// jobs are not to be had; the child alone is stopped then.
HANDLE jobFor(HANDLE process) {
    HANDLE job = CreateJobObjectA(nullptr, nullptr);
    if (!job) return nullptr;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits) ||
        !AssignProcessToJobObject(job, process)) {
        CloseHandle(job);
        return nullptr;
    }
    return job;
}

ChildOutcome notStarted(const std::string& why) {
    ChildOutcome outcome;
    outcome.reason = why;
    return outcome;
}

}  // namespace

void writeChannel(std::intptr_t channel, const std::string& bytes) {
    DWORD written = 0;
    const HANDLE handle = reinterpret_cast<HANDLE>(channel);
    for (size_t at = 0; at < bytes.size(); at += written)
        if (!WriteFile(handle, bytes.data() + at, static_cast<DWORD>(bytes.size() - at), &written, nullptr) || written == 0)
            return;
}

ChildOutcome runInChild(const std::function<void(ChildReport&)>&, const std::vector<std::string>& childArguments,
                        const ChildLimits& limits) {
    char program[MAX_PATH];
    if (GetModuleFileNameA(nullptr, program, sizeof program) == 0) return notStarted("cannot name the program");

    // The child reports through a pipe whose writing end it inherits; it learns the handle from
    // its command line.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return notStarted("no pipe for the child's reports");
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    std::string commandLine = quoted(program);
    for (const std::string& argument : childArguments) commandLine += " " + quoted(argument);
    commandLine += " --report " + std::to_string(reinterpret_cast<std::uintptr_t>(writeEnd));

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    std::cout.flush();
    std::cerr.flush();
    // A start refused for want of resources (busy machines under Wine) is tried again.
    BOOL started = FALSE;
    for (int attempt = 0; attempt < 3 && !started; ++attempt) {
        if (attempt > 0) Sleep(200);
        started = CreateProcessA(program, commandLine.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr,
                                 nullptr, &startup, &child);
    }
    CloseHandle(writeEnd);
    if (!started) {
        CloseHandle(readEnd);
        return notStarted("cannot start the child process (error " + std::to_string(GetLastError()) + ")");
    }
    // In its job before it runs, so that whatever it starts is in the job too.
    const HANDLE job = jobFor(child.hProcess);
    ResumeThread(child.hThread);
    CloseHandle(child.hThread);
    ChildWatch watch(limits);
    ChildOutcome outcome;
    for (;;) {
        readAvailable(readEnd, watch);
        if (WaitForSingleObject(child.hProcess, pollMs) == WAIT_OBJECT_0) {
            readAvailable(readEnd, watch);  // what it wrote just before it ended
            DWORD status = 1;
            GetExitCodeProcess(child.hProcess, &status);
            // A crash ends a prepared child with the exception's code, which has the top bits set;
            // abort, and a signal the C runtime raises without a handler, end it with status 3.
            if ((status & 0xC0000000) == 0xC0000000) outcome = watch.crashed("exception " + hex(status));
            else if (status == 3) outcome = watch.crashed("aborted, exit status 3");
            else outcome = watch.exited(status);
            break;
        }
        const std::uint64_t memory = privateBytes(child.hProcess);
        if (watch.overTime()) outcome = watch.stoppedForTime();
        else if (watch.overMemory(memory)) outcome = watch.stoppedForMemory(memory);
        else continue;
        if (!job || !TerminateJobObject(job, 1)) TerminateProcess(child.hProcess, 1);
        WaitForSingleObject(child.hProcess, INFINITE);
        break;
    }
    if (job) CloseHandle(job);
    CloseHandle(readEnd);
    CloseHandle(child.hProcess);
    return outcome;
}

void prepareChildProcess() {
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    SetUnhandledExceptionFilter(&endOnCrash);
}

}  // namespace panel_host
