// The button plan: intersection over selected platforms, labels, colours, tags, flashing, locks,
// the audio gate of the sustain column's execute, and idle.
#include "model_fixture.h"

namespace {

using namespace tarnmoor;
using tarnmoor_test::ModelTest;

// Each call of plan() works from the model as it stands at that moment, so a test has to call it
// again after changing a switch, a lock or the selection.
class ButtonPlanTest : public ModelTest {
protected:
    ButtonPlan plan() { return PlanActionButtons(ButtonPlanInput{north, seven, txChain.FindRadioNetwork(1)}); }

    // Collects the enabled buttons in ascending enum order; expected vectors with several entries
    // must be written in that order.
    static std::vector<ActionButton> enabledButtons(const ButtonPlan& p)
    {
        std::vector<ActionButton> enabled;
        for (int b = 0; b < kActionButtonCount; ++b) {
            if (p.buttons[static_cast<size_t>(b)].enabled) {
                enabled.push_back(static_cast<ActionButton>(b));
            }
        }
        return enabled;
    }
};

TEST_F(ButtonPlanTest, NothingSelectedGivesTheResetLookAndIdle)
{
    setSwitch(11, kStatusSnatchback, 27, -2, 7);   // would offer snatchback, but is not selected
    const ButtonPlan p = plan();
    EXPECT_FALSE(p.anyPlatformSelected);
    EXPECT_TRUE(enabledButtons(p).empty());
    EXPECT_TRUE(p.idle);
    EXPECT_TRUE(p.networkControlsEnabled);
    // Listed by button index. "Release" and "Execute" occur twice because the sustain column has
    // its own buttons with the same words, so a label alone does not identify a button.
    const char* labels[] = {"Accept", "Release", "Execute", "Snatchback", "Sustain", "Release", "Execute"};
    for (int b = 0; b < kActionButtonCount; ++b) {
        EXPECT_EQ(p.buttons[static_cast<size_t>(b)].label, labels[b]);
        EXPECT_FALSE(p.buttons[static_cast<size_t>(b)].flashing);
    }
    EXPECT_FALSE(p.audioMessage.shown);
}

// An action is offered only if every switch of every selected platform allows it. Sources 17 on
// Main and 18 on Reserve are both studio 7's, so both switches allow Release and it survives.
TEST_F(ButtonPlanTest, IntersectionOverTheSwitchesOfSelectedPlatforms)
{
    platform(1).SetSelected(true);
    setSwitch(11, kNormal, 17);
    setSwitch(12, kNormal, 18);
    ButtonPlan p = plan();
    // An assertion that ends the test on failure, so the colours below are not dereferenced for a
    // button that was not enabled.
    ASSERT_EQ(enabledButtons(p), std::vector<ActionButton>{ActionButton::Release});
    EXPECT_EQ(p.Button(ActionButton::Release).label, "Release");
    EXPECT_EQ(*p.Button(ActionButton::Release).colour, Rgb(40, 40, 100));
    EXPECT_EQ(*p.Button(ActionButton::Release).selectedColour, Rgb(20, 20, 80));
    EXPECT_TRUE(p.idle);

    setSwitch(12, kNormal, 28);   // only one chain carries our source: 1 and 0 intersect to nothing
    p = plan();
    EXPECT_TRUE(enabledButtons(p).empty());

    // Platform 1 allows Release again, but the newly selected platform 3 carries studio 9's
    // sources on both chains, and the common set is empty once more.
    setSwitch(12, kNormal, 18);
    platform(3).SetSelected(true);
    setSwitch(31, kNormal, 27);
    setSwitch(32, kNormal, 28);
    EXPECT_TRUE(enabledButtons(plan()).empty()) << "platform 3 only allows Accept";
}

// With the source on air sustained and the release offered by studio 7, both switches allow the
// sustain column's execute. Whether the button is enabled then depends on the comparison text of
// the live Main switch alone.
TEST_F(ButtonPlanTest, SustainColumnExecuteWaitsForAudioOkay)
{
    platform(1).SetSelected(true);
    setSwitch(11, kAwaitingRelease, 17, 27, 7, 9, 17, "OKAY");
    setSwitch(12, kAwaitingRelease, 18, 28, 7, 9, 18, "CHECKING");   // Reserve: not live, ignored
    ButtonPlan p = plan();
    EXPECT_EQ(p.Button(ActionButton::SustainRelease).label, "CANCEL RELEASE");
    EXPECT_EQ(*p.Button(ActionButton::SustainRelease).colour, Rgb(100, 100, 40));
    const ButtonLook& execute = p.Button(ActionButton::SustainExecute);
    EXPECT_TRUE(execute.enabled);
    EXPECT_EQ(execute.label, "Execute Release");
    EXPECT_TRUE(execute.flashing);
    EXPECT_EQ(*execute.tag, kTagRelease);
    EXPECT_FALSE(p.idle);
    EXPECT_FALSE(p.networkControlsEnabled);
    EXPECT_FALSE(p.audioMessage.shown);

    // Only the comparison text differs from the first state, so the actions are the same and the
    // audio gate alone turns the button off. The label falls back to the plain "Execute" and the
    // yellow message explains the wait.
    setSwitch(11, kAwaitingRelease, 17, 27, 7, 9, 17, "CHECKING");
    p = plan();
    EXPECT_FALSE(p.Button(ActionButton::SustainExecute).enabled);
    EXPECT_EQ(p.Button(ActionButton::SustainExecute).label, "Execute");
    EXPECT_TRUE(p.audioMessage.shown);
    EXPECT_EQ(p.audioMessage.text, "Awaiting audio comparison");
    EXPECT_EQ(p.audioMessage.background, Rgb(255, 255, 0));

    // Once the execute is no longer possible the audio message goes too.
    setSwitch(11, kNormal, 27, -2, 0, 0, 0, "CHECKING");
    // Switch 11 still says CHECKING, so the message disappears because no execute is left to wait
    // for, not because the text changed.
    setSwitch(12, kNormal, 28);
    p = plan();
    EXPECT_FALSE(p.audioEvaluated);
    EXPECT_FALSE(p.audioMessage.shown);
}

TEST_F(ButtonPlanTest, LaterActionsOverwriteASharedButton)
{
    platform(1).SetSelected(true);
    for (int number : {11, 12}) {
        // The sets are written by hand because no row of the rule table gives both executes at
        // once. Both switches need them, or the intersection would drop them before they compete
        // for the button.
        sw(number).ResetAllowed();
        sw(number).UpdateAllowed(kExecuteRelease, true);
        sw(number).UpdateAllowed(kExecuteAccept, true);
    }
    const ButtonPlan p = plan();
    const ButtonLook& execute = p.Button(ActionButton::Execute);
    EXPECT_EQ(execute.label, "Execute Accept");
    EXPECT_EQ(*execute.tag, kTagAccept);
    EXPECT_TRUE(execute.flashing);
}

// Covers both effects of the locks: removing actions from the plan, and deciding which platform
// buttons may be pressed while the plan is idle. Platform 3 stays unselected and serves as the
// mixed case, with source 17 on Main but 28 on Reserve.
TEST_F(ButtonPlanTest, LocksSuppressTheirActionsAndGatePlatformButtons)
{
    platform(1).SetSelected(true);
    setSwitch(31, kNormal, 17);   // own on Main only
    setSwitch(32, kNormal, 28);
    setSwitch(11, kNormal, 17);
    setSwitch(12, kNormal, 18);
    for (int number : {11, 12}) {
        // Every action is allowed on both selected switches, so whatever is missing from the plan
        // was taken out by the lock.
        for (int a = 0; a < kActionCount; ++a) {
            sw(number).UpdateAllowed(a, true);
        }
    }
    north->SetRequestLockOverride(true);
    ButtonPlan p = plan();
    for (int a : {kAccept, kSustain, kCancelAccept, kCancelSustain, kExecuteAccept, kExecuteSustain}) {
        EXPECT_FALSE(p.offered.test(a)) << "action " << a;
    }
    EXPECT_TRUE(p.offered.test(kSnatchback));
    EXPECT_FALSE(p.idle);

    // Platform buttons while idle: with the request lock only platforms all on our sources.
    for (int number : {11, 12}) {
        sw(number).ResetAllowed();
    }
    setSwitch(11, kNormal, 17);
    setSwitch(12, kNormal, 18);
    p = plan();
    ASSERT_TRUE(p.idle);
    // The array index is the position minus one: entry 0 is platform 1, entry 2 is platform 3.
    EXPECT_TRUE(p.platformButtonEnabled[0]);
    EXPECT_FALSE(p.platformButtonEnabled[2]) << "platform 3's Reserve is not ours";
    EXPECT_FALSE(p.platformButtonEnabled[1]) << "no platform at position 2";
    // The request lock stays on, so from here both locks apply together. Platform 3 becomes
    // selectable while Release, the one action left on platform 1, disappears.
    north->SetOfferLockOverride(true);
    p = plan();
    EXPECT_TRUE(p.platformButtonEnabled[2]) << "the offer lock lifts the rule";
    EXPECT_TRUE(p.offered.none()) << "Release is offer-locked";
}

TEST_F(ButtonPlanTest, SnatchbackIgnoresBothLocks)
{
    north->SetRequestLockOverride(true);
    north->SetOfferLockOverride(true);
    platform(1).SetSelected(true);
    // Studio 7 is the offering side on both switches, which is what makes Snatchback available to
    // it.
    setSwitch(11, kStatusSnatchback, 27, -2, 7, 9);
    setSwitch(12, kStatusSnatchback, 28, -2, 7, 9);
    const ButtonPlan p = plan();
    ASSERT_EQ(enabledButtons(p), std::vector<ActionButton>{ActionButton::Snatchback});
    EXPECT_TRUE(p.Button(ActionButton::Snatchback).flashing);
    EXPECT_EQ(p.Button(ActionButton::Snatchback).label, "Snatchback");
    EXPECT_FALSE(p.idle);
    for (bool enabled : p.platformButtonEnabled) {
        EXPECT_FALSE(enabled) << "not idle: the selection is frozen";
    }
}

TEST_F(ButtonPlanTest, SelectedPlatformWithoutSwitchesAllowsNothing)
{
    // Platform 1 has no switches at all. An intersection over nothing must come out as no actions,
    // not as all of them. Switch 21 belongs to platform 2, which is not selected and must not
    // count.
    ASSERT_TRUE(config.LoadFromText(R"(<radiopel><networks><network id="1"><platform position="1" type="FM"/>
        <platform position="2" type="FM"><switch chain="Main" number="21"/></platform></network></networks>
        </radiopel>)"));
    Network* network = config.GetNetwork(1);
    network->FindPlatform(1)->second->SetSelected(true);
    // The planner also has to cope with no workstation and no radio network.
    const ButtonPlan p = PlanActionButtons(ButtonPlanInput{network, nullptr, nullptr});
    EXPECT_TRUE(p.anyPlatformSelected);
    EXPECT_TRUE(enabledButtons(p).empty());
    EXPECT_TRUE(p.idle) << "the operator must still be able to deselect it";
}

}  // namespace
