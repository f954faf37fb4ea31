/*
 * Keeps slot texts in memory and turns each reported change into events queued for the registered
 * handlers. Client writes and injected changes take one path: the text is stored, reported to the
 * registrations whose range holds the slot, and, for slot 2, passed to the switching rules. Those
 * rules can change slots through ChangeSlot and delay work through the schedule. The schedule runs
 * only when the clock is advanced, by a caller or by the real-time timer. Polls are answered from
 * the same slot table, at once or when their transaction is sent.
 */
#include "vantry/SimulatedControlSystem.h"

#include "SimulatedSwitching.h"
#include "vantry/wxNIEvent.h"

#include <wx/time.h>
#include <wx/timer.h>

#include <algorithm>
#include <cstdio>

namespace
{
// Slot 2 of an infodriver carries the studios' switching commands.
constexpr unsigned COMMAND_SLOT = 2;
constexpr int REAL_CLOCK_TICK_MS = 50;
}  // namespace

void vantryDebug(const wxString& line)
{
    std::fprintf(stderr, "VantryClient >>>>>> %s\n", line.utf8_str().data());
}

// Plays the schedule on the GUI event loop.
class SimulatedControlSystem::RealClock : public wxTimer
{
public:
    // The start is set back by the time already simulated, so the clock carries on without a jump.
    // With Now() at 2000, a tick 50 ms after the start advances to 2050.
    explicit RealClock(SimulatedControlSystem& owner)
        : m_owner(owner), m_startedAt(wxGetLocalTimeMillis() - owner.Now())
    {
    }
    void Notify() override
    {
        // The target is the total time elapsed, not one tick more, so a late or skipped tick is
        // made up by the next one.
        m_owner.AdvanceTo((wxGetLocalTimeMillis() - m_startedAt).ToLong());
    }

private:
    SimulatedControlSystem& m_owner;
    wxLongLong m_startedAt;
};

SimulatedControlSystem::SimulatedControlSystem()
    : m_switching(std::make_unique<SimulatedSwitching>(*this))
{
}

// Defined here because destroying the unique_ptr members needs the full types of RealClock and
// SimulatedSwitching, which the header only declares.
SimulatedControlSystem::~SimulatedControlSystem() = default;

void SimulatedControlSystem::SeedSlot(unsigned device, unsigned slot, const wxString& text)
{
    m_slots[device][slot] = text;
}

wxString SimulatedControlSystem::GetSlot(unsigned device, unsigned slot) const
{
    const auto deviceSlots = m_slots.find(device);
    if (deviceSlots == m_slots.end())
        return wxString();
    const auto found = deviceSlots->second.find(slot);
    return found == deviceSlots->second.end() ? wxString() : found->second;
}

void SimulatedControlSystem::InjectRevertive(unsigned device, unsigned slot, const wxString& text)
{
    // Stored before it is reported and applied, so the switching rules already find the command in
    // the slot table.
    m_slots[device][slot] = text;
    Report(device, slot, text);
    if (slot == COMMAND_SLOT)
        m_switching->Apply(device, text);
}

void SimulatedControlSystem::InjectCommand(unsigned device, const wxString& text)
{
    InjectRevertive(device, COMMAND_SLOT, text);
}

void SimulatedControlSystem::InjectClosedown()
{
    if (m_closedownHandler)
        wxQueueEvent(m_closedownHandler,
                     new wxNIEvent(wxEVT_NI_DISCONNECT, wxNIEvent::CLOSEDOWN, 0, 0, wxString()));
}

void SimulatedControlSystem::SetStudioSource(int workstation, unsigned switchNumber, int source)
{
    m_studioSources[{workstation, switchNumber}] = source;
}

int SimulatedControlSystem::GetStudioSource(int workstation, unsigned switchNumber) const
{
    const auto found = m_studioSources.find({workstation, switchNumber});
    return found == m_studioSources.end() ? 0 : found->second;
}

void SimulatedControlSystem::Register(wxEvtHandler* handler, unsigned device, unsigned first,
                                      unsigned last)
{
    // Only an exact repeat is dropped. A handler registered for 1 to 10 and for 5 to 20 keeps both
    // entries and gets two events for a change of slot 7.
    for (const Registration& known : m_registrations)
        if (known.handler == handler && known.device == device && known.first == first &&
            known.last == last)
            return;
    m_registrations.push_back({handler, device, first, last});
}

void SimulatedControlSystem::RegisterForClosedown(wxEvtHandler* handler)
{
    m_closedownHandler = handler;
}

void SimulatedControlSystem::ForgetHandlers()
{
    m_registrations.clear();
    m_closedownHandler = nullptr;
    // Polls gathered but not yet sent are dropped too. Scheduled actions stay and still change
    // slots, but then find no one to report to.
    m_openTransactions.clear();
}

void SimulatedControlSystem::Poll(unsigned device, unsigned first, unsigned last)
{
    auto open = m_openTransactions.find(device);
    if (open != m_openTransactions.end())
    {
        // Held back while a transaction is open: the poll is neither recorded nor answered until
        // SendPollTransaction.
        open->second.push_back({device, first, last, true});
        return;
    }
    m_polls.push_back({device, first, last, false});
    AnswerPoll(device, first, last);
}

void SimulatedControlSystem::StartPollTransaction(unsigned device)
{
    // The entry itself, even when empty, marks the transaction as open. Starting again keeps the
    // polls gathered so far.
    m_openTransactions[device];
}

void SimulatedControlSystem::SendPollTransaction(unsigned device)
{
    auto open = m_openTransactions.find(device);
    if (open == m_openTransactions.end())
        return;
    // The polls are moved out first because erasing the entry destroys its vector. Once it is
    // erased, polls of this device are answered directly again.
    const std::vector<SlotPoll> polls = std::move(open->second);
    m_openTransactions.erase(open);
    for (const SlotPoll& poll : polls)
    {
        m_polls.push_back(poll);
        AnswerPoll(poll.device, poll.first, poll.last);
    }
}

void SimulatedControlSystem::Write(unsigned device, unsigned slot, const wxString& text)
{
    // Only writes made through this method are recorded; injected changes and the answers of the
    // switching rules are not.
    m_writes.push_back({device, slot, text});
    InjectRevertive(device, slot, text);
}

void SimulatedControlSystem::ClearRecords()
{
    m_writes.clear();
    m_polls.clear();
}

void SimulatedControlSystem::ScheduleAfter(long delayMs, std::function<void()> fn)
{
    ScheduleAt(m_nowMs + delayMs, std::move(fn));
}

void SimulatedControlSystem::ScheduleAt(long atMs, std::function<void()> fn)
{
    // Actions with the same time run in the order they were added. A time already past is accepted
    // and runs at the next advance.
    m_scheduled.emplace(atMs, std::move(fn));
}

void SimulatedControlSystem::AdvanceBy(long ms)
{
    AdvanceTo(m_nowMs + ms);
}

void SimulatedControlSystem::AdvanceTo(long ms)
{
    // An action may schedule further ones; take them one at a time so those are seen too.
    while (!m_scheduled.empty() && m_scheduled.begin()->first <= ms)
    {
        auto due = m_scheduled.begin();
        // During an action the clock shows the time it was due, so delays count from there. If an
        // action at 100 schedules another 50 ms later, AdvanceTo(200) runs them at 100 and 150 and
        // ends at 200. An overdue action doesn't turn the clock back.
        m_nowMs = std::max(m_nowMs, due->first);
        std::function<void()> fn = std::move(due->second);
        // Taken out of the map before it runs, since the action may add entries or advance the
        // clock itself.
        m_scheduled.erase(due);
        fn();
    }
    m_nowMs = std::max(m_nowMs, ms);
}

void SimulatedControlSystem::StartRealClock()
{
    if (m_realClock)
        return;
    m_realClock = std::make_unique<RealClock>(*this);
    m_realClock->Start(REAL_CLOCK_TICK_MS);
}

void SimulatedControlSystem::StopRealClock()
{
    m_realClock.reset();
}

void SimulatedControlSystem::ChangeSlot(unsigned device, unsigned slot, const wxString& text)
{
    // GetSlot gives an empty text for a slot that was never set, so the count tells the two apart:
    // setting such a slot to empty text is still stored and reported.
    if (GetSlot(device, slot) == text && m_slots[device].count(slot))
        return;
    m_slots[device][slot] = text;
    Report(device, slot, text);
}

void SimulatedControlSystem::PostRevertive(wxEvtHandler* handler, unsigned device, unsigned slot,
                                           const wxString& text)
{
    // wxQueueEvent takes ownership of the event and returns before the handler has run.
    wxQueueEvent(handler, new wxNIEvent(wxEVT_NI_INFO, wxNIEvent::INFO, device, slot, text));
}

void SimulatedControlSystem::Report(unsigned device, unsigned slot, const wxString& text)
{
    for (const Registration& registration : m_registrations)
        if (registration.device == device && registration.first <= slot && slot <= registration.last)
            PostRevertive(registration.handler, device, slot, text);
}

void SimulatedControlSystem::AnswerPoll(unsigned device, unsigned first, unsigned last)
{
    // The answer goes to every handler registered with the device, whatever range it asked for:
    // the poll names no handler of its own.
    std::vector<wxEvtHandler*> handlers;
    // Each handler is listed once, so several ranges on one device don't multiply the answers.
    for (const Registration& registration : m_registrations)
        if (registration.device == device &&
            std::find(handlers.begin(), handlers.end(), registration.handler) == handlers.end())
            handlers.push_back(registration.handler);
    // The second condition ends the loop when the last slot is the largest unsigned value and
    // ++slot wraps to 0. A range with first above last posts nothing, and unset slots are answered
    // with empty text.
    for (unsigned slot = first; slot <= last && slot >= first; ++slot)
        for (wxEvtHandler* handler : handlers)
            PostRevertive(handler, device, slot, GetSlot(device, slot));
}
