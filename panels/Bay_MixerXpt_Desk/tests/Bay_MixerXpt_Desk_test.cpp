// The audio router screen with its real take, gain trim and output strips, and stub pickers.
#include "panel_host/test_helpers.h"
#include "panel_host/testing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace panel_host;
using panel_host::testing::DeskSite;
using panel_host::testing::InOrder;
using panel_host::testing::TestHost;
using panel_host::testing::tp;
using panel_host::testing::WithPrefix;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

const char* const folder = "Bay_MixerXpt_Desk";
const int desk = 30;

// Group 1 fills three strips, group 2 two (with a gap).
SiteBuilder deskSite() {
    DeskSite site(7, "StudioA", {{"Studer", "desk"}});
    site.instance("desk", desk)
        .name(desk, 8, 1011, "12,14,16")
        .name(desk, 8, 1111, "1,2,1")
        .name(desk, 8, 1211, "5,6,7")
        .name(desk, 8, 1012, "20,0,22")
        .name(desk, 8, 1112, "2,2,2")
        .name(desk, 8, 1212, "1,2,3");
    return site;
}

TEST(MixerXptDesk, StartUpAimsTheChildrenAtTheDeskAndReleasesTheFirstGroups) {
    TestHost host(deskSite().build());
    Component& screen = host.create(KELM_PLUGIN_PATH, folder);
    host.runUntilIdle();

    EXPECT_EQ(screen.panelFile("1"), "Bay_MixerXpt_Desk/layouts/Bay_MixerXpt_Desk.kelm_ui");
    EXPECT_EQ(screen.width(), 1280);
    EXPECT_EQ(screen.height(), 960);
    EXPECT_TRUE(InOrder(screen.sent(), {tp("instance=desk", "TAKE"), tp("mode=infodriver", "TAKE"),
                                        tp("instance=desk", "Sce_Groups"), tp("instance.map=desk", "Sce_Groups"),
                                        tp("instance=desk", "Dest_Grid"), tp("instance.map=desk", "Dest_Grid"),
                                        tp("instance=desk", "GAIN"), tp("button.1=released", "Sce_Groups"),
                                        tp("button.1=released", "Dest_Groups")}));
    EXPECT_THAT(screen.child("Sce_Grid").received(), ElementsAre("instance=desk", "instance.map=desk"));
    EXPECT_THAT(screen.child("Dest_Groups").received(),
                ElementsAre("instance=desk", "instance.map=desk", "button.1=released"));
    // Nothing is read from the desk pages until a destination group is chosen.
    EXPECT_THAT(WithPrefix(screen.sent(), "RN "), IsEmpty());
}

TEST(MixerXptDesk, DestinationGroupFillsTheStripsAndHidesTheRest) {
    TestHost host(deskSite().build());
    Component& screen = host.create(KELM_PLUGIN_PATH, folder);
    screen.child("Dest_Groups").emit("index=2");
    host.runUntilIdle();

    EXPECT_TRUE(InOrder(screen.sent(), {"RN 30 8 1012", "RN 30 8 1112", "RN 30 8 1212"}));
    EXPECT_TRUE(screen.visible("1", "Dest_1"));
    EXPECT_FALSE(screen.visible("1", "Dest_2"));
    EXPECT_TRUE(screen.visible("1", "Dest_3"));
    for (int n = 4; n <= 11; ++n) {
        EXPECT_FALSE(screen.visible("1", "Dest_" + std::to_string(n))) << n;
    }
    EXPECT_THAT(screen.child("Dest_3").received(),
                ElementsAre("dest=22", "instance=desk", "type=2", "ember=3"));
    EXPECT_THAT(screen.child("Dest_2").received(), ElementsAre("dest=0"));
    EXPECT_THAT(screen.debug(), Contains("Bay_MixerXpt_Desk   instance=desk, dest=22, type=2, ember=3"));
}

TEST(MixerXptDesk, StripPressesMoveTheSelectionAndAimTakeAndGain) {
    TestHost host(deskSite().build());
    Component& screen = host.create(KELM_PLUGIN_PATH, folder);
    screen.child("Dest_Groups").emit("index=1");
    host.runUntilIdle();
    screen.takeSent();

    ASSERT_TRUE(screen.event("1", "Dest_2", "dest=14"));
    ASSERT_TRUE(screen.event("1", "Dest_2", "destTally=9"));
    ASSERT_TRUE(screen.event("1", "Dest_2", "gain=2,17"));
    host.runUntilIdle();
    std::vector<std::string> sent = screen.takeSent();
    EXPECT_THAT(WithPrefix(sent, "TP 'selected="), ElementsAre(tp("selected=14", "Dest_2")));
    EXPECT_TRUE(InOrder(sent, {tp("text=14", "111"), tp("dest=14", "TAKE"), tp("destTally=9", "TAKE"),
                               tp("type=2", "GAIN"), tp("ember=17", "GAIN")}));
    EXPECT_EQ(screen.property("1", "111", "text"), "14");
    EXPECT_THAT(screen.debug(), Contains("Bay_MixerXpt_Desk  type=2, ember=17"));

    // The next press tells the old strip first; a Dest_Grid pick keeps Dest_3 as the selected strip.
    ASSERT_TRUE(screen.event("1", "Dest_3", "dest=16"));
    ASSERT_TRUE(screen.event("1", "Dest_Grid", "dest=40"));
    host.runUntilIdle();
    EXPECT_THAT(WithPrefix(screen.takeSent(), "TP 'selected="),
                ElementsAre(tp("selected=16", "Dest_2"), tp("selected=16", "Dest_3"), tp("selected=40", "Dest_3"),
                            tp("selected=40", "Dest_Grid")));

    // A new destination page deselects the strip and blanks the gain trim.
    screen.child("Dest_Groups").emit("index=2");
    host.runUntilIdle();
    sent = screen.takeSent();
    EXPECT_THAT(sent, Contains(tp("selected=-1", "Dest_3")));
    EXPECT_TRUE(InOrder(sent, {tp("text=", "111"), tp("ember=0", "GAIN")}));
}

TEST(MixerXptDesk, ANewDestinationPageKeepsTheTakesOutputAndItsUndo) {
    TestHost host(deskSite().info(desk, 2014, "9").build());
    Component& screen = host.create(KELM_PLUGIN_PATH, folder);
    host.advance(200);  // the take's keys are up
    screen.child("Dest_Groups").emit("index=1");
    screen.child("Sce_Grid").emit("index=25");
    host.runUntilIdle();
    ASSERT_TRUE(screen.event("1", "Dest_2", "dest=14"));
    ASSERT_TRUE(screen.event("1", "Dest_2", "destTally=9"));
    host.advance(10);
    Component& take = screen.child("TAKE");
    // The take reads the output's source where the strips read it, in the desk's slot 2014.
    EXPECT_TRUE(host.registered(take, DeviceKind::Info, desk, 2014));
    take.forceEvent("1", "100", "button=pressed");
    ASSERT_TRUE(take.enabled("1", "200"));

    // A second later the operator turns the page and chooses nothing: the take still holds
    // output 14 (its label names it) and its undo stays for its 30 s.
    host.advance(1000);
    screen.takeSent();
    screen.child("Dest_Groups").emit("index=2");
    host.runUntilIdle();
    EXPECT_THAT(WithPrefix(screen.takeSent(), "TP 'dest="), Not(Contains(tp("dest=0", "TAKE"))));
    EXPECT_TRUE(take.enabled("1", "200"));
    take.forceEvent("1", "200", "button=pressed");
    EXPECT_THAT(take.notifications(), ElementsAre("takeSource=25", "takeDest=14", "undoSource=9", "undoDest=14"));

    // A strip of the new page aims the take at its own output.
    ASSERT_TRUE(screen.event("1", "Dest_3", "dest=22"));
    host.runUntilIdle();
    take.forceEvent("1", "100", "button=pressed");
    EXPECT_THAT(take.notifications(), Contains("takeDest=22"));
}

// The take is told the tally of its own output only: a strip that shows another output (still
// counting itself selected from an earlier page, say) or a picker that chose before is not heard.
TEST(MixerXptDesk, OnlyTheTallyOfTheTakesOwnOutputReachesIt) {
    TestHost host(deskSite().build());
    Component& screen = host.create(KELM_PLUGIN_PATH, folder);
    screen.child("Dest_Groups").emit("index=1");
    host.runUntilIdle();
    const auto tallies = [&] { return WithPrefix(screen.takeSent(), "TP 'destTally="); };

    ASSERT_TRUE(screen.event("1", "Dest_Grid", "dest=40"));
    ASSERT_TRUE(screen.event("1", "Dest_Grid", "destTally=4"));
    ASSERT_TRUE(screen.event("1", "Dest_1", "destTally=5"));
    EXPECT_THAT(tallies(), ElementsAre(tp("destTally=4", "TAKE")));

    ASSERT_TRUE(screen.event("1", "Dest_2", "dest=14"));
    ASSERT_TRUE(screen.event("1", "Dest_2", "destTally=9"));
    ASSERT_TRUE(screen.event("1", "Dest_Grid", "destTally=4"));
    ASSERT_TRUE(screen.event("1", "Dest_3", "destTally=6"));
    EXPECT_THAT(tallies(), ElementsAre(tp("destTally=9", "TAKE")));

    // Page 2 puts output 20 on Dest_1 while the take keeps 14.
    screen.child("Dest_Groups").emit("index=2");
    host.runUntilIdle();
    screen.takeSent();
    ASSERT_TRUE(screen.event("1", "Dest_1", "destTally=7"));
    ASSERT_TRUE(screen.event("1", "Dest_3", "destTally=8"));
    EXPECT_THAT(tallies(), IsEmpty());
    EXPECT_THAT(screen.debug(), Contains("Bay_MixerXpt_Desk  tally 7 of Dest_1 ignored: the take holds output 14"));
}

TEST(MixerXptDesk, SourceComesFromTheGridOrThePark) {
    TestHost host(deskSite().build());
    Component& screen = host.create(KELM_PLUGIN_PATH, folder);
    screen.child("Sce_Groups").emit("index=3");
    host.runUntilIdle();
    EXPECT_THAT(screen.child("Sce_Grid").received(), Contains("page=3"));
    EXPECT_EQ(screen.property("1", "101", "text"), "");

    screen.child("Sce_Grid").emit("index=25");
    host.runUntilIdle();
    EXPECT_THAT(screen.sent(), Contains(tp("source=25", "TAKE")));
    EXPECT_EQ(screen.property("1", "101", "text"), "25");
    EXPECT_EQ(screen.property("1", "Park", "statesheet"), "source_deselected");

    for (const char* action : {"pressed", "released"}) {
        SCOPED_TRACE(action);
        screen.child("Sce_Grid").emit("index=25");
        host.runUntilIdle();
        screen.takeSent();
        ASSERT_TRUE(screen.event("1", "Park", std::string("button=") + action));
        host.runUntilIdle();
        EXPECT_TRUE(InOrder(screen.takeSent(), {tp("text=0", "101"), tp("source=0", "TAKE"), tp("index=0", "Sce_Grid"),
                                                 tp("statesheet=source_selected", "Park")}));
    }
}

TEST(MixerXptDesk, ParentCommandsAndAMissingDesk) {
    struct AnswerCase {
        const char* command;
        const char* answer;
    };
    const AnswerCase cases[] = {
        {"_events", "notify=*"}, {"_commands", "myParam=[value]"}, {"return=all", ""}, {"colour=red", ""}};
    TestHost host(deskSite().build());
    Component& screen = host.create(KELM_PLUGIN_PATH, folder);
    for (const AnswerCase& c : cases) {
        EXPECT_EQ(screen.parent(c.command), c.answer) << c.command;
    }

    // A new instance reaches the strips of the next page, while the page reads stay on the desk.
    EXPECT_EQ(screen.parent("instance=desk2"), "");
    screen.child("Dest_Groups").emit("index=1");
    host.runUntilIdle();
    EXPECT_THAT(screen.child("Dest_1").received(), Contains("instance=desk2"));
    EXPECT_THAT(screen.sent(), Contains("RN 30 8 1011"));

    // Events of another panel are not the screen's.
    screen.takeSent();
    screen.forceEvent("2", "Park", "button=released");
    host.runUntilIdle();
    EXPECT_THAT(WithPrefix(screen.takeSent(), "TP "), IsEmpty());

    // Without the ops-area setting the children get an empty instance and the pages come from device 0.
    TestHost bare(SiteBuilder().build());
    Component& lost = bare.create(KELM_PLUGIN_PATH, folder);
    lost.child("Dest_Groups").emit("index=1");
    bare.runUntilIdle();
    EXPECT_THAT(lost.sent(), Contains(tp("instance=", "TAKE")));
    EXPECT_THAT(lost.sent(), Contains("RN 0 8 1011"));
    EXPECT_FALSE(lost.visible("1", "Dest_1"));
}

}  // namespace
