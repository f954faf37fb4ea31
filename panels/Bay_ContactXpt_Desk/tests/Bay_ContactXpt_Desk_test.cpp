// The GPI router screen with stub pickers and GPI views, the real take component and trace bar.
// The router's database 4 (sources) and 5 (destinations) hold "<unused>,<GPI device>,<contact>".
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

const char* const folder = "Bay_ContactXpt_Desk";
const int gpiRouter = 14;

// Databases 2 and 3 hold the names shown for sources and destinations. Source 6 has no contact
// field, and source 7 and destination 4 have no entry at all, so the tests can reach incomplete
// and missing data. The builder is returned unbuilt so that a test can add crosspoints first.
SiteBuilder studio() {
    DeskSite site(5, "ST3", {{"GPIRouter", "gpirtr"}});
    site.instance("gpirtr", gpiRouter);
    site.router(gpiRouter, 8, 8);
    site.name(gpiRouter, 2, 0, "PARK").name(gpiRouter, 2, 5, "Fader 5 start").name(gpiRouter, 3, 3, "VTR 3 play");
    site.name(gpiRouter, 4, 0, "p,0,0").name(gpiRouter, 4, 5, "s5,31,12").name(gpiRouter, 4, 6, "s6,32");
    site.name(gpiRouter, 5, 3, "d3,40,7");
    return site;
}

// Keeps the last match, as a control may receive the same parameter many times. The "=" in the
// prefix keeps "device" from matching "device.map=14". An empty result means either that the last
// value was empty or that the parameter did not arrive.
std::string lastReceived(const Component& child, const std::string& param) {
    std::string last;
    for (const std::string& text : child.received()) {
        if (text.rfind(param + "=", 0) == 0) last = text.substr(param.size() + 1);
    }
    return last;
}

TEST(BayContactXptDesk, StartUpConfiguresTheChildrenInOrder) {
    TestHost host(studio().build());
    Component& desk = host.create(KELM_PLUGIN_PATH, folder);

    EXPECT_EQ(desk.width(), 1280);
    EXPECT_EQ(desk.height(), 1024);
    EXPECT_THAT(desk.debug(), Contains("Bay_ContactXpt_Desk >>>>>> Rtr Instance=gpirtr, RtrDev=14"));
    // Order counts: Sce_Groups, Sce_Grid and Dest_Groups get their instance before their map
    // settings, and the first button of both groups is released after all the settings listed.
    EXPECT_TRUE(InOrder(desk.sent(),
                        {tp("instance=gpirtr", "TAKE"), tp("instance=gpirtr", "Dest_Grid"), tp("instance=gpirtr", "Dest_Trace"),
                         tp("instance=gpirtr", "Sce_Groups"), tp("mapoffset=2400", "Sce_Groups"), tp("mapdb=8", "Sce_Groups"),
                         tp("device.map=14", "Sce_Groups"), tp("namesdb=8", "Sce_Groups"),
                         tp("namesoffset=2000", "Sce_Groups"), tp("page=1", "Sce_Groups"),
                         tp("instance=gpirtr", "Sce_Grid"), tp("mapdb=8", "Sce_Grid"), tp("device.map=14", "Sce_Grid"),
                         tp("namesdb=0", "Sce_Grid"), tp("pageoffset=0", "Sce_Grid"), tp("page=1", "Sce_Grid"),
                         tp("instance=gpirtr", "Dest_Groups"), tp("mapdb=8", "Dest_Groups"),
                         tp("device.map=14", "Dest_Groups"), tp("namesdb=8", "Dest_Groups"),
                         tp("namesoffset=3000", "Dest_Groups"), tp("mapoffset=3400", "Dest_Groups"),
                         tp("button.1=released", "Sce_Groups"), tp("button.1=released", "Dest_Groups")}));
    // Opening the screen chooses nothing, so none of these commands may be sent yet.
    EXPECT_THAT(WithPrefix(desk.sent(), "CH "), IsEmpty());
    EXPECT_THAT(WithPrefix(desk.sent(), "RR "), IsEmpty());
    EXPECT_THAT(WithPrefix(desk.sent(), "IR "), IsEmpty());
}

TEST(BayContactXptDesk, ChoosingASourceShowsItsGpiContact) {
    TestHost host(studio().build());
    Component& desk = host.create(KELM_PLUGIN_PATH, folder);
    desk.takeSent();

    desk.child("Sce_Grid").emit("index=5");
    // The screen reads "s5,31,12" and fills 104, 105 and the GPI view 106 after the pickers have
    // handled the choice. InOrder tolerates other messages in between, such as the name reads not
    // listed here.
    EXPECT_TRUE(InOrder(desk.takeSent(), {tp("text=5", "101"), tp("text=Fader 5 start", "103"), tp("source=5", "TAKE"),
                                          tp("index=5", "Sce_Grid"), tp("text=31", "104"), tp("text=12", "105"),
                                          tp("device=31", "106"), tp("slot=12", "106"),
                                          tp("statesheet=GPI_source_deselected", "PARK")}));
    EXPECT_EQ(desk.property("1", "104", "text"), "31");

    // An entry with fewer fields leaves the missing ones empty.
    desk.child("Sce_Grid").emit("index=6");
    EXPECT_EQ(desk.property("1", "104", "text"), "32");
    EXPECT_EQ(desk.property("1", "105", "text"), "");
    EXPECT_EQ(lastReceived(desk.child("106"), "slot"), "");
    // No entry at all: nothing stale remains from the previous source.
    desk.child("Sce_Grid").emit("index=7");
    EXPECT_EQ(desk.property("1", "103", "text"), "");
    EXPECT_EQ(desk.property("1", "104", "text"), "");
    EXPECT_EQ(lastReceived(desk.child("106"), "device"), "");
}

TEST(BayContactXptDesk, ReleasingParkChoosesSourceZero) {
    TestHost host(studio().build());
    Component& desk = host.create(KELM_PLUGIN_PATH, folder);
    desk.child("Sce_Grid").emit("index=5");
    desk.takeSent();

    // The press alone does nothing: PARK acts on the value "released".
    ASSERT_TRUE(desk.press("1", "PARK"));
    EXPECT_THAT(desk.takeSent(), IsEmpty());
    ASSERT_TRUE(desk.release("1", "PARK"));
    // Source 0 takes the same path as a grid choice: its entry "p,0,0" gives device 0 in 104 and
    // 106. The grid is told index 0 because the choice did not come from it.
    EXPECT_TRUE(InOrder(desk.takeSent(), {tp("statesheet=GPI_source_selected", "PARK"), tp("index=0", "Sce_Grid"),
                                          tp("text=0", "101"), tp("text=PARK", "103"), tp("source=0", "TAKE"),
                                          tp("text=0", "104"), tp("device=0", "106")}));
    EXPECT_EQ(desk.property("1", "PARK", "statesheet"), "GPI_source_selected");
    EXPECT_EQ(lastReceived(desk.child("Sce_Grid"), "index"), "0");

    // A new source group turns PARK back and clears the source texts, but keeps the source.
    desk.child("Sce_Groups").emit("index=2");
    EXPECT_EQ(desk.property("1", "PARK", "statesheet"), "GPI_source_deselected");
    EXPECT_EQ(lastReceived(desk.child("Sce_Grid"), "page"), "2");
    EXPECT_EQ(desk.property("1", "101", "text"), "");
    EXPECT_EQ(desk.property("1", "103", "text"), "");
    // The group change empties the picker texts 101 and 103 but not the GPI fields, so 104 still
    // has the 0 from PARK.
    EXPECT_EQ(desk.property("1", "104", "text"), "0");
}

TEST(BayContactXptDesk, DestinationTallyAndGroup) {
    TestHost host(studio().build());
    Component& desk = host.create(KELM_PLUGIN_PATH, folder);
    desk.child("Sce_Grid").emit("index=5");
    desk.takeSent();

    desk.child("Dest_Grid").emit("dest=3");
    EXPECT_TRUE(InOrder(desk.takeSent(), {tp("text=3", "111"), tp("text=VTR 3 play", "113"), tp("dest=3", "TAKE"),
                                          tp("dest=3", "Dest_Trace"), tp("text=40", "114"), tp("text=7", "115")}));

    // The routed source's contact goes to 116 and TAKE only; the chosen pair stays shown.
    desk.child("Dest_Grid").emit("tally=6");
    const std::vector<std::string> tally = desk.takeSent();
    // An exact list: the tally reads source 6 from database 4 of device 14 and touches nothing
    // else. Its entry "s6,32" has no contact, so the slot is sent empty.
    EXPECT_THAT(tally, ElementsAre(tp("destTally=6", "TAKE"), "RN 14 4 6", tp("device=32", "116"), tp("slot=", "116")));
    EXPECT_EQ(desk.property("1", "104", "text"), "31");
    EXPECT_EQ(desk.property("1", "105", "text"), "12");
    EXPECT_EQ(desk.property("1", "114", "text"), "40");
    EXPECT_EQ(desk.property("1", "115", "text"), "7");

    desk.child("Dest_Groups").emit("index=4");
    EXPECT_EQ(lastReceived(desk.child("Dest_Grid"), "page"), "4");
    // A new destination group resets the view to 0, unlike a missing field, which is sent as an
    // empty text.
    EXPECT_EQ(lastReceived(desk.child("116"), "device"), "0");
    EXPECT_EQ(lastReceived(desk.child("116"), "slot"), "0");
    EXPECT_EQ(desk.property("1", "111", "text"), "");
    EXPECT_EQ(desk.property("1", "113", "text"), "");
}

TEST(BayContactXptDesk, ANewDestinationDropsTheRoutedSourceOfTheOldOne) {
    TestHost host(studio().build());
    Component& desk = host.create(KELM_PLUGIN_PATH, folder);
    desk.child("Dest_Grid").emit("dest=3");
    desk.child("Dest_Grid").emit("tally=5");
    EXPECT_EQ(lastReceived(desk.child("116"), "device"), "31");

    // Until the grid tells what is routed to 4, 116 shows no contact rather than 3's.
    desk.child("Dest_Grid").emit("dest=4");
    // The clock is not advanced, so the poll sent for destination 4 has not been answered and the
    // view still shows the cleared state.
    EXPECT_EQ(lastReceived(desk.child("116"), "device"), "0");
    EXPECT_EQ(lastReceived(desk.child("116"), "slot"), "0");
    desk.child("Dest_Grid").emit("tally=6");
    EXPECT_EQ(lastReceived(desk.child("116"), "device"), "32");
}

// The grid tells a tally before its destination, or none, or sends the destination again: the
// routed source shown is always the chosen destination's.
TEST(BayContactXptDesk, TheRoutedSourceShownIsTheChosenDestinationsInWhateverOrder) {
    // Destination 3 is fed by source 5 (device 31) and destination 4 by source 6 (device 32), so
    // the device shown tells which destination was read.
    TestHost host(studio().crosspoint(gpiRouter, 3, 5).crosspoint(gpiRouter, 4, 6).build());
    Component& desk = host.create(KELM_PLUGIN_PATH, folder);
    desk.child("Dest_Grid").emit("tally=5");
    // The early tally was shown at first and is now wiped by the new destination. The 31 expected
    // below comes from the poll's answer, which needs host.advance to arrive.
    desk.child("Dest_Grid").emit("dest=3");
    host.advance(10);
    EXPECT_EQ(lastReceived(desk.child("116"), "device"), "31");
    EXPECT_EQ(lastReceived(desk.child("116"), "slot"), "12");

    // The same destination again is not a new one, so the view is neither cleared nor read again.
    desk.child("Dest_Grid").emit("dest=3");
    host.advance(10);
    EXPECT_EQ(lastReceived(desk.child("116"), "device"), "31");

    desk.child("Dest_Grid").emit("dest=4");
    host.advance(10);
    EXPECT_EQ(lastReceived(desk.child("116"), "device"), "32");
    // Destination 4 now gets source 5, giving 31. The change on destination 3 follows it, so if
    // the old destination's answer were accepted the view would end on 32.
    host.setCrosspoint(gpiRouter, 4, 5);
    host.setCrosspoint(gpiRouter, 3, 6);
    host.advance(10);
    EXPECT_EQ(lastReceived(desk.child("116"), "device"), "31");
}

TEST(BayContactXptDesk, WithoutRouterAndForeignInput) {
    TestHost host(DeskSite(5, "ST3").build());
    Component& desk = host.create(KELM_PLUGIN_PATH, folder);
    EXPECT_THAT(desk.debug(), Contains("Bay_ContactXpt_Desk >>>>>> Rtr Instance=, RtrDev=0"));
    EXPECT_THAT(desk.sent(), Contains(tp("instance=", "TAKE")));

    for (const char* query : {"return=all", "_events", "_commands", "instance=x"}) {
        EXPECT_EQ(desk.parent(query), "") << query;
    }
    desk.takeSent();
    // Three inputs that match no branch: a foreign panel, a control without a handler, and a grid
    // event other than index.
    desk.forceEvent("2", "PARK", "button=released");
    desk.forceEvent("1", "101", "button=released");
    desk.forceEvent("1", "Sce_Grid", "name=x");
    EXPECT_THAT(desk.takeSent(), IsEmpty());
    // The screen has no router here, so its device is 0 and the revertive is ignored. "ET 3" is
    // then the whole output, sent when timerCallback stops the timer that fired.
    host.injectRevertive(DeviceKind::Router, gpiRouter, 1, 2, "");
    desk.timer(3);
    EXPECT_THAT(desk.takeSent(), ElementsAre("ET 3"));
}

}  // namespace
