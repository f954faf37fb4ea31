/*
 * Gives the shared MixerRouteScreen its layout and list bases; the first page is read at base + 1.
 */
#include "Bay_MixerWatch_Desk.h"

#include "kelm_export.h"

namespace {

const MixerScreenVariant monitoringVariant{"Bay_MixerWatch_Desk.kelm_ui", false, 1500, 1600, 1700};

}  // namespace

Bay_MixerWatch_Desk::Bay_MixerWatch_Desk(kelm_client_callback* host, const char* path)
    : MixerRouteScreen(host, path, monitoringVariant) {}

KELM_CLIENT_SCRIPT(Bay_MixerWatch_Desk)
