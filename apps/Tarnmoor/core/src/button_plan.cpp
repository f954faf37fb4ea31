/*
 * Turns the switch states of the shown network into a complete description of the action buttons,
 * the audio message and the platform buttons, without touching a window. PlanActionButtons starts
 * from the reset look, intersects what the switches of the selected platforms allow, then lays the
 * matching rows of the action table over it in ascending order. Locks and the audio comparison can
 * still hold back an action that the switches allow. Actions that clear the idle flag also disable
 * the network controls and the platform buttons, so those are worked out last.
 */
#include "tarnmoor/button_plan.h"

#include <array>

namespace tarnmoor {

namespace {

// Names the network lock that blocks an action: an action tied to Request disappears while the
// request lock is set, one tied to Offer while the offer lock is set.
enum class Lock { None, Request, Offer };

// One row of the action table: which button an action drives, how it changes that button's look,
// and what can hold it back. Fields left null, false or 0 leave the value from the reset plan or
// from an earlier action in place.
struct ActionLook {
    ActionButton button;
    const char* label;     // null: the label stays
    bool coloured;         // actions 0..7 set colour and selected colour
    Rgb colour;
    Rgb selectedColour;
    bool flashing;
    int tag;               // 0: no tag
    Lock lock;
    // Set for the cancel, execute and snatchback rows, which mean that a handover is under way;
    // the four opening actions leave the plan idle.
    bool clearsIdle;
    bool needsAudioOkay;
};

constexpr Rgb kGreen{40, 100, 40};
constexpr Rgb kGreenSelected{20, 80, 20};
constexpr Rgb kBlue{40, 40, 100};
constexpr Rgb kBlueSelected{20, 20, 80};
constexpr Rgb kYellow{100, 100, 40};
constexpr Rgb kYellowSelected{80, 80, 20};
constexpr Rgb kNone{};

// The position in this table is the action number tested in the ActionSet, so rows must not be
// reordered or inserted on their own. Several rows share a button, for example 0 and 4 both drive
// Accept; if both are allowed, the later row overwrites the label and colours of the earlier one.
const std::array<ActionLook, kActionCount> kActions = {{
    {ActionButton::Accept, "Accept", true, kGreen, kGreenSelected, false, 0, Lock::Request, false, false},
    {ActionButton::Release, "Release", true, kBlue, kBlueSelected, false, 0, Lock::Offer, false, false},
    {ActionButton::Sustain, "Sustain", true, kGreen, kGreenSelected, false, 0, Lock::Request, false, false},
    {ActionButton::SustainRelease, "Release", true, kBlue, kBlueSelected, false, 0, Lock::Offer, false, false},
    {ActionButton::Accept, "CANCEL ACCEPT", true, kYellow, kYellowSelected, false, 0, Lock::Request, true, false},
    {ActionButton::Release, "CANCEL RELEASE", true, kYellow, kYellowSelected, false, 0, Lock::Offer, true, false},
    {ActionButton::SustainRelease, "CANCEL RELEASE", true, kYellow, kYellowSelected, false, 0, Lock::Offer, true,
     false},
    {ActionButton::Sustain, "CANCEL SUSTAIN", true, kYellow, kYellowSelected, false, 0, Lock::Request, true, false},
    {ActionButton::Execute, "Execute Release", false, kNone, kNone, true, kTagRelease, Lock::Offer, true, false},
    {ActionButton::Execute, "Execute Accept", false, kNone, kNone, true, kTagAccept, Lock::Request, true, false},
    {ActionButton::SustainExecute, "Execute Release", false, kNone, kNone, true, kTagRelease, Lock::Offer, true,
     true},
    {ActionButton::SustainExecute, "Execute Sustain", false, kNone, kNone, true, kTagAccept, Lock::Request, true,
     true},
    {ActionButton::Snatchback, nullptr, false, kNone, kNone, true, 0, Lock::None, true, false},
}};

// Reports whether the lock tied to an action is currently set on the network. Rows with
// Lock::None, such as Snatchback, are not held back by either lock.
bool locked(Lock lock, const Network& network)
{
    switch (lock) {
    case Lock::Request:
        return network.GetRequestLock();
    case Lock::Offer:
        return network.GetOfferLock();
    case Lock::None:
    default:
        return false;
    }
}

// The actions every switch of every selected platform allows; a selected platform without
// switches allows nothing (it cannot be switched, so offering it anything would only lock the
// screen).
ActionSet intersectSelected(const Network* shown, bool& anySelected)
{
    // Starts with every bit set because the loop can only remove actions. With two selected
    // switches allowing {0, 4} and {4, 8}, only 4 is left. With nothing selected the full set
    // comes back, so the caller has to check anySelected before using it.
    ActionSet allowed;
    allowed.set();
    anySelected = false;
    if (!shown) {
        return allowed;
    }
    for (auto platform = shown->GetPlatformsBegin(); platform != shown->GetPlatformsEnd(); ++platform) {
        if (!platform->second->GetSelected()) {
            continue;
        }
        anySelected = true;
        if (!platform->second->HasSwitches()) {
            allowed.reset();
        }
        for (auto chain = platform->second->GetSwitchBegin(); chain != platform->second->GetSwitchEnd(); ++chain) {
            allowed &= StoredActions(*chain->second);
        }
    }
    return allowed;
}

// True when IsOwnSource accepts each switch of the platform; a platform without switches also
// gives true, as nothing contradicts it.
bool allOwnSources(const Platform& platform, const Workstation* workstation)
{
    for (auto chain = platform.GetSwitchBegin(); chain != platform.GetSwitchEnd(); ++chain) {
        if (!IsOwnSource(*chain->second, workstation)) {
            return false;
        }
    }
    return true;
}

// Labels converted once: the plan is recomputed after every switch revertive.
const std::array<wxString, kActionCount>& actionLabels()
{
    static const std::array<wxString, kActionCount> labels = [] {
        std::array<wxString, kActionCount> result;
        // A null label becomes an empty string here, so the planner tests look.label first and
        // does not copy the empty text over the button's own.
        for (size_t a = 0; a < kActions.size(); ++a) {
            result[a] = kActions[a].label ? wxString(kActions[a].label) : wxString();
        }
        return result;
    }();
    return labels;
}

// Builds the resting plan once and hands out the same constant object; ResetButtonPlan returns a
// copy that callers may change.
const ButtonPlan& resetPlan()
{
    static const ButtonPlan plan = [] {
        ButtonPlan result;
        // The order must follow the numeric values of ActionButton, because the planner finds a
        // button by casting that value to an index.
        const char* labels[kActionButtonCount] = {"Accept", "Release", "Execute", "Snatchback",
                                                  "Sustain", "Release", "Execute"};
        for (int i = 0; i < kActionButtonCount; ++i) {
            result.buttons[static_cast<size_t>(i)].label = labels[i];
        }
        return result;
    }();
    return plan;
}

}  // namespace

ButtonPlan ResetButtonPlan()
{
    return resetPlan();
}

ButtonPlan PlanActionButtons(const ButtonPlanInput& input)
{
    ButtonPlan plan = ResetButtonPlan();
    // Also fills plan.anyPlatformSelected, which guards the loop below. It can only be true when
    // input.shown is not null, so the dereference in the lock test relies on it.
    const ActionSet allowed = intersectSelected(input.shown, plan.anyPlatformSelected);

    if (plan.anyPlatformSelected) {
        for (int action = 0; action < kActionCount; ++action) {
            const ActionLook& look = kActions[static_cast<size_t>(action)];
            if (!allowed.test(action) || locked(look.lock, *input.shown)) {
                continue;
            }
            // The audio state covers the live switches of the whole shown network, not just the
            // selected platforms. Audio state and message are stored before the test, so the
            // screen can explain why the sustaining execute button is missing. Any state but
            // kAudioOkay skips the action and leaves the button as it was.
            if (look.needsAudioOkay) {
                plan.audioEvaluated = true;
                plan.audio = AggregateAudio(input.shown, input.txNetwork);
                plan.audioMessage = AudioMessageFor(plan.audio);
                if (plan.audio != kAudioOkay) {
                    continue;
                }
            }
            ButtonLook& button = plan.buttons[static_cast<size_t>(look.button)];
            button.enabled = true;
            if (look.label) {
                button.label = actionLabels()[static_cast<size_t>(action)];
            }
            if (look.coloured) {
                button.colour = look.colour;
                button.selectedColour = look.selectedColour;
            }
            if (look.flashing) {
                button.flashing = true;
            }
            // Execute serves two actions, so the tag records which one the click means;
            // DecideExecute reads it later. If both rows 8 and 9 were allowed, 9 would win with
            // kTagAccept.
            if (look.tag != 0) {
                button.tag = look.tag;
            }
            if (look.clearsIdle) {
                plan.idle = false;
            }
            plan.offered.set(action);
        }
    }

    // Has to follow the action loop, since any offered action that clears idle changes the result.
    plan.networkControlsEnabled = plan.idle;
    if (input.shown) {
        const bool requestLock = input.shown->GetRequestLock();
        const bool offerLock = input.shown->GetOfferLock();
        for (int row = 0; row < kRowCount; ++row) {
            const auto platform = input.shown->FindPlatform(row + 1);
            const bool exists = platform != input.shown->GetPlatformsEnd();
            // Rows count from 0 and platform positions from 1, so row 0 asks for platform 1. The
            // exists test must stay first, as it guards the dereference of the iterator. While the
            // request lock is set without the offer lock, only platforms whose switches all carry
            // own sources can be picked; with both locks set, or neither, this limit falls away.
            plan.platformButtonEnabled[static_cast<size_t>(row)] =
                exists && plan.idle &&
                (!requestLock || offerLock || allOwnSources(*platform->second, input.workstation));
        }
    }
    return plan;
}

}  // namespace tarnmoor
