/*
 * Holds the state of one workstation's session and routes each incoming event to the planning
 * functions. OnInfoRevertive sorts a slot into its class and then updates the model, the network
 * list or a PIN, or asks the gate for a reload. The shown network, its counterpart in the txChain_
 * model and the last button plan are shared by the other methods, and releaseShown lets go of the
 * first two together. UpdateActionButtons also tells the gate whether the session is idle, which
 * decides when a reload may run.
 */
#include "tarnmoor/studio_session.h"

#include "tarnmoor/load_audit.h"

namespace tarnmoor {

// The button plan starts at the reset look, so a PIN entered before the first update meets a valid
// plan.
StudioSession::StudioSession(Configuration& config, TxChainConfiguration& txChain, long device, int ownWorkstation,
                             std::function<void()> reload)
    : config_(config), txChain_(txChain), device_(device), me_(ownWorkstation), lastButtons_(ResetButtonPlan()),
      gate_(std::move(reload))
{
}

LoadResult StudioSession::loadModel()
{
    LoadResult result;
    result.allowedNetworksSlot = AllowedNetworksSlot(me_);
    result.loaded = config_.LoadConfiguration(device_);
    result.debugLines = config_.GetLoadMessages();
    // Cleared first so that a failed load leaves no pointer to a workstation of the earlier model.
    workstation_ = nullptr;
    if (result.loaded) {
        workstation_ = config_.GetWorkstation(me_);
        // The txChain_ model is loaded only for a workstation found in the configuration; the
        // audit runs after every successful load.
        if (workstation_) {
            txChain_.LoadConfiguration(device_);
            const auto& txMessages = txChain_.GetLoadMessages();
            result.debugLines.insert(result.debugLines.end(), txMessages.begin(), txMessages.end());
        }
        const auto audit = AuditLoadedModel(config_, me_);
        result.debugLines.insert(result.debugLines.end(), audit.begin(), audit.end());
    }
    result.workstationFound = workstation_ != nullptr;
    return result;
}

LoadResult StudioSession::LoadConfiguration()
{
    return loadModel();
}

LoadResult StudioSession::Reload()
{
    // Must come before the download: it deselects platforms and detaches the handler through
    // pointers into the models that are about to be replaced.
    releaseShown();
    workstation_ = nullptr;
    // Forgetting the text makes the same permissions count as new, so the list is built again from
    // the new model.
    allowedNetworksText_.clear();
    output_.Clear();
    config_.DownloadConfiguration(device_);
    // Copied now, because loadModel loads the configuration again and reads the messages anew. The
    // copy is put in front of the result later, so the lines keep the order of the work.
    std::vector<wxString> downloadLines = config_.GetLoadMessages();
    LoadResult result = loadModel();
    txChain_.DownloadConfiguration(device_);
    txChain_.LoadConfiguration(device_);
    result.debugLines.insert(result.debugLines.begin(), downloadLines.begin(), downloadLines.end());
    lastButtons_ = ResetButtonPlan();
    return result;
}

void StudioSession::releaseShown()
{
    if (shown_) {
        shown_->SelectAllPlatforms(false);
    }
    if (txNetwork_) {
        txNetwork_->SetPlatformsHandler(nullptr);
    }
    shown_ = nullptr;
    txNetwork_ = nullptr;
}

RevertiveOutcome StudioSession::OnInfoRevertive(long device, int slot, const wxString& text)
{
    RevertiveOutcome outcome;
    // Revertives of other devices return the default outcome and change nothing.
    if (device != device_) {
        return outcome;
    }
    const SlotClass slotClass = ClassifySlot(slot, me_);
    outcome.kind = slotClass.kind;
    switch (slotClass.kind) {
    case SlotKind::Reload:
        if (IsReloadRequest(text)) {
            outcome.reloadRequested = true;
            // The gate may run the reload inside this call if the session is idle, so model
            // pointers taken earlier must not be used after it.
            gate_.Request();
        }
        break;
    case SlotKind::AllowedNetworks:
        outcome.networkList = PlanNetworkList(config_, text, allowedNetworksText_, me_, shown_);
        if (!outcome.networkList.unchanged) {
            allowedNetworksText_ = text;
        }
        break;
    case SlotKind::NetworkPin:
        // A PIN for an id without a network is ignored, and pinNetworkId keeps its default.
        if (Network* network = config_.GetNetwork(slotClass.networkId)) {
            network->SetPin(text);
            outcome.pinNetworkId = slotClass.networkId;
        }
        break;
    case SlotKind::SwitchField: {
        SwitchFieldContext context{&config_, shown_, txNetwork_, workstation_, me_};
        // The field has to be applied before the buttons are planned, since the plan reads the
        // switch states just changed.
        outcome.field = ApplySwitchField(context, slot, text, output_);
        outcome.buttons = UpdateActionButtons();
        outcome.buttonsChanged = true;
        break;
    }
    case SlotKind::Ignored:
    default:
        break;
    }
    return outcome;
}

NetworkPagePlan StudioSession::ShowNetwork(Network* network, const wxString& rootPath)
{
    releaseShown();
    // A null or outdated network ends with nothing shown; the rebuild below then only clears the
    // set, and the page plan stays empty.
    if (network && network->IsCurrent()) {
        shown_ = network;
        txNetwork_ = txChain_.FindRadioNetwork(network->GetId());
        if (txNetwork_) {
            txNetwork_->SetPlatformsHandler(txHandler_);
        }
    }
    output_.Rebuild(shown_, workstation_);
    return PlanNetworkPage(shown_, rootPath);
}

NetworkPagePlan StudioSession::DropShownNetwork()
{
    releaseShown();
    output_.Clear();
    return PlanNetworkPage(nullptr, wxString());
}

bool StudioSession::SelectGroup(const wxString& label)
{
    if (!shown_) {
        return false;
    }
    // ALL is the entry PlanNetworkPage puts first in the group list; it is not a group of the
    // model, so it is handled here.
    if (label == "ALL") {
        shown_->SelectAllPlatforms(true);
        return true;
    }
    return shown_->SelectGroup(label);
}

bool StudioSession::TogglePlatform(int position)
{
    return shown_ && shown_->TogglePlatform(position);
}

const ButtonPlan& StudioSession::UpdateActionButtons()
{
    lastButtons_ = PlanActionButtons(ButtonPlanInput{shown_, workstation_, txNetwork_});
    // SetIdle only records the state; a waiting reload is not started here, so the returned
    // reference still describes the current model.
    gate_.SetIdle(lastButtons_.idle);
    return lastButtons_;
}

TxChainOutcome StudioSession::OnTxChainEvent(const qvRadioPlatform* radioPlatform)
{
    TxChainOutcome outcome;
    // Only a current platform of the network on display matters. Events may also arrive after the
    // network was dropped, when both pointers are null.
    if (!radioPlatform || !radioPlatform->IsCurrent() || !txNetwork_ || !shown_ ||
        radioPlatform->GetNetwork() != txNetwork_) {
        return outcome;
    }
    const auto platform = shown_->FindPlatform(radioPlatform->GetNumber());
    if (platform == shown_->GetPlatformsEnd()) {
        return outcome;
    }
    Switch* live = LiveSwitchOf(*platform->second, txNetwork_);
    if (!live) {
        return outcome;
    }
    outcome.row = ViewOfSwitch(config_, *live);
    // A live switch outside the visible rows has no row to redraw, but the buttons are still
    // updated, because the audio summary depends on which chain is live.
    outcome.applies = outcome.row.row >= 0;
    outcome.buttons = UpdateActionButtons();
    return outcome;
}

PinDecision StudioSession::OnPinEntered(const wxString& entered)
{
    // Uses the plan from the latest update, not the one from when the PIN was asked for.
    return DecidePinEntry(entered, shown_, me_, lastButtons_);
}

}  // namespace tarnmoor
