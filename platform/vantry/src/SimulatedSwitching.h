#pragma once
// Plausible answers of the simulated switching system to the studios' commands on slot 2
// ("VERB:<switch list>`<workstation>"). The real switching rules belong to the control system;
// these only make the switch slots move the way a studio expects, so the program can be tried
// out and demonstrated. Switch s keeps its fields in slots 10*s + f:
// 0 source, 1 next source, 2 status, 3 workstation offering, 4 workstation requesting,
// 5 sustaining source, 6 audio comparison.

#include <wx/string.h>

#include <map>
#include <vector>

class SimulatedControlSystem;

class SimulatedSwitching
{
public:
    // Audio comparison takes this long before it reports "OKAY".
    static constexpr long COMPARISON_MS = 2000;
    // After an accept, the offering studio may snatch the switch back for this long.
    static constexpr long SNATCHBACK_MS = 8000;
    // The switches acted on: their fields lie below the PIN slots (10 * s + 9 <= 1999).
    static constexpr unsigned FIRST_SWITCH = 1;
    static constexpr unsigned LAST_SWITCH = 199;
    // The commands carry the workstation in three digits.
    static constexpr int HIGHEST_WORKSTATION = 999;

    explicit SimulatedSwitching(SimulatedControlSystem& system) : m_system(system) {}

    // Answers one command text; anything that is not a command is left alone.
    void Apply(unsigned device, const wxString& text);

private:
    enum Field { SOURCE, NEXT, STATUS, OFFERING, REQUESTING, SUSTAINING, COMPARISON };
    enum Status { NORMAL, OFFERED, REQUESTED, AWAITING_RELEASE, RELEASED, SNATCHBACK };

    int Get(unsigned device, unsigned sw, Field field) const;
    void Set(unsigned device, unsigned sw, Field field, int value);
    void SetText(unsigned device, unsigned sw, Field field, const wxString& text);
    void StartComparison(unsigned device, unsigned sw);
    void SettleStatus(unsigned device, unsigned sw);

    void Offer(unsigned device, unsigned sw, int ws);
    void Request(unsigned device, unsigned sw, int ws);
    void Release(unsigned device, unsigned sw, int ws);
    void Accept(unsigned device, unsigned sw, int ws);
    void Snatchback(unsigned device, unsigned sw, int ws);
    void Sustain(unsigned device, unsigned sw, int ws);
    void Cancel(unsigned device, unsigned sw, int ws);

    SimulatedControlSystem& m_system;
    // The source on air before an accept, for a snatchback.
    std::map<std::pair<unsigned, unsigned>, int> m_sourceBeforeAccept;
};
