/*
 * Translates raw switch values into texts, colours and flags for the rows of the page, and derives
 * summaries for a whole network. Which of a platform's two chains is live comes from the matching
 * radio platform; the audio summary counts only live switches. ViewOfSwitch puts the single cell
 * functions together into one row. StudioOutputSet keeps the indexes of shown switches that carry
 * one of the workstation's own sources, updated switch by switch or rebuilt in full.
 */
#include "tarnmoor/status_display.h"

#include <array>

namespace tarnmoor {

namespace {
// Compared with switch names and used as the key to look up a switch, so these texts must match
// the names in the model exactly.
const wxString kMain = "Main";
const wxString kReserve = "Reserve";

struct StatusEntry {
    const char* text;
    Rgb background;
};
// Indexed by the status number, so the order matters: status 3 reads Awaiting Release. Entries 6
// to 9 have a colour but no text.
const std::array<StatusEntry, 10> kStatusTable = {{
    {"Normal", {80, 80, 80}},
    {"Offered", {40, 40, 100}},
    {"Requested", {40, 100, 40}},
    {"Awaiting Release", {40, 100, 100}},
    {"Released", {40, 140, 100}},
    {"Snatchback", {200, 140, 140}},
    {"", {200, 140, 140}},
    {"", {80, 255, 255}},
    {"", {80, 255, 255}},
    {"", {80, 255, 255}},
}};
}  // namespace

// Positions start at 1 and rows at 0, so position 1 is row 0. Anything outside 1 to kRowCount
// gives -1, which callers take as no row.
int RowOfPosition(int position)
{
    return position >= 1 && position <= kRowCount ? position - 1 : -1;
}

// Main is the fallback: without a radio platform there is nothing to say otherwise. Reserve is
// returned only when the platform reports that main is not online.
const wxString& LiveChainName(const qvRadioPlatform* radioPlatform)
{
    if (radioPlatform && !radioPlatform->IsMainOnline(radioPlatform->IsTxShelfLocal(true, false))) {
        return kReserve;
    }
    return kMain;
}

const wxString& LiveChainName(const qvRadioNetwork* txNetwork, int position)
{
    return LiveChainName(txNetwork ? txNetwork->FindPlatform(position) : nullptr);
}

bool IsLiveChainSwitch(const Switch& sw, const qvRadioNetwork* txNetwork)
{
    // A switch without a platform is looked up at position 0 instead of dereferencing null.
    const int position = sw.GetPlatform() ? sw.GetPlatform()->GetPosition() : 0;
    return sw.GetName() == LiveChainName(txNetwork, position);
}

bool IsOnNetwork(const Switch& sw, const Network* shown)
{
    return shown && sw.GetPlatform() && sw.GetPlatform()->GetNetwork() == shown;
}

// Gives null when the platform has no switch named after the live chain, so callers must test the
// result.
Switch* LiveSwitchOf(const Platform& platform, const qvRadioNetwork* txNetwork)
{
    const auto found = platform.GetSwitch(LiveChainName(txNetwork, platform.GetPosition()));
    return found == platform.GetSwitchEnd() ? nullptr : found->second;
}

// -2 stands for no source and gives an empty text, while -1 and numbers missing from the
// configuration both give ERROR. The cell functions pick their background from this text.
wxString SourceName(const Configuration& config, int number)
{
    if (number == -2) {
        return wxString();
    }
    if (number == -1) {
        return "ERROR";
    }
    const auto source = config.FindSource(number);
    return source == config.GetSourcesEnd() ? wxString("ERROR") : source->second->GetName();
}

CellLook SourceCell(const Configuration& config, int source)
{
    CellLook look{SourceName(config, source), colour::kBlack};
    if (look.text == "ERROR") {
        look.background = colour::kRed;
    }
    return look;
}

// Unlike the source cell, this one sets apart an empty text, which is black, from a named source,
// which gets its own colour.
CellLook NextCell(const Configuration& config, int next)
{
    CellLook look{SourceName(config, next), colour::kNextCellNamed};
    if (look.text == "ERROR") {
        look.background = colour::kRed;
    } else if (look.text.empty()) {
        look.background = colour::kBlack;
    }
    return look;
}

CellLook StatusCell(int status)
{
    // The status comes from outside, so it is checked against the table size before it becomes an
    // index; anything else gives an empty cell.
    if (status < 0 || status >= static_cast<int>(kStatusTable.size())) {
        return CellLook{wxString(), colour::kStatusCellEmpty};
    }
    const StatusEntry& entry = kStatusTable[static_cast<size_t>(status)];
    return CellLook{entry.text, entry.background};
}

bool NextCellFlashes(int status)
{
    // Status 5 is the Snatchback entry of the status table.
    return status == 5;
}

ComparisonLook ComparisonCell(const wxString& text)
{
    if (text == "CHECKING") {
        return {colour::kYellow, true};
    }
    if (text == "ALARM") {
        return {colour::kRed, true};
    }
    if (text == "OKAY") {
        return {colour::kGreen, true};
    }
    // Any other text, including an empty one, is shown black with the second field false.
    return {colour::kBlack, false};
}

RowView ViewOfSwitch(const Configuration& config, const Switch& sw)
{
    RowView view;
    view.row = sw.GetPlatform() ? RowOfPosition(sw.GetPlatform()->GetPosition()) : -1;
    view.source = SourceCell(config, sw.GetSource());
    view.next = NextCell(config, sw.GetNext());
    view.nextFlashing = NextCellFlashes(sw.GetStatus());
    view.status = StatusCell(sw.GetStatus());
    view.comparison = ComparisonCell(sw.GetComparisonStatus());
    return view;
}

// Folds the comparison texts of all live switches into one state, skipping the chain that is not
// live. Switches with other texts leave the state alone, so a network with none of the three stays
// at kAudioNone.
AudioState AggregateAudio(const Network* shown, const qvRadioNetwork* txNetwork)
{
    int state = kAudioNone;
    if (!shown) {
        return kAudioNone;
    }
    for (auto platform = shown->GetPlatformsBegin(); platform != shown->GetPlatformsEnd(); ++platform) {
        for (auto chain = platform->second->GetSwitchBegin(); chain != platform->second->GetSwitchEnd(); ++chain) {
            const Switch& sw = *chain->second;
            if (!IsLiveChainSwitch(sw, txNetwork)) {
                continue;
            }
            const wxString& text = sw.GetComparisonStatus();
            // OKAY is taken only while nothing has been recorded, so it cannot hide an earlier
            // CHECKING or ALARM. The other two tests compare numeric values, so the order of
            // AudioState is part of this logic and must not be changed alone.
            if (text == "CHECKING" && state < kAudioChecking) {
                state = kAudioChecking;
            } else if (text == "OKAY" && state == kAudioNone) {
                state = kAudioOkay;
            } else if (text == "ALARM" && state <= kAudioChecking) {
                state = kAudioAlarm;
            }
        }
    }
    return static_cast<AudioState>(state);
}

AudioMessageLook AudioMessageFor(AudioState state)
{
    static const wxString awaiting = "Awaiting audio comparison";
    static const wxString different = "Audio different. Phone MCR1 x31708";
    switch (state) {
    case kAudioOkay:
        return HiddenAudioMessage();
    case kAudioChecking:
        return {true, Rgb{255, 255, 0}, awaiting};
    case kAudioAlarm:
        return {true, Rgb{255, 0, 0}, different};
    // No result yet shares its text with a running comparison and differs only in colour.
    case kAudioNone:
    default:
        return {true, Rgb{255, 190, 0}, awaiting};
    }
}

bool SustainPanelShown(const Network* network)
{
    if (!network) {
        return false;
    }
    for (auto platform = network->GetPlatformsBegin(); platform != network->GetPlatformsEnd(); ++platform) {
        for (auto chain = platform->second->GetSwitchBegin(); chain != platform->second->GetSwitchEnd(); ++chain) {
            // One switch with a sustaining source above 0 is enough; 0 and negative numbers do not
            // count.
            if (chain->second->GetSustainingSource() > 0) {
                return true;
            }
        }
    }
    return false;
}

void StudioOutputSet::Update(const Switch& sw, const Network* shown, const Workstation* workstation)
{
    // A switch of another network leaves the set as it is.
    if (!workstation || !IsOnNetwork(sw, shown)) {
        return;
    }
    // Erased first and added back only on a match, so a switch that has moved to a foreign source
    // drops out.
    switches_.erase(sw.GetIndex());
    for (auto platform = workstation->GetSourcePlatformBegin(); platform != workstation->GetSourcePlatformEnd();
         ++platform) {
        for (auto source = platform->second->GetSourceBegin(); source != platform->second->GetSourceEnd(); ++source) {
            if (source->second == sw.GetSource()) {
                switches_.insert(sw.GetIndex());
                return;
            }
        }
    }
}

void StudioOutputSet::Rebuild(const Network* shown, const Workstation* workstation)
{
    // Cleared before the null test, so that no shown network means an empty set. Without a
    // workstation Update adds nothing, which also leaves it empty.
    Clear();
    if (!shown) {
        return;
    }
    for (auto platform = shown->GetPlatformsBegin(); platform != shown->GetPlatformsEnd(); ++platform) {
        for (auto chain = platform->second->GetSwitchBegin(); chain != platform->second->GetSwitchEnd(); ++chain) {
            Update(*chain->second, shown, workstation);
        }
    }
}

}  // namespace tarnmoor
