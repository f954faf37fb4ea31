#pragma once
// The simulated control system behind the Vantry client: a slot table per infodriver device,
// the handlers registered for slot ranges, a record of every write, a clock that plays scheduled
// changes (script lines, delayed answers to commands) and plausible answers to the switching
// commands written to slot 2. Every revertive is posted to its handler, never delivered inside
// the call that caused it.

#include <wx/event.h>
#include <wx/string.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class SimulatedSwitching;

struct SlotWrite
{
    unsigned device;
    unsigned slot;
    wxString text;
};

struct SlotPoll
{
    unsigned device;
    unsigned first;
    unsigned last;
    bool inTransaction;
};

class SimulatedControlSystem
{
public:
    SimulatedControlSystem();
    ~SimulatedControlSystem();
    SimulatedControlSystem(const SimulatedControlSystem&) = delete;
    SimulatedControlSystem& operator=(const SimulatedControlSystem&) = delete;

    // ---- slot table ----
    // Sets a slot without telling anyone (seeding).
    void SeedSlot(unsigned device, unsigned slot, const wxString& text);
    wxString GetSlot(unsigned device, unsigned slot) const;
    // The control system changes a slot: stored, and a revertive goes to every handler registered
    // for it.
    void InjectRevertive(unsigned device, unsigned slot, const wxString& text);
    // Another studio writes a command to slot 2 of the device: echoed and answered like our own.
    void InjectCommand(unsigned device, const wxString& text);
    // The control system closes the client down: a revertive of type 5 to the close-down handler.
    void InjectClosedown();

    // The source a studio puts on a switch when it takes it (answers to REQUEST and SNATCHBACK).
    void SetStudioSource(int workstation, unsigned switchNumber, int source);
    int GetStudioSource(int workstation, unsigned switchNumber) const;  // 0 when unknown

    // ---- files (formats in this layer's README) ----
    bool LoadSeedFile(const wxString& path);
    bool LoadScriptFile(const wxString& path);
    bool LoadSeedText(const wxString& text, const wxString& origin);
    bool LoadScriptText(const wxString& text, const wxString& origin);

    // ---- the client's side ----
    void Register(wxEvtHandler* handler, unsigned device, unsigned first, unsigned last);
    void RegisterForClosedown(wxEvtHandler* handler);
    void ForgetHandlers();
    void Poll(unsigned device, unsigned first, unsigned last);
    void StartPollTransaction(unsigned device);
    void SendPollTransaction(unsigned device);
    void Write(unsigned device, unsigned slot, const wxString& text);

    const std::vector<SlotWrite>& Writes() const { return m_writes; }
    const std::vector<SlotPoll>& Polls() const { return m_polls; }
    void ClearRecords();

    // ---- time ----
    long Now() const { return m_nowMs; }
    // Runs fn once the clock has reached Now() + delayMs.
    void ScheduleAfter(long delayMs, std::function<void()> fn);
    void ScheduleAt(long atMs, std::function<void()> fn);
    // Moves the clock on and runs everything that has become due, in time order.
    void AdvanceBy(long ms);
    void AdvanceTo(long ms);
    bool HasScheduled() const { return !m_scheduled.empty(); }
    // Plays the schedule in real time on the GUI event loop (the program); tests move the clock
    // themselves with AdvanceBy.
    void StartRealClock();
    void StopRealClock();

    // Changes a slot on behalf of the switching rules: stored and reported when it changed.
    void ChangeSlot(unsigned device, unsigned slot, const wxString& text);

private:
    struct Registration
    {
        wxEvtHandler* handler;
        unsigned device;
        unsigned first;
        unsigned last;
    };
    class RealClock;

    void PostRevertive(wxEvtHandler* handler, unsigned device, unsigned slot, const wxString& text);
    void Report(unsigned device, unsigned slot, const wxString& text);
    void AnswerPoll(unsigned device, unsigned first, unsigned last);

    std::map<unsigned, std::map<unsigned, wxString>> m_slots;
    std::vector<Registration> m_registrations;
    wxEvtHandler* m_closedownHandler = nullptr;
    std::vector<SlotWrite> m_writes;
    std::vector<SlotPoll> m_polls;
    std::map<unsigned, std::vector<SlotPoll>> m_openTransactions;
    std::map<std::pair<int, unsigned>, int> m_studioSources;
    std::multimap<long, std::function<void()>> m_scheduled;
    long m_nowMs = 0;
    std::unique_ptr<RealClock> m_realClock;
    std::unique_ptr<SimulatedSwitching> m_switching;
};

// Debug output of the layer: one line on stderr, prefixed with the layer's name.
void vantryDebug(const wxString& line);
