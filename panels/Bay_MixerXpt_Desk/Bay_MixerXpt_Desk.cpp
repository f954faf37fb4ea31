/*
 * Configures the MixerRouteScreen base with a layout and three page bases; group 1 reads entries
 * 1011, 1111 and 1211.
 */
#include "Bay_MixerXpt_Desk.h"

#include "kelm_export.h"

namespace {

const MixerScreenVariant routerVariant{"Bay_MixerXpt_Desk.kelm_ui", true, 1010, 1110, 1210};

}  // namespace

Bay_MixerXpt_Desk::Bay_MixerXpt_Desk(kelm_client_callback* host, const char* path)
    : MixerRouteScreen(host, path, routerVariant) {}

KELM_CLIENT_SCRIPT(Bay_MixerXpt_Desk)
