// What the platform rows and the network-wide indications show.
#pragma once

#include "tarnmoor/colours.h"

#include "qvradiopellib.h"

#include <set>

namespace tarnmoor {

constexpr int kRowCount = 8;

// Row of a platform position (1..8 -> 0..7); -1 for positions without a row.
int RowOfPosition(int position);

// ---- live chain ----

// "Main", unless the TX-chain platform reports Main offline on its controlling path: "Reserve".
const wxString& LiveChainName(const qvRadioPlatform* radioPlatform);
// Same, looking the platform up by position in an attached TX-chain network (may be null).
const wxString& LiveChainName(const qvRadioNetwork* txNetwork, int position);
bool IsLiveChainSwitch(const Switch& sw, const qvRadioNetwork* txNetwork);
// The switch's platform belongs to the shown network.
bool IsOnNetwork(const Switch& sw, const Network* shown);
// The live switch of a platform, or null when the platform has no switch of that chain.
Switch* LiveSwitchOf(const Platform& platform, const qvRadioNetwork* txNetwork);

// ---- cells ----

struct CellLook {
    wxString text;
    Rgb background;
    bool operator==(const CellLook& o) const { return text == o.text && background == o.background; }
};

// -2 -> empty, -1 -> "ERROR", otherwise the configured name or "ERROR".
wxString SourceName(const Configuration& config, int number);
CellLook SourceCell(const Configuration& config, int source);
CellLook NextCell(const Configuration& config, int next);
// Statuses 0..9 from the status table; any other status (negative included) shows an empty text
// on the grey of an unused status cell.
CellLook StatusCell(int status);
// The next cell flashes while the status is Snatchback.
bool NextCellFlashes(int status);

struct ComparisonLook {
    Rgb background;
    bool known = false;   // "CHECKING", "ALARM" or "OKAY"; an unknown text hides the audio message
};
ComparisonLook ComparisonCell(const wxString& text);

// Everything a row shows for its live switch.
struct RowView {
    int row = -1;                 // -1: the platform has no row; apply nothing
    CellLook source;
    CellLook next;
    bool nextFlashing = false;
    CellLook status;
    ComparisonLook comparison;
};
RowView ViewOfSwitch(const Configuration& config, const Switch& sw);

// ---- network-wide indications ----

enum AudioState : int { kAudioNone = 0, kAudioOkay = 1, kAudioChecking = 2, kAudioAlarm = 3 };

// Aggregate of the live chains' comparison texts of the shown network (none: kAudioNone).
AudioState AggregateAudio(const Network* shown, const qvRadioNetwork* txNetwork);

struct AudioMessageLook {
    bool shown = false;
    Rgb background;
    wxString text;
};
AudioMessageLook AudioMessageFor(AudioState state);
inline AudioMessageLook HiddenAudioMessage() { return AudioMessageLook{}; }

// The sustain column is shown when any switch of the network sustains a source (> 0).
bool SustainPanelShown(const Network* network);

// Switch numbers of the shown network whose source is any source of the workstation (any
// platform type, any chain). Decides the colour of the network name.
class StudioOutputSet {
public:
    void Clear() { switches_.clear(); }
    // Re-evaluates one switch; ignored unless it is on the shown network and the workstation is known.
    void Update(const Switch& sw, const Network* shown, const Workstation* workstation);
    // Clear, then Update for every switch of the network.
    void Rebuild(const Network* shown, const Workstation* workstation);
    bool Empty() const { return switches_.empty(); }
    const std::set<int>& Switches() const { return switches_; }
    Rgb NameColour() const { return Empty() ? colour::kNotOnAir : colour::kOnAir; }

private:
    std::set<int> switches_;
};

}  // namespace tarnmoor
