// Defers a configuration reload until it is safe: never inside the handling of an event (a
// revertive, a click) and never while the studio has an action on offer. A reload replaces model
// state that the running handler may still be using, so it runs only once the outermost handler
// has finished, and then once, however many requests arrived.
#pragma once

#include <functional>

namespace tarnmoor {

class ReloadGate {
public:
    explicit ReloadGate(std::function<void()> reload) : reload_(std::move(reload)) {}

    // Marks the handling of one event; nested scopes count. When the outermost scope ends and a
    // reload is pending while idle, the reload runs there.
    class HandlerScope {
    public:
        explicit HandlerScope(ReloadGate& gate) : gate_(gate) { ++gate_.depth_; }
        ~HandlerScope()
        {
            if (--gate_.depth_ == 0) {
                gate_.RunIfDue();
            }
        }
        HandlerScope(const HandlerScope&) = delete;
        HandlerScope& operator=(const HandlerScope&) = delete;

    private:
        ReloadGate& gate_;
    };

    // "RELOAD_STUDIOS" arrived.
    void Request();
    // Result of each button pass.
    void SetIdle(bool idle);
    // Runs the reload when pending, idle and outside any handler. Returns true when it ran.
    bool RunIfDue();

    bool Pending() const { return pending_; }
    bool Idle() const { return idle_; }
    bool InsideHandler() const { return depth_ > 0; }

private:
    std::function<void()> reload_;
    bool pending_ = false;
    bool idle_ = true;
    bool running_ = false;
    int depth_ = 0;
};

}  // namespace tarnmoor
