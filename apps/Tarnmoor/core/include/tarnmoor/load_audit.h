// Debug lines about a loaded model that the studio program needs to hear about.
#pragma once

#include "qvradiopellib.h"

#include <vector>

namespace tarnmoor {

// One line for every workstation (the own one included, even when not configured) whose
// allowed-networks slot (workstation + 3000) lies outside the registered slots 1..4096, so
// that changes of its network list would never arrive; one line for every network without a
// PIN slot (ids above 100), whose PIN protection cannot work.
std::vector<wxString> AuditLoadedModel(const Configuration& config, int ownWorkstation);

}  // namespace tarnmoor
