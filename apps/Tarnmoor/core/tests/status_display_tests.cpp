// Cells, live chain, audio state, sustain column and the studio-output set.
#include "model_fixture.h"

#include <climits>

namespace {

using namespace tarnmoor;
using tarnmoor_test::ModelTest;

TEST(StatusDisplay, StatusTableIsGuardedAtBothEnds)
{
    // Statuses 0 to 5 have a text and a colour, 6 to 9 a colour only, and anything outside falls
    // back to grey with no text. INT_MIN and INT_MAX show that the number is checked before it is
    // used as an index.
    const struct {
        int status;
        const char* text;
        Rgb background;
    } cases[] = {
        {0, "Normal", {80, 80, 80}},          {1, "Offered", {40, 40, 100}},
        {2, "Requested", {40, 100, 40}},      {3, "Awaiting Release", {40, 100, 100}},
        {4, "Released", {40, 140, 100}},      {5, "Snatchback", {200, 140, 140}},
        {6, "", {200, 140, 140}},             {7, "", {80, 255, 255}},
        {9, "", {80, 255, 255}},              {10, "", {128, 128, 128}},
        {-1, "", {128, 128, 128}},            {INT_MIN, "", {128, 128, 128}},
        {INT_MAX, "", {128, 128, 128}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StatusCell(c.status), (CellLook{c.text, c.background})) << c.status;
    }
    // Only these two are checked here: Snatchback (5) makes the next cell flash, Normal (0) does
    // not.
    EXPECT_TRUE(NextCellFlashes(5));
    EXPECT_FALSE(NextCellFlashes(0));
}

TEST(StatusDisplay, ComparisonCellAndAudioMessage)
{
    EXPECT_EQ(ComparisonCell("CHECKING").background, Rgb(255, 255, 0));
    EXPECT_EQ(ComparisonCell("ALARM").background, Rgb(255, 0, 0));
    EXPECT_EQ(ComparisonCell("OKAY").background, Rgb(0, 255, 0));
    // The comparison words are case-sensitive, so "okay" counts as unknown and gets black. The
    // known flag matters beyond the cell: FrameView::ShowRow hides the audio message when it is
    // false.
    const ComparisonLook unknown = ComparisonCell("okay");
    EXPECT_EQ(unknown.background, Rgb(0, 0, 0));
    EXPECT_FALSE(unknown.known);

    EXPECT_EQ(AudioMessageFor(kAudioNone).background, Rgb(255, 190, 0));
    EXPECT_EQ(AudioMessageFor(kAudioNone).text, "Awaiting audio comparison");
    EXPECT_FALSE(AudioMessageFor(kAudioOkay).shown);
    EXPECT_EQ(AudioMessageFor(kAudioChecking).background, Rgb(255, 255, 0));
    EXPECT_EQ(AudioMessageFor(kAudioAlarm).text, "Audio different. Phone MCR1 x31708");
    EXPECT_EQ(AudioMessageFor(kAudioAlarm).background, Rgb(255, 0, 0));
}

// Positions count from 1 and rows from 0. A position without a row gives -1, which drawing code
// has to skip.
TEST(StatusDisplay, RowsExistForPositionsOneToEight)
{
    EXPECT_EQ(RowOfPosition(1), 0);
    EXPECT_EQ(RowOfPosition(8), 7);
    EXPECT_EQ(RowOfPosition(0), -1);
    EXPECT_EQ(RowOfPosition(9), -1);
    EXPECT_EQ(RowOfPosition(-3), -1);
}

// GoogleTest wants one fixture class per suite name, so tests needing the model cannot share the
// name StatusDisplay with the plain TESTs above.
class StatusDisplayModel : public ModelTest {};

TEST_F(StatusDisplayModel, SourceAndNextCells)
{
    // Source -2 means an empty cell, while -1 and a number the model does not know (99) both read
    // ERROR on red. NextCell follows the same rules but puts known sources on blue.
    EXPECT_EQ(SourceCell(config, -2), (CellLook{"", colour::kBlack}));
    EXPECT_EQ(SourceCell(config, -1), (CellLook{"ERROR", colour::kRed}));
    EXPECT_EQ(SourceCell(config, 99), (CellLook{"ERROR", colour::kRed}));
    EXPECT_EQ(SourceCell(config, 17), (CellLook{"Studio 7 Main", colour::kBlack}));
    EXPECT_EQ(NextCell(config, -2), (CellLook{"", colour::kBlack}));
    EXPECT_EQ(NextCell(config, 17), (CellLook{"Studio 7 Main", Rgb(20, 40, 120)}));
    EXPECT_EQ(NextCell(config, -1), (CellLook{"ERROR", colour::kRed}));
}

TEST_F(StatusDisplayModel, LiveChainFollowsTheControllingPath)
{
    qvRadioNetwork* tx = txChain.FindRadioNetwork(1);
    // Without a TX-chain network Main counts as live, so switch 11 qualifies and its Reserve
    // partner 12 does not.
    EXPECT_TRUE(IsLiveChainSwitch(sw(11), nullptr));
    EXPECT_TRUE(IsLiveChainSwitch(sw(11), tx));
    EXPECT_FALSE(IsLiveChainSwitch(sw(12), tx));

    tx->FindPlatform(1)->SetMainOnline(false, false);   // the remote path does not control the shelf
    EXPECT_TRUE(IsLiveChainSwitch(sw(11), tx));
    // The remote path was set to Reserve above without effect. Handing the shelf to it makes that
    // earlier value count at once, and platform 1 moves to switch 12 while platform 3 stays on
    // Main.
    tx->FindPlatform(1)->SetTxShelfLocal(false);
    EXPECT_TRUE(IsLiveChainSwitch(sw(12), tx));
    EXPECT_EQ(LiveSwitchOf(platform(1), tx), &sw(12));
    EXPECT_EQ(LiveSwitchOf(platform(3), tx), &sw(31));
    EXPECT_EQ(LiveChainName(tx, 5), "Main") << "no TX-chain entry: Main";
}

// The worst state on the live chains wins: ALARM over CHECKING over OKAY. Switch 12 may alarm
// without changing the result, since it is Reserve. Unknown or empty words count as no comparison
// at all.
TEST_F(StatusDisplayModel, AudioStateAggregatesLiveChainsOnly)
{
    qvRadioNetwork* tx = txChain.FindRadioNetwork(1);
    EXPECT_EQ(AggregateAudio(nullptr, tx), kAudioNone);
    EXPECT_EQ(AggregateAudio(north, tx), kAudioNone);
    sw(11).SetComparisonStatus("OKAY");
    sw(31).SetComparisonStatus("OKAY");
    sw(12).SetComparisonStatus("ALARM");   // Reserve is not live
    EXPECT_EQ(AggregateAudio(north, tx), kAudioOkay);
    sw(31).SetComparisonStatus("CHECKING");
    EXPECT_EQ(AggregateAudio(north, tx), kAudioChecking);
    sw(11).SetComparisonStatus("ALARM");
    EXPECT_EQ(AggregateAudio(north, tx), kAudioAlarm);
    sw(11).SetComparisonStatus("something");
    sw(31).SetComparisonStatus("");
    EXPECT_EQ(AggregateAudio(north, tx), kAudioNone);
}

TEST_F(StatusDisplayModel, SustainColumnAndStudioOutput)
{
    EXPECT_FALSE(SustainPanelShown(north));
    // A sustaining source on one single switch of the network brings the panel up, and -1 takes it
    // away again.
    sw(32).SetSustainingSource(40);
    EXPECT_TRUE(SustainPanelShown(north));
    sw(32).SetSustainingSource(-1);
    EXPECT_FALSE(SustainPanelShown(north));

    StudioOutputSet output;
    sw(12).SetSource(18);
    // Update() looks at one switch and adds or removes it. Source 18 is ours, so 12 joins; later
    // 27 is not, so 12 leaves while 31 stays.
    output.Update(sw(12), north, seven);
    EXPECT_EQ(output.Switches(), std::set<int>{12});
    EXPECT_EQ(output.NameColour(), colour::kOnAir);
    sw(31).SetSource(18);   // any of our sources on any chain counts
    output.Update(sw(31), north, seven);
    EXPECT_EQ(output.Switches(), (std::set<int>{12, 31}));
    sw(12).SetSource(27);
    output.Update(sw(12), north, seven);
    EXPECT_EQ(output.Switches(), std::set<int>{31});
    sw(41).SetSource(17);
    output.Update(sw(41), north, seven);   // not on the shown network
    output.Update(sw(31), north, nullptr);  // workstation unknown: ignored
    EXPECT_EQ(output.Switches(), std::set<int>{31});
    sw(31).SetSource(-2);
    // Rebuild() works from the sources in the model: 12 has 27 and 31 has -2, so nothing of ours
    // is left on the network.
    output.Rebuild(north, seven);
    EXPECT_TRUE(output.Empty());
    EXPECT_EQ(output.NameColour(), colour::kNotOnAir);
}

}  // namespace
