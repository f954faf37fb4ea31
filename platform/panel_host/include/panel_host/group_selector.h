// A stand-in for a site's group selector (the source or destination group keys a screen places
// as a child). Screens rely on one behaviour of it: putting "button.1=released" presses its first
// key, and it answers with "index=<group>" for that key's group, which the screen then shows on
// its key grid. Here the first key's group is the last `page` put on it (1 before any), so a
// screen that pages to the workstation's home groups gets that page's number back.
//
//     host.registerStub("Sce_Groups", groupSelectorStandIn());
#pragma once

#include "panel_host/host.h"

namespace panel_host {

StubFactory groupSelectorStandIn();

}  // namespace panel_host
