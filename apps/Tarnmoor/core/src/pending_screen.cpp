/*
 * Collects screen changes from many switch revertives so that they can be drawn in one go.
 * MarkSwitchField and MarkButtons merge each change into what is already waiting, with later
 * values replacing earlier ones and flags staying set once raised. ButtonsAfter combines the
 * newest button plan with the remembered colours and tags, and Take hands over the collected state
 * and starts afresh.
 */
#include "tarnmoor/pending_screen.h"

#include <utility>

namespace tarnmoor {

PendingScreen::Row PendingScreen::WholeRow(const RowView& view)
{
    return Row{view.source, view.next, view.status, view.nextFlashing, view.comparison};
}

void PendingScreen::MarkSwitchField(const SwitchFieldEffect& effect)
{
    empty_ = false;
    // A deselection leaves the PIN page even if the platform has no row; only the row flag needs a
    // valid index.
    if (effect.deselected) {
        leavePinPage_ = true;
        if (effect.deselectedRow >= 0 && effect.deselectedRow < kRowCount) {
            deselectedRows_[static_cast<size_t>(effect.deselectedRow)] = true;
        }
    }
    // Row -1 marks a switch without a place on the page. For a valid row only the refreshed cells
    // are replaced, so cells marked earlier survive.
    if (effect.row.row >= 0 && effect.row.row < kRowCount) {
        Row& row = rows_[static_cast<size_t>(effect.row.row)];
        if (effect.refreshSource) {
            row.source = effect.row.source;
        }
        if (effect.refreshNext) {
            row.next = effect.row.next;
        }
        if (effect.refreshStatus) {
            row.status = effect.row.status;
            row.nextFlashing = effect.row.nextFlashing;
        }
        if (effect.refreshComparison) {
            row.comparison = effect.row.comparison;
        }
    }
    studioOutputChanged_ = studioOutputChanged_ || effect.studioOutputChanged;
    sustainPanelChanged_ = sustainPanelChanged_ || effect.sustainPanelChanged;
}

void PendingScreen::MarkButtons(const ButtonPlan& plan)
{
    empty_ = false;
    buttonsMarked_ = true;
    // Remembers a busy plan even if a later one in the same batch is idle again.
    anyPlanBusy_ = anyPlanBusy_ || !plan.idle;
    // A look without colour or tag leaves the button's earlier ones in place.
    for (size_t b = 0; b < plan.buttons.size(); ++b) {
        const ButtonLook& look = plan.buttons[b];
        if (look.colour) {
            colours_[b] = look.colour;
        }
        if (look.selectedColour) {
            selectedColours_[b] = look.selectedColour;
        }
        if (look.tag) {
            tags_[b] = look.tag;
        }
    }
}

ButtonPlan PendingScreen::ButtonsAfter(const ButtonPlan& lastMarked) const
{
    ButtonPlan plan = lastMarked;
    for (size_t b = 0; b < plan.buttons.size(); ++b) {
        // If one plan coloured a button and the next only enabled it, drawing the last plan alone
        // would lose the colour; the collected values restore it.
        plan.buttons[b].colour = colours_[b];
        plan.buttons[b].selectedColour = selectedColours_[b];
        plan.buttons[b].tag = tags_[b];
    }
    return plan;
}

PendingScreen PendingScreen::Take()
{
    // Returns the collected marks and resets this object in one step, so nothing is drawn twice.
    return std::exchange(*this, PendingScreen{});
}

}  // namespace tarnmoor
