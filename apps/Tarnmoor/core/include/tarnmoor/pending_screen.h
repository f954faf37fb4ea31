// What the window still has to show of the switch revertives taken in since it last drew. A
// burst of revertives changes the model at once, one by one; the screen follows once the burst
// is in, with exactly what it would show had it drawn after every revertive: each cell the look
// of the last revertive that refreshed it, the buttons the last plan (with the colours and tags
// a button keeps from earlier plans when the last sets none).
#pragma once

#include "tarnmoor/button_plan.h"
#include "tarnmoor/status_display.h"
#include "tarnmoor/switch_fields.h"

#include <array>
#include <optional>

namespace tarnmoor {

class PendingScreen {
public:
    struct Row {
        std::optional<CellLook> source;
        std::optional<CellLook> next;
        std::optional<CellLook> status;   // the next cell flashes or not with the status
        bool nextFlashing = false;
        std::optional<ComparisonLook> comparison;
    };
    // Every cell of a row, as the TX-chain event shows it.
    static Row WholeRow(const RowView& view);

    void MarkSwitchField(const SwitchFieldEffect& effect);
    // Remembers what a plan leaves on the buttons for later ones; the plan itself is not kept
    // (a burst recomputes it for every revertive).
    void MarkButtons(const ButtonPlan& plan);

    bool Empty() const { return empty_; }
    // Hands over the marks and leaves none.
    PendingScreen Take();

    const std::array<Row, kRowCount>& Rows() const { return rows_; }
    // A switch went back to Normal: leave the PIN entry.
    bool LeavePinPage() const { return leavePinPage_; }
    // Rows whose platform was deselected: their button shows unselected.
    const std::array<bool, kRowCount>& DeselectedRows() const { return deselectedRows_; }
    bool StudioOutputChanged() const { return studioOutputChanged_; }
    bool SustainPanelChanged() const { return sustainPanelChanged_; }
    bool ButtonsMarked() const { return buttonsMarked_; }
    // The last marked plan as the buttons show it after every marked plan was applied in turn.
    ButtonPlan ButtonsAfter(const ButtonPlan& lastMarked) const;
    // Some plan of the burst was not idle: the operator is needed, whatever the last plan says.
    bool AnyPlanBusy() const { return anyPlanBusy_; }

private:
    bool empty_ = true;
    std::array<Row, kRowCount> rows_{};
    bool leavePinPage_ = false;
    std::array<bool, kRowCount> deselectedRows_{};
    bool studioOutputChanged_ = false;
    bool sustainPanelChanged_ = false;
    bool buttonsMarked_ = false;
    std::array<std::optional<Rgb>, kActionButtonCount> colours_{};
    std::array<std::optional<Rgb>, kActionButtonCount> selectedColours_{};
    std::array<std::optional<int>, kActionButtonCount> tags_{};
    bool anyPlanBusy_ = false;
};

}  // namespace tarnmoor
