#include "tarnmoor/reload_gate.h"

namespace tarnmoor {

void ReloadGate::Request()
{
    pending_ = true;
    RunIfDue();
}

void ReloadGate::SetIdle(bool idle)
{
    idle_ = idle;
}

bool ReloadGate::RunIfDue()
{
    if (!pending_ || !idle_ || depth_ > 0 || running_) {
        return false;
    }
    running_ = true;
    // The reload itself handles no events of its own; any pass it triggers must not start it again.
    ++depth_;
    if (reload_) {
        reload_();
    }
    --depth_;
    pending_ = false;
    running_ = false;
    return true;
}

}  // namespace tarnmoor
