// The conformance check of a plug-in: numbered checks, each in a child process (check_child.h)
// so that a crash (or a sanitizer's report, which ends the child with a failure status) fails
// that check only.
#pragma once

#include <iosfwd>
#include <string>

namespace panel_host {

struct ValidateOptions {
    unsigned seed = 1;
    int iterations = 2000;  // callbacks in the storm
    std::string folder;     // the path given to the export; default components/<plug-in name>
    int onlyCheck = -1;     // >= 0: run only this check (0-based) in this process (a check's child)
};

// Returns 0 when every check passed.
int validatePlugin(const std::string& sharedObject, const ValidateOptions& options, std::ostream& out);

}  // namespace panel_host
