// The network list, the shown network's page and platform selection.
#pragma once

#include "tarnmoor/colours.h"
#include "tarnmoor/status_display.h"

#include "qvradiopellib.h"

#include <array>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace tarnmoor {

// The allowed-networks text: "MASTER" for all, otherwise comma-separated whole decimal ids
// (other tokens skipped). Workstation 218 is also allowed every network above 10.
class AllowedNetworks {
public:
    static AllowedNetworks Parse(const wxString& text, int workstation);
    bool Allows(int networkId) const;
    bool IsMaster() const { return master_; }
    const std::set<int>& Ids() const { return ids_; }

private:
    bool master_ = false;
    bool everythingAboveTen_ = false;
    std::set<int> ids_;
};

struct NetworkListPlan {
    bool unchanged = false;            // same non-empty text again: do nothing at all
    std::vector<Network*> items;       // list buttons, in id order (label = name, data = network)
    bool dropShown = false;            // the shown network is no longer allowed
    Network* selectFirst = nullptr;    // show this one when none is shown after the refill
};

// previousText: the last applied text (empty after a reload, so the same text applies again).
NetworkListPlan PlanNetworkList(const Configuration& config, const wxString& text, const wxString& previousText,
                                int workstation, const Network* shown);

struct RowFill {
    int position = 0;                  // tag of the platform button
    wxString label;                    // platform name
    Rgb buttonColour;                  // selected or unselected
};

struct NetworkPagePlan {
    bool networkShown = false;
    int pinSlotToPoll = 0;             // 0: none (no network, or a network without a PIN slot)
    std::vector<wxString> groupItems;  // "ALL" then the "Studio" groups; empty without network
    std::array<std::optional<RowFill>, kRowCount> rows;   // unset: blank and hide the row
    // One poll transaction per platform (every platform, also those without a row): the first
    // and last slot of each switch.
    std::vector<std::vector<std::pair<int, int>>> pollTransactions;
    wxString picturePath;              // empty without network
};

// rootPath: the client library's root folder; the picture is rootPath/panels/qvradiopel_%02d.jpg.
NetworkPagePlan PlanNetworkPage(const Network* shown, const wxString& rootPath);
wxString StudioPicturePath(const wxString& rootPath, int networkId);

// "Change Network" flips the network switcher between the name (page 0) and the list (page 1);
// while the list is up, the platform page and the group items are disabled.
struct NetworkSwitcherFlip {
    int page = 0;
    bool platformPageEnabled = true;
    bool groupItemsEnabled = true;
};
inline NetworkSwitcherFlip FlipNetworkSwitcher(int currentPage)
{
    const bool showList = currentPage == 0;
    return NetworkSwitcherFlip{showList ? 1 : 0, !showList, !showList};
}

inline Rgb PlatformButtonColour(bool selected)
{
    return selected ? colour::kPlatformSelected : colour::kPlatformUnselected;
}

// Look of a row that shows no platform.
struct BlankRowLook {
    Rgb buttonBackground = colour::kPlatformNone;
    Rgb sourceBackground = colour::kBlack;
    Rgb nextBackground = colour::kBlack;
    Rgb statusBackground = colour::kStatusCellEmpty;
    Rgb comparisonBackground = colour::kBlack;
};

}  // namespace tarnmoor
