// Scenario steps and expectations about driver processes (README "Scenario format").
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace panel_host {

class Host;
class Transcript;

// Runs "driver <device> ..." once the host runs: an action of the driver, a new driver process
// or a read answer. Returns false with a message when the step is not understood.
bool runDriverStep(Host& host, const std::string& line, std::string* error);

// The requests driver <device> received from transcript line `from` on.
std::vector<std::string> driverRequests(const Transcript& transcript, int device, size_t from);

}  // namespace panel_host
