// What a burst of switch revertives leaves for the screen: the same as drawing after each one.
#include "tarnmoor/pending_screen.h"

#include <gtest/gtest.h>

namespace {

using namespace tarnmoor;

constexpr Rgb kYellow{100, 100, 40};
constexpr size_t kAccept = static_cast<size_t>(ActionButton::Accept);
constexpr size_t kExecute = static_cast<size_t>(ActionButton::Execute);

TEST(PendingScreenTest, ButtonsKeepTheColoursAndTagsOfEarlierPlansTheLastLeavesUnset)
{
    ButtonPlan offering = ResetButtonPlan();
    offering.buttons[kAccept] = ButtonLook{true, "CANCEL ACCEPT", kYellow, Rgb{80, 80, 20}, false, std::nullopt};
    offering.buttons[kExecute] = ButtonLook{true, "Execute Accept", std::nullopt, std::nullopt, true, kTagAccept};
    offering.idle = false;
    const ButtonPlan withdrawn = ResetButtonPlan();

    PendingScreen pending;
    EXPECT_TRUE(pending.Empty());
    pending.MarkButtons(offering);
    pending.MarkButtons(withdrawn);
    const ButtonPlan shown = pending.ButtonsAfter(withdrawn);
    EXPECT_FALSE(shown.buttons[kAccept].enabled);
    EXPECT_EQ(shown.buttons[kAccept].label, "Accept");
    EXPECT_EQ(shown.buttons[kAccept].colour, kYellow);
    EXPECT_EQ(shown.buttons[kExecute].tag, kTagAccept);
    EXPECT_FALSE(shown.buttons[kExecute].flashing);
    EXPECT_TRUE(shown.idle);
    // The picture page was left for the offer, though it is gone by the end of the burst.
    EXPECT_TRUE(pending.AnyPlanBusy());
}

TEST(PendingScreenTest, EachCellShowsTheLastRevertiveThatRefreshedIt)
{
    SwitchFieldEffect source;
    source.row.row = 2;
    source.row.source = CellLook{"Studio 7 Main", Rgb{1, 2, 3}};
    source.row.status = CellLook{"Offered", Rgb{4, 5, 6}};
    source.refreshSource = true;
    SwitchFieldEffect status = source;
    status.row.source = CellLook{"never refreshed", Rgb{}};
    status.row.status = CellLook{"Snatchback", Rgb{7, 8, 9}};
    status.row.nextFlashing = true;
    status.refreshSource = false;
    status.refreshStatus = true;
    SwitchFieldEffect offScreen;   // a switch without a row: nothing to draw, nothing out of bounds
    offScreen.row.row = -1;
    offScreen.refreshSource = true;

    PendingScreen pending;
    for (const SwitchFieldEffect& effect : {source, status, offScreen}) {
        pending.MarkSwitchField(effect);
    }
    const PendingScreen taken = pending.Take();
    EXPECT_TRUE(pending.Empty());
    const PendingScreen::Row& row = taken.Rows()[2];
    EXPECT_EQ(row.source, source.row.source);
    EXPECT_EQ(row.status, status.row.status);
    EXPECT_TRUE(row.nextFlashing);
    EXPECT_FALSE(row.next);
    EXPECT_FALSE(row.comparison);
    EXPECT_FALSE(taken.ButtonsMarked());
}

}  // namespace
