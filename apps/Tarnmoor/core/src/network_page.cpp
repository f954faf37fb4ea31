/*
 * Works out which networks a workstation may pick and what the page of a picked network contains,
 * returning plain plans for the caller to apply. PlanNetworkList parses the received permission
 * text, filters the configuration with it and says whether the shown network must go and which one
 * to select instead. PlanNetworkPage then collects groups, rows, slot ranges to poll and the
 * picture path for one network.
 */
#include "tarnmoor/network_page.h"

#include "tarnmoor/slot_map.h"

#include <wx/filename.h>
#include <wx/tokenzr.h>

#include <climits>

namespace tarnmoor {

namespace {
// The studio that may also use every network above 10.
constexpr int kWideWorkstation = 218;
constexpr int kWideFirstNetworkAbove = 10;

// Accepts a token only if all of it reads as a decimal number within int range. On failure value
// is left untouched, and the caller drops the token.
bool wholeNumber(const wxString& token, int& value)
{
    long parsed = 0;
    if (token.empty() || !token.ToLong(&parsed, 10) || parsed < INT_MIN || parsed > INT_MAX) {
        return false;
    }
    value = static_cast<int>(parsed);
    return true;
}
}  // namespace

AllowedNetworks AllowedNetworks::Parse(const wxString& text, int workstation)
{
    AllowedNetworks allowed;
    // Set before the MASTER test and independent of the text, so workstation 218 keeps networks 11
    // and up even when the text is empty.
    allowed.everythingAboveTen_ = workstation == kWideWorkstation;
    if (text == "MASTER") {
        allowed.master_ = true;
        return allowed;
    }
    // Empty tokens are returned too and then rejected as numbers, so 4,,x,12 yields the ids 4 and
    // 12.
    wxStringTokenizer tokens(text, ",", wxTOKEN_RET_EMPTY_ALL);
    while (tokens.HasMoreTokens()) {
        int id = 0;
        if (wholeNumber(tokens.GetNextToken(), id)) {
            allowed.ids_.insert(id);
        }
    }
    return allowed;
}

bool AllowedNetworks::Allows(int networkId) const
{
    return master_ || ids_.count(networkId) > 0 || (everythingAboveTen_ && networkId > kWideFirstNetworkAbove);
}

NetworkListPlan PlanNetworkList(const Configuration& config, const wxString& text, const wxString& previousText,
                                int workstation, const Network* shown)
{
    NetworkListPlan plan;
    // A repeated text needs no new list. An empty one is always worked out, because the previous
    // text is also empty before anything was received and after a reload.
    if (text == previousText && !text.empty()) {
        plan.unchanged = true;
        return plan;
    }
    const AllowedNetworks allowed = AllowedNetworks::Parse(text, workstation);
    for (auto network = config.GetNetworksBegin(); network != config.GetNetworksEnd(); ++network) {
        if (allowed.Allows(network->first)) {
            // Items keep the order of the configuration, which also decides which network
            // selectFirst picks.
            plan.items.push_back(network->second);
        } else if (network->second == shown) {
            plan.dropShown = true;
        }
    }
    // A shown network that is no longer in the model at all is dropped as well.
    if (shown && !shown->IsCurrent()) {
        plan.dropShown = true;
    }
    // A replacement is suggested only when nothing stays on screen; a shown network that is still
    // allowed keeps its place.
    const bool noneShownAfter = !shown || plan.dropShown;
    if (noneShownAfter && !plan.items.empty()) {
        plan.selectFirst = plan.items.front();
    }
    return plan;
}

wxString StudioPicturePath(const wxString& rootPath, int networkId)
{
    // The id is padded to two digits: network 7 gives panels/qvradiopel_07.jpg below the root
    // path.
    wxFileName path(rootPath, wxString::Format("qvradiopel_%02d.jpg", networkId));
    path.AppendDir("panels");
    return path.GetFullPath();
}

NetworkPagePlan PlanNetworkPage(const Network* shown, const wxString& rootPath)
{
    NetworkPagePlan plan;
    if (!shown) {
        return plan;
    }
    plan.networkShown = true;
    if (shown->HasPinSlot()) {
        plan.pinSlotToPoll = PinSlot(shown->GetId());
    }
    plan.groupItems.push_back("ALL");
    for (const wxString& group : shown->GetGroups("Studio")) {
        plan.groupItems.push_back(group);
    }
    for (auto platform = shown->GetPlatformsBegin(); platform != shown->GetPlatformsEnd(); ++platform) {
        // A position without a row on the page gets no row fill, yet its switches are still polled
        // below.
        const int row = RowOfPosition(platform->first);
        if (row >= 0) {
            plan.rows[static_cast<size_t>(row)] =
                RowFill{platform->first, platform->second->GetName(),
                        PlatformButtonColour(platform->second->GetSelected())};
        }
        // One transaction per platform, holding an inclusive first and last slot for each switch.
        // A platform without switches adds an empty one.
        std::vector<std::pair<int, int>> transaction;
        for (auto chain = platform->second->GetSwitchBegin(); chain != platform->second->GetSwitchEnd(); ++chain) {
            const int first = chain->second->GetSlot();
            transaction.emplace_back(first, first + kSlotsPerSwitch - 1);
        }
        plan.pollTransactions.push_back(std::move(transaction));
    }
    plan.picturePath = StudioPicturePath(rootPath, shown->GetId());
    return plan;
}

}  // namespace tarnmoor
