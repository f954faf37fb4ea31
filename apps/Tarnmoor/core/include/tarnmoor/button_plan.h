// The seven action buttons: which are enabled, their labels, colours, flashing and tags, and
// whether the studio is idle. The window applies the plan; nothing here touches a widget.
#pragma once

#include "tarnmoor/allowed_actions.h"
#include "tarnmoor/colours.h"
#include "tarnmoor/status_display.h"

#include <array>
#include <optional>

namespace tarnmoor {

enum class ActionButton : int {
    Accept = 0,        // acceptButton
    Release,           // releaseButton
    Execute,           // executeButton
    Snatchback,        // snatchbackButton
    Sustain,           // sustainButton
    SustainRelease,    // sustainReleaseButton
    SustainExecute,    // sustainExecuteButton
};
constexpr int kActionButtonCount = 7;

// Tags an execute button carries: what it sends.
constexpr int kTagRelease = 4;
constexpr int kTagAccept = 5;

struct ButtonLook {
    bool enabled = false;
    wxString label;                       // always the label to show
    std::optional<Rgb> colour;            // set: background colour
    std::optional<Rgb> selectedColour;    // set: selected colour
    bool flashing = false;                // 500 ms period
    std::optional<int> tag;               // set: integer tag
};

struct ButtonPlan {
    std::array<ButtonLook, kActionButtonCount> buttons;
    ActionSet offered;                    // actions whose buttons the plan enabled
    bool anyPlatformSelected = false;
    // No cancel, execute or snatchback on offer. When false the window leaves the picture page
    // and disables network choice, groups and platform buttons.
    bool idle = true;
    // The audio message: shown only while an execute of the sustain column is possible, so it
    // never stays up after that offer went away.
    AudioMessageLook audioMessage;
    bool audioEvaluated = false;
    AudioState audio = kAudioNone;
    // Network list, "Change Network" and group items.
    bool networkControlsEnabled = true;
    // Per row (position row + 1), only meaningful while a network is shown.
    std::array<bool, kRowCount> platformButtonEnabled{};

    const ButtonLook& Button(ActionButton b) const { return buttons[static_cast<int>(b)]; }
};

// All buttons disabled, nothing flashing, labels "Accept", "Release", "Execute", "Snatchback",
// "Sustain", "Release", "Execute" (the snatchback label never changes).
ButtonPlan ResetButtonPlan();

struct ButtonPlanInput {
    const Network* shown = nullptr;
    const Workstation* workstation = nullptr;
    const qvRadioNetwork* txNetwork = nullptr;
};

// Intersects the stored actions of every switch of every selected platform of the shown network
// (a selected platform without switches allows nothing) and lays the result out on the buttons.
ButtonPlan PlanActionButtons(const ButtonPlanInput& input);

}  // namespace tarnmoor
