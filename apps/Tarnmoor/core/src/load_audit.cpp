/*
 * Looks through a loaded model for numbers the slot layout cannot serve and returns one readable
 * line for each, changing nothing in the model.
 */
#include "tarnmoor/load_audit.h"

#include "tarnmoor/slot_map.h"

#include <set>

namespace tarnmoor {

std::vector<wxString> AuditLoadedModel(const Configuration& config, int ownWorkstation)
{
    std::vector<wxString> lines;
    // Seeded with the own workstation so that it is checked even when the configuration does not
    // list it; the set drops the duplicate when it does, and keeps the lines in ascending order.
    std::set<int> workstations{ownWorkstation};
    for (auto ws = config.GetWorkstationsBegin(); ws != config.GetWorkstationsEnd(); ++ws) {
        workstations.insert(ws->first);
    }
    for (int ws : workstations) {
        const int slot = AllowedNetworksSlot(ws);
        if (!IsRegisteredSlot(slot)) {
            lines.push_back(wxString::Format(
                "workstation %03d: its allowed-networks slot %d lies outside the registered slots "
                "%d to %d, so changes to its network list are never received",
                ws, slot, kFirstRegisteredSlot, kLastRegisteredSlot));
        }
    }
    for (auto network = config.GetNetworksBegin(); network != config.GetNetworksEnd(); ++network) {
        // Such a network still works, but no PIN slot exists for it, so PlanNetworkPage does not
        // ask to poll one.
        if (!network->second->HasPinSlot()) {
            lines.push_back(wxString::Format(
                "network %d (%s) has no PIN slot (ids 1 to 100 only): its sustaining release is "
                "never PIN-protected",
                network->first, network->second->GetName()));
        }
    }
    return lines;
}

}  // namespace tarnmoor
