// The studio audio router screen: the desk routing page with selectable destination groups.
#pragma once

#include "mixer_route_screen.h"

class Bay_MixerXpt_Desk : public MixerRouteScreen {
public:
    Bay_MixerXpt_Desk(kelm_client_callback* host, const char* path);
};
