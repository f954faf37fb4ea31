/*
 * Starts the program again with the arguments that select one check, reads the child's standard
 * output through a pipe as the detail, and turns its exit code into a CheckResult. The body
 * argument is not used. On the child's side, prepareCheckChild installs endOnCrash, which makes an
 * unhandled exception's code the exit code that the parent reports.
 */
#include "check_child.h"

#include <windows.h>

#include <cstdio>
#include <iostream>

namespace panel_host {

namespace {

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
        // Backslashes act as escapes only before a quote, so a run there is doubled and one more
        // escapes the quote: one backslash and a quote become three backslashes and a quote.
        out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    // The closing quote comes next, so a trailing run is doubled to keep it from escaping that
    // quote.
    out.append(backslashes * 2, '\\');
    return out + "\"";
}

std::string hex(DWORD code) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lx", static_cast<unsigned long>(code));
    return text;
}

// TerminateProcess skips the normal exit work, so stdout is flushed first or its buffered text
// would be lost.
LONG WINAPI endOnCrash(EXCEPTION_POINTERS* exception) {
    std::fflush(stdout);
    TerminateProcess(GetCurrentProcess(), exception->ExceptionRecord->ExceptionCode);
    return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

CheckResult runCheckInChild(const std::function<CheckResult()>&, const std::vector<std::string>& childArguments) {
    char program[MAX_PATH];
    if (GetModuleFileNameA(nullptr, program, sizeof program) == 0) return {false, "cannot name the program"};
    std::string commandLine = quoted(program);
    for (const std::string& argument : childArguments) commandLine += " " + quoted(argument);

    // The child's standard output, read through a pipe, is the check's detail.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return {false, "no pipe"};
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnd;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION child{};
    std::cout.flush();
    std::cerr.flush();
    // A start refused for want of resources (busy machines under Wine) is tried again.
    BOOL started = FALSE;
    for (int attempt = 0; attempt < 3 && !started; ++attempt) {
        if (attempt > 0) Sleep(200);
        started = CreateProcessA(program, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                                 &child);
    }
    // While this copy stayed open, ReadFile would wait for more data even after the child had
    // ended.
    CloseHandle(writeEnd);
    if (!started) {
        CloseHandle(readEnd);
        return {false, "cannot start the check's process (error " + std::to_string(GetLastError()) + ")"};
    }
    std::string detail;
    char buffer[512];
    DWORD n = 0;
    while (ReadFile(readEnd, buffer, sizeof buffer, &n, nullptr) && n > 0) detail.append(buffer, n);
    CloseHandle(readEnd);
    WaitForSingleObject(child.hProcess, INFINITE);
    // Starting at 1 keeps an exit code that cannot be read from counting as a pass.
    DWORD status = 1;
    GetExitCodeProcess(child.hProcess, &status);
    CloseHandle(child.hProcess);
    CloseHandle(child.hThread);
    detail = detail.substr(0, 4000);
    if (status == 0) return {true, detail};
    if (status == checkFailedStatus) return {false, detail};
    return {false, "the component crashed (exception " + hex(status) + ")" + (detail.empty() ? "" : "; " + detail)};
}

void prepareCheckChild() {
    // An error box would hold the child open while the parent waits for it without a time limit.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    SetUnhandledExceptionFilter(&endOnCrash);
}

}  // namespace panel_host
