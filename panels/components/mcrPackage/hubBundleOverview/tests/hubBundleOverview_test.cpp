// The package summary grid: what it hands its tiles, and what it passes up from them.
#include "panel_host/testing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace panel_host;
using panel_host::testing::TestHost;
using panel_host::testing::WithPrefix;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Handed to host.create together with KELM_PLUGIN_PATH, both for the grid among stub tiles and for
// the one that drives real tiles.
const char* const folder = "components/mcrPackage/hubBundleOverview";

// The six messages one refresh sends a tile, in sending order. The tests compare whole lists, so a
// changed order fails as surely as a changed value; only the slot differs from tile to tile.
std::vector<std::string> tileSettings(const std::string& slot) {
    return {"rtrinstance=rtr", "pkginstance=pkgs", "titleinstance=titles", "direction=1", "layout=BundleTierCaption",
            "slot=" + slot};
}

// Sends the common parameters but no btngroup, so each test chooses when to supply the slots. The
// clock doesn't move in here, so a btngroup sent straight afterwards still falls within the same
// 200 ms wait.
Component& gridOfStubTiles(TestHost& host) {
    host.useStub("BundleTierCaption");
    Component& grid = host.create(KELM_PLUGIN_PATH, folder);
    grid.parent("rtrinstance=rtr");
    grid.parent("titleinstance=titles");
    grid.parent("pkginstance=pkgs");
    grid.parent("direction=1");
    grid.parent("layout=BundleTierCaption");
    return grid;
}

TEST(hubBundleOverviewGrid, HandsEveryTileItsSlotAndTheCommonSettingsOnce) {
    TestHost host(SiteBuilder().build());
    Component& grid = gridOfStubTiles(host);
    grid.parent("btngroup=5,6,x,7");
    // One millisecond short of the delay: the tiles must still have heard nothing, although every
    // parameter is already in.
    host.advance(199);
    EXPECT_THAT(grid.child("1").received(), IsEmpty());
    host.advance(1);

    // Item i - 1 goes to tile i, so "5,6,x,7" gives tile 4 slot 7. Tiles 5 to 60 lie past the end
    // of the list and get slot 0, the same as the unreadable "x".
    EXPECT_EQ(grid.child("1").received(), tileSettings("5"));
    EXPECT_EQ(grid.child("2").received(), tileSettings("6"));
    EXPECT_EQ(grid.child("3").received(), tileSettings("0"));  // not a number
    EXPECT_EQ(grid.child("4").received(), tileSettings("7"));
    EXPECT_EQ(grid.child("5").received(), tileSettings("0"));
    EXPECT_EQ(grid.child("60").received(), tileSettings("0"));
    // 60 tiles times 6 settings is 360. A refresh for each parameter received would send a
    // multiple of that, so the count proves that the burst was gathered into one.
    EXPECT_EQ(WithPrefix(grid.sent(), "TP ").size(), 360u);
    EXPECT_FALSE(grid.timerRunning(1));
}

TEST(hubBundleOverviewGrid, RefreshesOnChangedInstancesAndOnEveryButtonGroup) {
    TestHost host(SiteBuilder().build());
    Component& grid = gridOfStubTiles(host);
    grid.parent("btngroup=5");
    host.advance(200);
    grid.takeSent();

    for (const char* same : {"rtrinstance=rtr", "titleinstance=titles", "pkginstance=pkgs", "direction=1"}) {
        grid.parent(same);
    }
    // The clock has stood still since the repeats, so this sees only immediate sends; a refresh
    // they had merely scheduled would show up in the check after the next 200 ms.
    EXPECT_THAT(grid.takeSent(), IsEmpty());

    // A layout alone waits for the next refresh.
    grid.parent("layout=BundleTierCaptionReadonly");
    host.advance(200);
    EXPECT_THAT(grid.takeSent(), IsEmpty());

    // The same list as before, yet it must refresh: unlike the instances and the direction,
    // btngroup isn't compared with its old value.
    grid.parent("btngroup=5");
    host.advance(200);
    // takeSent empties the grid's log but not what a tile has received, so two refreshes make 12
    // entries. The second starts at index 6, which puts its layout at 6 + 4 = 10.
    EXPECT_EQ(grid.child("1").received().size(), 12u);
    EXPECT_EQ(grid.child("1").received()[10], "layout=BundleTierCaptionReadonly");

    grid.takeSent();
    grid.parent("rtrinstance=rtr2");
    grid.parent("direction=0");
    host.advance(200);
    // Two changed parameters still cost one refresh, 360 messages and not 720. It starts at index
    // 12 in the tile's list, so the direction is at 12 + 3 = 15.
    EXPECT_EQ(WithPrefix(grid.takeSent(), "TP ").size(), 360u);
    EXPECT_EQ(grid.child("1").received()[12], "rtrinstance=rtr2");
    EXPECT_EQ(grid.child("1").received()[15], "direction=0");
}

TEST(hubBundleOverviewGrid, PassesTileEventsUpUnchanged) {
    TestHost host(SiteBuilder().build());
    Component& grid = gridOfStubTiles(host);
    grid.child("12").emit("bookedtime=12,1");
    grid.child("3").emit("launchpkgdetail=pkgs,3,0,titles");
    grid.child("3").emit("notify.a.b=on");
    host.runUntilIdle();
    // The order is that of emission, tile 12 before tile 3, and a command containing dots arrives
    // whole.
    EXPECT_THAT(grid.notifications(),
                ElementsAre("bookedtime=12,1", "launchpkgdetail=pkgs,3,0,titles", "notify.a.b=on"));

    grid.forceEvent("2", "1", "bookedtime=1,1");  // another panel's event
    EXPECT_EQ(grid.notifications().size(), 3u);
}

TEST(hubBundleOverviewGrid, AnswersItsQueries) {
    TestHost host(SiteBuilder().build());
    Component& grid = host.create(KELM_PLUGIN_PATH, folder);
    // Before any parameter arrives the texts are empty and the direction is 0.
    EXPECT_EQ(grid.parent("return=all"),
              "btngroup=\nrtrinstance=\ntitleinstance=\npkginstance=\ndirection=0\nlayout=");
    grid.parent("btngroup=1,2");
    grid.parent("layout=L");
    // No time has passed since the two commands: values are stored on arrival, and only handing
    // them to the tiles waits for the timer.
    EXPECT_EQ(grid.parent("return=all"),
              "btngroup=1,2\nrtrinstance=\ntitleinstance=\npkginstance=\ndirection=0\nlayout=L");
    // Only return=all lists the settings; asking for btngroup by name gives an empty answer.
    EXPECT_EQ(grid.parent("return=btngroup"), "");
    EXPECT_EQ(grid.parent("_events"), "notify=*");
    EXPECT_EQ(grid.parent("_commands"), "myParam=[value]");
    EXPECT_EQ(grid.parent("btngroup=3"), "");
}

TEST(hubBundleOverviewGrid, DrivesRealTiles) {
    TestHost host(SiteBuilder()
                      .router(5, 100, 100, "PKG ", "DPKG ")
                      .instance("rtr", 5)
                      .instance("titles", 60)
                      .instance("pkgs", 61)
                      .info(60, 12, "Morning news|CCT 12")
                      .info(60, 81, "Outside feed|CCT 81|||B9|09:00|10:00|31-Dec-2023")
                      .build());
    // Only the controls inside the tiles are stubbed here; BundleTierCaption itself stays real.
    host.useStub("pathstrip");
    host.useStub("BundleEncoderFeed");
    Component& grid = host.create(KELM_PLUGIN_PATH, folder);
    grid.parent("rtrinstance=rtr");
    grid.parent("titleinstance=titles");
    grid.parent("pkginstance=pkgs");
    grid.parent("layout=BundleTierCaption");
    grid.parent("btngroup=12,81");
    host.advance(400);  // the grid's refresh, then each tile's set-up

    Component& first = grid.child("1");
    EXPECT_FALSE(first.isStub());
    EXPECT_EQ(first.property("1", "PKG_BTN", "text"), "PKG 12");
    EXPECT_EQ(first.property("1", "LBL_TITLE", "text"), "Morning news");
    EXPECT_EQ(grid.child("2").property("1", "LBL_CIRCUIT", "text"), "CCT 81");
    // Tile 3 has no item in "12,81", so it gets slot 0 and its button must be disabled.
    EXPECT_FALSE(grid.child("3").enabled("1", "PKG_BTN"));

    ASSERT_TRUE(first.click("1", "PKG_BTN"));
    host.advance(1000);  // tile 2's booking ended long ago
    // ElementsAre checks order and completeness, so an extra event from any of the other tiles
    // would fail here too.
    EXPECT_THAT(grid.notifications(), ElementsAre("bookedtime=12,0", "launchpkgdetail=pkgs,12,0,titles",
                                                  "bookedtime=81,1"));
}

}  // namespace
