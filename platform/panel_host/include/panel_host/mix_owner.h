// The owner of a mix infodriver, as a device model: every slot of the device lists the sources
// mixed into one four-wire destination ("3,7"). Components never rewrite a list; they write an
// edit into the slot, "+<source>" to add a member or "-<source>" to remove one, and the owner
// applies it and rewrites the slot, which reaches registered components as a revertive.
//
//     host.attachModel(60, std::make_shared<MixOwnerModel>());
#pragma once

#include "panel_host/devices.h"

#include <string>

namespace panel_host {

class MixOwnerModel : public DeviceModel {
public:
    // An edit rewrites the slot even when it changes nothing (adding a member twice, removing
    // one that is not there), as the owner answers every edit. Any other text is not an edit:
    // the owner ignores it and the list stays as it is.
    bool onSlotWrite(DeviceContext& context, int device, int slot, const std::string& text) override;
};

}  // namespace panel_host
