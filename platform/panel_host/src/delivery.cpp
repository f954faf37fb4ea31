// How the host reaches components: every call into a component's code, the queue that keeps a
// component from being re-entered, virtual time with its timers, and the operator's actions.
#include "host_internal.h"
#include "parsed_event.h"

#include "drivers_internal.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace panel_host {

// ---- calls into components ---------------------------------------------------------------------

void Host::Impl::enterComponent(ComponentState& state) {
    // running and frames grow and shrink together. The frame number is new for each call, so
    // nested calls into the same component can be told apart.
    running.push_back(&state);
    frames.push_back({state.id, nextFrame++});
}

void Host::Impl::leaveComponent(ComponentState& state, const char* what) {
    const uint64_t frame = frames.back().id;
    frames.pop_back();
    running.pop_back();
    // A real host may reuse or free its reply buffers once the call is over, so a reply kept
    // past the call that asked for it is a fault even when it comes back later.
    for (auto& [buffer, reply] : replies) {
        // Looks just at replies lent during the call now ending; those of an outer call still have
        // time. The reported mark keeps destroyComponent from naming the same reply again.
        if (reply.frame != frame || reply.reported) continue;
        reply.reported = true;
        violation("reply to \"" + reply.command + "\" not handed back before " + std::string(what) + " returned", &state);
    }
}

// The one bracket around a callback into a component. A dead or unfinished component gives 0,
// which askParent reads as no answer.
intptr_t Host::Impl::call(ComponentState& state, void* data, int type) {
    if (!state.alive || !state.object) return 0;
    enterComponent(state);
    intptr_t result = state.object->callback(data, type);
    leaveComponent(state, "the callback that asked for it");
    return result;
}

std::string Host::Impl::askParent(ComponentState& state, const std::string& text) {
    if (!state.alive || !state.object) return {};
    addLine(&state, Direction::Delivered, "parent " + text);
    state.received.push_back(text);
    intptr_t answer = call(state, const_cast<char*>(text.c_str()), kelmParent);
    if (!answer) return {};
    // Copied before the release call below, after which the component is free to reuse or delete
    // its buffer.
    std::string reply = reinterpret_cast<const char*>(answer);
    call(state, reinterpret_cast<void*>(answer), kelmRelease);
    return reply;
}

void Host::Impl::deliverControlEvent(ComponentState& state, const std::string& panel, const std::string& control,
                                     const std::string& text) {
    if (!state.alive || !state.object) return;
    addLine(&state, Direction::Delivered, "event '" + panel + "' '" + control + "' " + text);
    ParsedEvent event(text);
    // The record points into the caller's strings and the parsed event, which last as long as this
    // call; a component has to copy what it wants to keep.
    kelm_control_record record{0, 0, panel.c_str(), control.c_str(), event.record()};
    call(state, &record, kelmControl);
}

// A nested event goes straight into the component even while other calls are running. Other events
// are queued and reach it when pump next runs.
void Host::Impl::sendControlEvent(ComponentState& state, const std::string& panel, const std::string& control,
                                  const std::string& text, bool nested) {
    // A component still being constructed cannot take a call yet: its events wait in the queue.
    if (nested && state.object) {
        deliverControlEvent(state, panel, control, text);
        return;
    }
    ComponentState* target = &state;
    // The texts are copied into the closure because the caller's may be gone by then. The raw
    // pointer is used after pump has found the id among the living components.
    enqueue(state.id, [this, target, panel, control, text] { deliverControlEvent(*target, panel, control, text); });
}

void Host::Impl::deliverRevertive(ComponentState& state, const kelm_revertive_record& record, int type) {
    if (!state.alive || !state.object) return;
    if (transcript.recordRevertives()) {
        static const char kinds[] = "?RIGD";
        char head[96];
        // Kinds 1 to 4 pick their letter from the table, so 2 prints I; any other number prints
        // the question mark at index 0 instead of reading past the table.
        std::snprintf(head, sizeof head, "%s %c %d %d %d %d '", type == kelmDatabase ? "database" : "revertive",
                      kinds[record.kind >= 1 && record.kind <= 4 ? record.kind : 0], record.device, record.database,
                      record.index, record.value);
        addLine(&state, Direction::Delivered,
                head + std::string(record.text, strnlen(record.text, sizeof record.text)) + "'");
    }
    kelm_revertive_record copy = record;  // the component gets a record of its own
    call(state, &copy, type);
}

void Host::Impl::enqueue(uint64_t target, std::function<void()> delivery) {
    queue.emplace_back(target, std::move(delivery));
}

// The closure holds the id and a copy of the record, and looks the component up when it runs, as
// it may be gone by then. With the clock at 100 a delay of 40 is filed under 140; the sequence
// number keeps entries for the same time in the order they were made.
void Host::Impl::queueRevertive(uint64_t target, const kelm_revertive_record& record, int type, int64_t delay) {
    auto run = [this, target, record, type] {
        auto it = components.find(target);
        if (it != components.end()) deliverRevertive(*it->second, record, type);
    };
    if (delay <= 0) {
        enqueue(target, std::move(run));
        return;
    }
    Scheduled item;
    item.component = target;
    item.isTimer = false;
    item.run = std::move(run);
    schedule.emplace(std::make_pair(clock + delay, sequence++), std::move(item));
}

void Host::Impl::pump() {
    if (!running.empty() || pumping) return;  // never inside a component's call
    pumping = true;
    // Window messages that drivers' links posted to themselves wait for the host's own queue;
    // each is followed by what it caused.
    do {
        while (!queue.empty()) {
            auto delivery = std::move(queue.front());
            // Taken off the queue before it runs, because a delivery may add new ones. Deliveries
            // for a component that died while they waited are dropped.
            queue.pop_front();
            auto it = components.find(delivery.first);
            if (it != components.end() && it->second->alive) delivery.second();
        }
    } while (DriverPool::dispatchPostedMessage());
    // While the flag was set, a pump called from inside a delivery returned at once and left its
    // work to the loop above, which keeps deliveries in order.
    pumping = false;
}

// ---- virtual time and timers ----------------------------------------------------------------------

void Host::Impl::advance(int64_t ms) {
    // What is already queued belongs to the present time, so it is delivered before the clock
    // moves.
    pump();
    if (ms > Host::maxAdvanceMs) {
        addLine(nullptr, Direction::Note, "advance of " + std::to_string(ms) + " ms cut to " +
                                              std::to_string(Host::maxAdvanceMs) + " ms");
        ms = Host::maxAdvanceMs;
    }
    // A negative step counts as zero, which still runs whatever is due now.
    const int64_t target = clock + std::max<int64_t>(ms, 0);
    while (!schedule.empty() && schedule.begin()->first.first <= target) {
        auto entry = schedule.begin();
        // The clock stops at each due time instead of jumping to the end, so code called from here
        // sees the right time. A timer of 40 ms started at 0 and advanced by 100 ticks at 40 and
        // 80, is filed again for 120, and the clock ends at 100.
        clock = entry->first.first;
        Scheduled item = std::move(entry->second);
        // Removed before it runs, since the component's code may change the schedule.
        schedule.erase(entry);
        auto it = components.find(item.component);
        if (it == components.end() || !it->second->alive) continue;
        ComponentState& state = *it->second;
        if (item.isTimer) {
            auto timer = state.timers.find(item.timer);
            if (timer == state.timers.end()) continue;
            // Re-arm first, so that the tick may stop or restart its own timer.
            timer->second.key = {clock + timer->second.period, sequence++};
            schedule.emplace(timer->second.key, Scheduled{state.id, item.timer, true, {}});
            addLine(&state, Direction::Delivered, "timer " + std::to_string(item.timer));
            // The timer's id itself travels in the pointer argument; it is not an address.
            call(state, reinterpret_cast<void*>(static_cast<intptr_t>(item.timer)), kelmTimer);
        } else {
            item.run();
        }
        // Everything this step caused is delivered before time moves on to the next entry.
        pump();
    }
    clock = target;
}

// Stopping first removes the old schedule entry, so a restarted timer does not tick twice. Started
// at clock 100 with a period of 250 it is due at 350. The period has to be above zero, or advance
// would find the timer due again at the same time without end.
void Host::Impl::startTimer(ComponentState& state, int id, int64_t period) {
    stopTimer(state, id);
    TimerState timer;
    timer.period = period;
    timer.key = {clock + period, sequence++};
    schedule.emplace(timer.key, Scheduled{state.id, id, true, {}});
    state.timers[id] = timer;
}

// The stored key leads to the exact schedule entry, and both records go together. An unknown id is
// ignored.
void Host::Impl::stopTimer(ComponentState& state, int id) {
    auto it = state.timers.find(id);
    if (it == state.timers.end()) return;
    schedule.erase(it->second.key);
    state.timers.erase(it);
}

// ---- operator actions ------------------------------------------------------------------------------

bool Host::Impl::operable(ComponentState& state, const std::string& panelId, const std::string& controlId,
                          std::string* why) {
    // The checks run from the component down to the control, and the first one that fails supplies
    // the reason.
    if (!state.alive) {
        *why = "the component is destroyed";
        return false;
    }
    PanelState* panel = state.panel(panelId);
    if (!panel || !panel->loaded) {
        *why = "panel " + panelId + " holds no layout";
        return false;
    }
    if (!panel->shown) {
        *why = "panel " + panelId + " is not shown";
        return false;
    }
    Control* control = panel->find(controlId);
    if (!control) {
        *why = "no control '" + controlId + "' on panel " + panelId;
        return false;
    }
    if (!control->enabled || !control->visible) {
        *why = "control '" + controlId + "' is " + (control->enabled ? "hidden" : "disabled");
        return false;
    }
    // A nested component sits on a control of its parent, so that control must be operable too,
    // and so on up to the root: hiding one outer panel blocks everything inside it.
    if (state.parent) return operable(*state.parent, state.parentPanel, state.parentControl, why);
    return true;
}

// A refusal is noted in the transcript and returned as false, not reported as a violation. True
// means the event was accepted; if a component's call is still running, it stays queued until a
// later pump.
bool Host::Impl::operatorEvent(ComponentState& state, const std::string& panel, const std::string& control,
                               const std::string& text) {
    std::string why;
    if (!operable(state, panel, control, &why)) {
        addLine(&state, Direction::Note, "refused " + text + " on '" + control + "': " + why);
        return false;
    }
    sendControlEvent(state, panel, control, text, false);
    pump();
    return true;
}

}  // namespace panel_host
