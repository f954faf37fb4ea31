// Command texts for slot 2 and what each button and the PIN entry send.
#include "model_fixture.h"

namespace {

using namespace tarnmoor;
using tarnmoor_test::ModelTest;

// A command is the verb, a colon, the switch list, a backtick and the workstation number. The
// number is padded to three digits but never shortened: 7 becomes 007 and 1234 stays as it is.
TEST(CommandText, FormatsEveryVerbWithAtLeastThreeDigits)
{
    const struct {
        Verb verb;
        const char* list;
        int workstation;
        const char* text;
    } cases[] = {
        {Verb::Offer, "11,12,31", 7, "OFFER:11,12,31`007"},
        {Verb::Request, "11", 123, "REQUEST:11`123"},
        {Verb::Sustain, "11", 1234, "SUSTAIN:11`1234"},
        {Verb::Cancel, "5", 7, "CANCEL:5`007"},
        {Verb::Release, "5", 7, "RELEASE:5`007"},
        {Verb::Accept, "5", 7, "ACCEPT:5`007"},
        {Verb::Snatchback, "5", 7, "SNATCHBACK:5`007"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatCommand(c.verb, c.list, c.workstation), c.text);
    }
}

class Commands : public ModelTest {
protected:
    void selectOneAndThree()
    {
        platform(1).SetSelected(true);
        platform(3).SetSelected(true);
    }
};

// The platforms are selected in the order 3, 1, yet switches 11 and 12 come first, so the order of
// clicks has no influence on the command. No selection and no network both give an empty list.
TEST_F(Commands, SwitchListFollowsPositionThenChainOrder)
{
    EXPECT_EQ(SwitchList(north), "");
    EXPECT_EQ(SwitchList(nullptr), "");
    platform(3).SetSelected(true);
    platform(1).SetSelected(true);
    EXPECT_EQ(SwitchList(north), "11,12,31,32");
}

// The label on the button decides the verb, compared exactly: lower-case "accept" is not "Accept"
// and therefore sends CANCEL. Changing a label in the plan without changing these decisions would
// turn a request into a cancel. For the execute button the tag decides, and tag 0 sends ACCEPT
// just as kTagAccept does.
TEST_F(Commands, ButtonsChooseTheirVerbByExactLabelOrTag)
{
    // Has to come before the table, because the decisions are made while the table is being built.
    selectOneAndThree();
    const struct {
        ClickDecision decision;
        const char* text;
    } cases[] = {
        {DecideAccept("Accept", north, 7), "REQUEST:11,12,31,32`007"},
        {DecideAccept("CANCEL ACCEPT", north, 7), "CANCEL:11,12,31,32`007"},
        {DecideAccept("accept", north, 7), "CANCEL:11,12,31,32`007"},
        {DecideRelease("Release", north, 7), "OFFER:11,12,31,32`007"},
        {DecideRelease("CANCEL RELEASE", north, 7), "CANCEL:11,12,31,32`007"},
        {DecideSustain("Sustain", north, 7), "SUSTAIN:11,12,31,32`007"},
        {DecideSustain("CANCEL SUSTAIN", north, 7), "CANCEL:11,12,31,32`007"},
        {DecideSustainRelease("Release", north, 7), "OFFER:11,12,31,32`007"},
        {DecideSustainRelease("CANCEL RELEASE", north, 7), "CANCEL:11,12,31,32`007"},
        {DecideExecute(kTagRelease, north, 7), "RELEASE:11,12,31,32`007"},
        {DecideExecute(kTagAccept, north, 7), "ACCEPT:11,12,31,32`007"},
        {DecideExecute(0, north, 7), "ACCEPT:11,12,31,32`007"},
        {DecideSnatchback(north, 123), "SNATCHBACK:11,12,31,32`123"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.decision.kind, ClickDecision::Write) << c.text;
        EXPECT_EQ(c.decision.command, c.text);
    }
}

TEST_F(Commands, NothingSelectedSendsNothing)
{
    EXPECT_EQ(DecideAccept("Accept", north, 7).kind, ClickDecision::Nothing);
    EXPECT_EQ(DecideRelease("Release", north, 7).kind, ClickDecision::Nothing);
    EXPECT_EQ(DecideSustain("Sustain", north, 7).kind, ClickDecision::Nothing);
    // Even with a PIN set, an empty selection gives Nothing rather than AskPin, so the operator is
    // not asked for a PIN that could release nothing.
    north->SetPin("1234");
    EXPECT_EQ(DecideSustainRelease("Release", north, 7).kind, ClickDecision::Nothing);
    EXPECT_EQ(DecideExecute(kTagRelease, north, 7).kind, ClickDecision::Nothing);
    EXPECT_EQ(DecideSnatchback(nullptr, 7).kind, ClickDecision::Nothing);
}

// Only the sustain column's "Release" asks for the PIN. The same button labelled "CANCEL RELEASE"
// writes at once.
TEST_F(Commands, PinProtectsOnlyTheSustainingRelease)
{
    platform(1).SetSelected(true);
    north->SetPin("4711");
    EXPECT_EQ(DecideSustainRelease("Release", north, 7).kind, ClickDecision::AskPin);
    EXPECT_EQ(DecideRelease("Release", north, 7).kind, ClickDecision::Write) << "the other Release offers at once";
    EXPECT_EQ(DecideSustainRelease("CANCEL RELEASE", north, 7).kind, ClickDecision::Write);
}

TEST_F(Commands, PinEntryReChecksSelectionAndOffer)
{
    platform(1).SetSelected(true);
    north->SetPin("4711");
    // Requested by us while the source on air is sustained: the sustain column offers Release.
    setSwitch(11, kRequested, 17, -2, 0, 7, 17);
    // Both chains need the state, since the plan offers only what switches 11 and 12 have in
    // common.
    setSwitch(12, kRequested, 18, -2, 0, 7, 18);
    ButtonPlan offered = PlanActionButtons(ButtonPlanInput{north, seven, nullptr});
    ASSERT_TRUE(offered.offered.test(kSustainRelease));

    // A wrong PIN keeps the page open and sends nothing, so the operator can try again.
    PinDecision wrong = DecidePinEntry("4712", north, 7, offered);
    EXPECT_FALSE(wrong.leavePinPage);
    EXPECT_TRUE(wrong.command.empty());

    PinDecision right = DecidePinEntry("4711", north, 7, offered);
    EXPECT_TRUE(right.leavePinPage);
    EXPECT_EQ(right.command, "OFFER:11,12`007");

    // The request was withdrawn while the PIN was typed: the release is no longer offered.
    setSwitch(11, kOffered, 17, -2, 9, 0, 17);
    // Only switch 11 was changed, and that is enough to take the release out of the intersection.
    // The PIN is right, so the page is left, but without a command.
    ButtonPlan withdrawn = PlanActionButtons(ButtonPlanInput{north, seven, nullptr});
    right = DecidePinEntry("4711", north, 7, withdrawn);
    EXPECT_TRUE(right.leavePinPage);
    EXPECT_TRUE(right.command.empty());

    // The selection went empty: nothing to offer, and the page is left rather than kept forever.
    platform(1).SetSelected(false);
    // The earlier plan, which still offers the release, is passed on purpose: the empty command
    // must come from the empty selection.
    right = DecidePinEntry("4711", north, 7, offered);
    EXPECT_TRUE(right.leavePinPage);
    EXPECT_TRUE(right.command.empty());

    // Without a network there is no PIN to compare with, so even the digits that were right before
    // do not leave the page.
    EXPECT_FALSE(DecidePinEntry("4711", nullptr, 7, offered).leavePinPage);
}

}  // namespace
