/*
 * Derives which studio actions a switch permits from its status, the offering and requesting
 * workstations, and how its sustaining source compares with the current and next ones. The rule
 * table only reads the switch; a separate step stores its result there and then has the network
 * check its locks. That stored result is a snapshot, so the step must run again after one of those
 * inputs changes.
 */
#include "tarnmoor/allowed_actions.h"

namespace tarnmoor {

bool IsOwnSource(const Switch& sw, const Workstation* workstation)
{
    const Platform* platform = sw.GetPlatform();
    if (!platform || !workstation) {
        return false;
    }
    const auto sourcePlatform = workstation->GetSourcePlatform(platform->GetType());
    if (sourcePlatform == workstation->GetSourcePlatformEnd()) {
        return false;
    }
    const auto source = sourcePlatform->second->GetSource(sw.GetName());
    // The end test comes first, because a chain name without a source leaves nothing to
    // dereference.
    return source != sourcePlatform->second->GetSourceEnd() && source->second == sw.GetSource();
}

ActionSet AllowedActionsFor(const Switch& sw, int me, const Workstation* workstation)
{
    ActionSet allowed;
    const bool offeredByMe = sw.GetWorkstationOffering() == me;
    const bool requestedByMe = sw.GetWorkstationRequesting() == me;
    const bool sustainingOnAir = sw.GetSustainingSource() == sw.GetSource();
    const bool sustainingNext = sw.GetSustainingSource() == sw.GetNext();
    switch (sw.GetStatus()) {
    case kNormal:
        // Source 12 with sustaining source 12 gives Accept even to the workstation owning 12; with
        // sustaining source 5 that owner gets Release.
        allowed.set(!sustainingOnAir && IsOwnSource(sw, workstation) ? kRelease : kAccept);
        break;
    case kOffered:
        if (offeredByMe) {
            allowed.set(kCancelRelease);
            if (sw.GetSustainingSource() > 0) {
                allowed.set(kSustain);
            }
        } else {
            allowed.set(kAccept);
        }
        break;
    case kRequested:
        if (requestedByMe) {
            allowed.set(kCancelAccept);
            if (sustainingOnAir) {
                allowed.set(kSustainRelease);
            }
        } else if (IsOwnSource(sw, workstation)) {
            allowed.set(kRelease);
        }
        break;
    case kAwaitingRelease:
        if (offeredByMe) {
            if (sustainingOnAir) {
                allowed.set(kCancelSustainRelease).set(kExecuteSustainRelease);
            } else {
                allowed.set(kExecuteRelease).set(kCancelRelease);
            }
        }
        // Not an else: a workstation that both offered and requested the switch collects the
        // actions of both roles.
        if (requestedByMe) {
            allowed.set(sustainingNext ? kCancelSustain : kCancelAccept);
        }
        break;
    case kReleased:
        if (offeredByMe) {
            allowed.set(sustainingOnAir ? kCancelSustainRelease : kCancelRelease);
        }
        if (requestedByMe) {
            // With next 31 and sustaining source 31 the requester gets the sustain pair, otherwise
            // the accept pair.
            if (sustainingNext) {
                allowed.set(kExecuteSustain).set(kCancelSustain);
            } else {
                allowed.set(kExecuteAccept).set(kCancelAccept);
            }
        }
        break;
    case kStatusSnatchback:
        if (offeredByMe) {
            allowed.set(kSnatchback);
        }
        break;
    default:
        break;
    }
    return allowed;
}

void ComputeAllowedActions(Switch& sw, int me, const Workstation* workstation)
{
    const ActionSet allowed = AllowedActionsFor(sw, me, workstation);
    // The loop only adds actions, so those of the previous state must be cleared first.
    sw.ResetAllowed();
    for (int action = 0; action < kActionCount; ++action) {
        if (allowed.test(action)) {
            sw.UpdateAllowed(action, true);
        }
    }
    if (sw.GetPlatform() && sw.GetPlatform()->GetNetwork()) {
        sw.GetPlatform()->GetNetwork()->CheckLock();
    }
}

ActionSet StoredActions(const Switch& sw)
{
    return sw.GetAllowed();
}

}  // namespace tarnmoor
