// The part of the conformance check that runs a component with driver processes present: a
// site whose composite instance "drivers" names devices that each have a driver, and a storm of
// what drivers send (good and malformed), mixed with device changes and reconnections.
#pragma once

#include "panel_host/host.h"

namespace panel_host {

Site driverValidationSite();
void driverStorm(Host& host, Component& component, unsigned seed, int iterations);

}  // namespace panel_host
