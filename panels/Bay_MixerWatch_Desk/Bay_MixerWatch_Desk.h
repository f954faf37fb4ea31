// The studio audio monitoring screen: the desk routing page fixed on the first group of the
// monitoring pages.
#pragma once

#include "mixer_route_screen.h"

class Bay_MixerWatch_Desk : public MixerRouteScreen {
public:
    Bay_MixerWatch_Desk(kelm_client_callback* host, const char* path);
};
