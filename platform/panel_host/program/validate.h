// The conformance check of a plug-in: numbered checks, each in a child process (child_process.h)
// so that a crash, a sanitizer's report, a plug-in that ends the process, a loop or a runaway
// memory use fails that check only, and the rest go on.
#pragma once

#include "child_process.h"

#include <iosfwd>
#include <string>

namespace panel_host {

struct ValidateOptions {
    unsigned seed = 1;
    int iterations = 2000;  // callbacks in the storm
    std::string folder;     // the path given to the export; default components/<plug-in name>
    ChildLimits limits;     // of each check
    int onlyCheck = -1;     // >= 0: run only this check (0-based) in this process (a check's child)
    std::string report;     // with onlyCheck: the channel its result goes to (child_process.h)
};

// Returns 0 when every check passed; 2, with the reason on err, when a check's child is asked
// for one that is not there or without its channel.
int validatePlugin(const std::string& sharedObject, const ValidateOptions& options, std::ostream& out,
                   std::ostream& err);

}  // namespace panel_host
