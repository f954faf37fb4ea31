// The audio monitoring screen: the shared desk page, fixed on the first monitoring group.
#include "panel_host/test_helpers.h"
#include "panel_host/testing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace panel_host;
using panel_host::testing::DeskSite;
using panel_host::testing::InOrder;
using panel_host::testing::TestHost;
using panel_host::testing::WithPrefix;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

const char* const folder = "Bay_MixerWatch_Desk";
const int desk = 30;

// Entries 1501, 1601 and 1701 are the destinations, types and ember numbers of the first page,
// matched by position. Entry 1502 gives a second group something to show, so a screen that wrongly
// followed a group change would have data to load.
SiteBuilder deskSite() {
    DeskSite site(7, "StudioA", {{"Studer", "desk"}});
    site.instance("desk", desk)
        .name(desk, 8, 1501, "31,32")
        .name(desk, 8, 1601, "1,2")
        .name(desk, 8, 1701, "8,9")
        .name(desk, 8, 1502, "40")
        .name(desk, 8, 1011, "12");
    return site;
}

TEST(MixerWatchDesk, ShowsTheFirstMonitoringPageAtOnceAndLeavesTheSelectorsAlone) {
    TestHost host(deskSite().build());
    Component& screen = host.create(KELM_PLUGIN_PATH, folder);
    host.runUntilIdle();

    EXPECT_EQ(screen.panelFile("1"), "Bay_MixerWatch_Desk/layouts/Bay_MixerWatch_Desk.kelm_ui");
    EXPECT_TRUE(InOrder(screen.sent(), {"ES 1280 960", "ES 1", "RN 30 8 1501", "RN 30 8 1601", "RN 30 8 1701"}));
    // Each value is the second entry of its list: 32, 2 and 9. The lists end there, so Dest_3 is
    // hidden.
    EXPECT_THAT(screen.child("Dest_2").received(), ElementsAre("dest=32", "instance=desk", "type=2", "ember=9"));
    EXPECT_FALSE(screen.visible("1", "Dest_3"));
    EXPECT_THAT(screen.child("Sce_Groups").received(), ElementsAre("instance=desk", "instance.map=desk"));
    EXPECT_THAT(screen.child("Dest_Groups").received(), ElementsAre("instance=desk", "instance.map=desk"));
    EXPECT_THAT(screen.debug(), Contains("Bay_MixerXpt_Desk   instance=desk, dest=31, type=1, ember=8"));
}

TEST(MixerWatchDesk, DestinationGroupEventsChangeNothing) {
    TestHost host(deskSite().build());
    Component& screen = host.create(KELM_PLUGIN_PATH, folder);
    host.runUntilIdle();
    // Clears the start-up traffic, so the empty record below can only mean that the group event
    // caused nothing.
    screen.takeSent();

    // Index 2 would ask for the second group. The screen stays on its first page and sends
    // nothing, not even a read.
    screen.child("Dest_Groups").emit("index=2");
    host.runUntilIdle();
    EXPECT_THAT(screen.takeSent(), IsEmpty());

    // Strip presses work as on the router screen.
    ASSERT_TRUE(screen.event("1", "Dest_1", "dest=31"));
    host.runUntilIdle();
    // A strip press shows its destination number, marks the strip as selected and passes the
    // destination to TAKE, in this order.
    EXPECT_TRUE(InOrder(screen.takeSent(), {"TP 'text=31' '1' '111'", "TP 'selected=31' '1' 'Dest_1'",
                                             "TP 'dest=31' '1' 'TAKE'"}));
}

}  // namespace
