/*
 * Applies one incoming slot text to the switch model and reports what the screen must redraw. The
 * slot number is split into a switch number and a field number, the field's setter runs, and the
 * allowed actions are worked out again from the new state. The returned effect carries refresh
 * flags instead of touching any window, and stays at its defaults when the slot leads to no
 * switch.
 */
#include "tarnmoor/switch_fields.h"

#include "tarnmoor/allowed_actions.h"
#include "tarnmoor/slot_map.h"

namespace tarnmoor {

SwitchFieldEffect ApplySwitchField(const SwitchFieldContext& context, int slot, const wxString& text,
                                   StudioOutputSet& output)
{
    SwitchFieldEffect effect;
    // Negative slots must stop here: division truncates toward zero, so a small negative slot
    // would otherwise reach switch 0 with a negative field.
    if (!context.shown || !context.config || slot < 0 || slot > kLastSwitchSlot) {
        return effect;
    }
    Switch* sw = context.config->GetSwitchByNumber(slot / kSlotsPerSwitch);
    if (!sw) {
        return effect;
    }
    effect.sw = sw;
    effect.field = slot % kSlotsPerSwitch;
    effect.value = ParseFieldValue(text);

    const bool onShown = IsOnNetwork(*sw, context.shown);
    const bool liveRow = onShown && IsLiveChainSwitch(*sw, context.txNetwork) &&
                         RowOfPosition(sw->GetPlatform()->GetPosition()) >= 0;
    switch (effect.field) {
    case 0:
        sw->SetSource(effect.value);
        effect.refreshSource = liveRow;
        output.Update(*sw, context.shown, context.workstation);
        effect.studioOutputChanged = onShown;
        break;
    case 1:
        sw->SetNext(effect.value);
        effect.refreshNext = liveRow;
        break;
    case 2:
        // Compared before SetStatus below, because the old status is needed. Only a change back to
        // normal deselects, and it does so for either chain of a shown platform.
        if (onShown && sw->GetStatus() != kNormal && effect.value == kNormal) {
            Platform* platform = sw->GetPlatform();
            platform->SetSelected(false);
            effect.deselected = platform;
            effect.deselectedRow = RowOfPosition(platform->GetPosition());
        }
        sw->SetStatus(effect.value);
        // The next cell's flashing follows the status.
        effect.refreshNext = liveRow;
        break;
    case 3:
        sw->SetWorkstationOffering(effect.value);
        break;
    case 4:
        sw->SetWorkstationRequesting(effect.value);
        break;
    case 5:
        sw->SetSustainingSource(effect.value);
        effect.sustainPanelChanged = onShown;
        break;
    case 6:
        sw->SetComparisonStatus(text);
        effect.refreshComparison = liveRow;
        break;
    default:
        break;
    }
    // Runs after the setter, for every field and also for switches of networks not shown.
    ComputeAllowedActions(*sw, context.me, context.workstation);
    effect.refreshStatus = liveRow;
    if (liveRow) {
        effect.row = ViewOfSwitch(*context.config, *sw);
    }
    return effect;
}

}  // namespace tarnmoor
