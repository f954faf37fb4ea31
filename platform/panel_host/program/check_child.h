// Runs one check of validate in a child process, so that a crash (or a sanitizer's report)
// fails that check only. On Linux the child is forked and runs the check's body; on Windows,
// which has no fork, the program starts itself again (CreateProcess) with the arguments that
// make it run that one check (validate ... --check <n>).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace panel_host {

struct CheckResult {
    bool passed = false;
    std::string detail;
};

// The status a check's child ends with when the check itself failed; any other non-zero status
// comes from a crash or a sanitizer.
constexpr int checkFailedStatus = 86;

// body: the check, for a forked child; childArguments: the program's arguments that run the same
// check alone, for a started one.
CheckResult runCheckInChild(const std::function<CheckResult()>& body, const std::vector<std::string>& childArguments);

// In a child started for one check: makes a crash end the process at once with the crash's code
// (no debugger, no error box), so the parent reads it as the check's result.
void prepareCheckChild();

}  // namespace panel_host
