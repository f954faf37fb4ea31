// The studio program's state without its window: the own workstation, the shown network and its
// TX chain, the allowed-networks text, the studio-output set, the last button plan and the
// reload gate. Each call changes the model and returns what the window must show; the window
// applies the result and never decides anything itself.
//
// Wrap every event handler of the window in a ReloadGate::HandlerScope (Gate()); a requested
// reload then runs when the outermost handler has finished and the studio is idle.
#pragma once

#include "tarnmoor/button_plan.h"
#include "tarnmoor/commands.h"
#include "tarnmoor/network_page.h"
#include "tarnmoor/reload_gate.h"
#include "tarnmoor/slot_map.h"
#include "tarnmoor/status_display.h"
#include "tarnmoor/switch_fields.h"

#include "qvradiopellib.h"

#include <functional>
#include <vector>

class wxEvtHandler;

namespace tarnmoor {

struct LoadResult {
    bool loaded = false;                 // the model file was read
    bool workstationFound = false;       // false: show the not-defined page
    int allowedNetworksSlot = 0;         // poll this slot (workstation + 3000)
    std::vector<wxString> debugLines;    // load messages and audit lines, for the debug output
};

struct RevertiveOutcome {
    SlotKind kind = SlotKind::Ignored;
    bool reloadRequested = false;        // Reload: the gate has it; it runs when due
    NetworkListPlan networkList;         // AllowedNetworks
    int pinNetworkId = 0;                // NetworkPin: the network whose PIN was stored (0: none)
    SwitchFieldEffect field;             // SwitchField
    bool buttonsChanged = false;         // SwitchField: apply `buttons`
    ButtonPlan buttons;
};

struct TxChainOutcome {
    bool applies = false;                // false: the event is stale or for another network
    RowView row;                         // the platform's live chain, status cell included
    ButtonPlan buttons;                  // recomputed: the audio state follows the live chains
};

class StudioSession {
public:
    // reload: the window's reload (which calls Reload() below and resets its widgets).
    StudioSession(Configuration& config, TxChainConfiguration& txChain, long device, int ownWorkstation,
                  std::function<void()> reload);

    long Device() const { return device_; }
    int Me() const { return me_; }
    Workstation* OwnWorkstation() const { return workstation_; }
    Network* Shown() const { return shown_; }
    qvRadioNetwork* TxNetwork() const { return txNetwork_; }
    const StudioOutputSet& StudioOutput() const { return output_; }
    const ButtonPlan& LastButtons() const { return lastButtons_; }
    const wxString& AllowedNetworksText() const { return allowedNetworksText_; }
    ReloadGate& Gate() { return gate_; }

    // Handler that receives the TX-chain events of the shown network (the window).
    void SetTxChainHandler(wxEvtHandler* handler) { txHandler_ = handler; }

    // Loading at start: model, own workstation, then the TX chain when the workstation is known.
    LoadResult LoadConfiguration();
    // The model part of a reload: drop the shown network, forget the workstation and the
    // allowed-networks text, download and load again. The window then empties its network list,
    // leaves the PIN entry, hides the rows, shows the not-defined page when needed and polls
    // allowedNetworksSlot.
    LoadResult Reload();

    // A revertive of type 1. Other devices are ignored.
    RevertiveOutcome OnInfoRevertive(long device, int slot, const wxString& text);

    // Remember the applied allowed-networks text (after the window refilled its list).
    void SetAllowedNetworksText(const wxString& text) { allowedNetworksText_ = text; }

    // Shows a network: deselects and detaches the previous one, attaches the TX chain, rebuilds
    // the studio-output set. Null or a retired network shows none.
    NetworkPagePlan ShowNetwork(Network* network, const wxString& rootPath);
    // Drops the shown network (deselect, detach, empty studio-output set). The window clears the
    // name, the picture and the rows from the returned plan, then recomputes the buttons.
    NetworkPagePlan DropShownNetwork();

    // Group "ALL" selects every platform, any other label that group. False without a network.
    bool SelectGroup(const wxString& label);
    // True when the platform exists on the shown network and its selection changed.
    bool TogglePlatform(int position);

    // The action-button pass; also tells the reload gate whether the studio is idle.
    const ButtonPlan& UpdateActionButtons();

    // wxEVT_RP_TXS / wxEVT_RP_ALARM.
    TxChainOutcome OnTxChainEvent(const qvRadioPlatform* radioPlatform);

    // Button handlers: the decisions of commands.h for the shown network and own workstation.
    ClickDecision OnAcceptClicked(const wxString& label) const { return DecideAccept(label, shown_, me_); }
    ClickDecision OnReleaseClicked(const wxString& label) const { return DecideRelease(label, shown_, me_); }
    ClickDecision OnSustainClicked(const wxString& label) const { return DecideSustain(label, shown_, me_); }
    ClickDecision OnSustainReleaseClicked(const wxString& label) const
    {
        return DecideSustainRelease(label, shown_, me_);
    }
    ClickDecision OnExecuteClicked(int tag) const { return DecideExecute(tag, shown_, me_); }
    ClickDecision OnSnatchbackClicked() const { return DecideSnatchback(shown_, me_); }
    PinDecision OnPinEntered(const wxString& entered);

private:
    LoadResult loadModel();
    void releaseShown();

    Configuration& config_;
    TxChainConfiguration& txChain_;
    long device_;
    int me_;
    Workstation* workstation_ = nullptr;
    Network* shown_ = nullptr;
    qvRadioNetwork* txNetwork_ = nullptr;
    wxEvtHandler* txHandler_ = nullptr;
    wxString allowedNetworksText_;
    StudioOutputSet output_;
    ButtonPlan lastButtons_;
    ReloadGate gate_;
};

}  // namespace tarnmoor
