// The studio multiviewer page driven as its group selector, its tiles and an operator drive it:
// pages laid onto the tiles, a tile pressed, temporary labels typed, assigned and cleared.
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
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

const char* const folder = "Bay_Mosaic_Desk";
// These device numbers reappear in the expected commands: a label page read starts with RN 80 and
// a label write with IW 80.
const int labels = 80;
const int hdRouter = 81;
const int combiner = 82;

// A studio whose page 0 holds the inputs 5, 6, (none) and 7 and page 1 input 9.
SiteBuilder mosaicSite(const std::vector<std::string>& missing = {}) {
    DeskSite site(2, "STUDIO1");
    const std::vector<std::pair<std::string, std::string>> settings = {
        {"HDRouter", "hdrtr"}, {"umdinstance", "umd"}, {"labelsinstance", "mvlabels"}, {"OSRouter", "osrtr"}};
    for (const auto& [key, value] : settings) {
        // Only the area setting is left out for a missing key. The instance itself is still
        // defined below, so a test sees the effect of the setting alone.
        if (std::find(missing.begin(), missing.end(), key) == missing.end()) {
            site.areaSetting(key, value);
        }
    }
    site.instance("mvlabels", labels).instance("hdrtr", hdRouter).instance("osrtr", combiner).instance("umd", 83);
    // The entry is 1000 plus the group index, so group 0 reads 1000 and group 1 reads 1001.
    // Position in the list decides the tile, and the 0 in third place leaves tile 3 empty.
    site.name(labels, 8, 1000, "5,6,0,7").name(labels, 8, 1001, "9");
    site.names(labels, 2, 5, {"CAM 5", "CAM 6", "CAM 7"});
    // Entries start at input 5. Input 6 has R3, and the combiner's crosspoint 3 carries source 2,
    // so its real tile reports SRC 2. Input 7 has 0 and reports its own name, CAM 7.
    site.names(labels, 3, 5, {"12", "R3", "0"});
    site.router(hdRouter, 16, 16).router(combiner, 8, 8);
    site.crosspoint(hdRouter, 12, 4).crosspoint(combiner, 3, 2);
    // Slot 6 holds the temporary label of input 6, which a real tile showing that input reports.
    site.info(labels, 6, "OLD LABEL");
    return site;
}

// Builds the host and the screen and runs them until idle, so a test begins with start-up
// finished. With stub tiles a test feeds the tile notifications by hand; realTiles lets the tiles
// produce them.
struct Mosaic {
    explicit Mosaic(SiteBuilder site, bool realTiles = false) : host(site.build()) {
        if (!realTiles) {
            // Chosen before the screen is created, because the screen's constructor already shows
            // the panel that holds the tiles.
            host.useStub("Mosaic_Feed");
        }
        screen = &host.create(KELM_PLUGIN_PATH, folder);
        host.runUntilIdle();
    }
    // Emits the text as the child's own notification, then moves the clock on by 200 ms so that
    // the screen's reactions are in place before the test looks.
    void fromChild(const std::string& control, const std::string& text) {
        screen->child(control).emit(text);
        host.advance(200);
    }
    std::string text(const std::string& control) const { return screen->property("1", control, "text"); }
    // Taking the sent commands empties the record, so a call returns the writes since the last
    // take and discards the other commands with them.
    std::vector<std::string> writes() { return WithPrefix(screen->takeSent(), "IW "); }

    TestHost host;
    Component* screen = nullptr;
};

TEST(BayMosaicDeskStart, AsksTheSelectorForItsFirstPageAndLaysItOut) {
    Mosaic mosaic(mosaicSite());
    Component& screen = *mosaic.screen;
    EXPECT_EQ(screen.panelFile("1"), "Bay_Mosaic_Desk/layouts/Bay_Mosaic_Desk.kelm_ui");
    EXPECT_EQ(screen.width(), 1280);
    EXPECT_EQ(screen.height(), 960);
    EXPECT_THAT(screen.sent(), Contains("SD 'mvlabels'"));
    EXPECT_THAT(screen.sent(), Not(Contains("PD '1'")));
    EXPECT_THAT(screen.child("SCE_GROUPS").received(),
                ElementsAre("instance=mvlabels", "instance.map=mvlabels", "button.1=released"));
    EXPECT_EQ(screen.parent("return=all"), "myParam=");
    EXPECT_EQ(screen.parent("_events"), "notify=*");
    EXPECT_EQ(screen.parent("_commands"), "");
    EXPECT_EQ(screen.parent("return=slot"), "");

    mosaic.fromChild("SCE_GROUPS", "index=0");
    EXPECT_THAT(screen.sent(), Contains("RN 80 8 1000"));
    EXPECT_THAT(screen.child("MODE").received(), ElementsAre("instance=mvlabels", "slot=-1"));
    // The list 5,6,0,7 is laid out by position: the 0 still uses up tile 3, so input 7 lands on
    // tile 4.
    const std::vector<std::pair<int, int>> tiles = {{1, 5}, {2, 6}, {4, 7}};
    for (const auto& [tile, input] : tiles) {
        const std::string id = "MV_" + std::to_string(tile);
        EXPECT_TRUE(screen.visible("1", id)) << id;
        EXPECT_THAT(screen.child(id).received(),
                    ElementsAre("slot=" + std::to_string(input), "umdinstance=umd", "labelsinstance=mvlabels",
                                "stdrtrinstance=hdrtr", "combinerinstance=osrtr"))
            << id;
    }
    // Tile 3 has the 0 entry, while 5 and 13 lie past the end of the four-item list and count as 0
    // too. Tile 13 is the last one, so it also checks the loop's upper end.
    for (int tile : {3, 5, 13}) {
        const std::string id = "MV_" + std::to_string(tile);
        EXPECT_FALSE(screen.visible("1", id)) << id;
        EXPECT_THAT(screen.child(id).received(), ElementsAre("slot=0")) << id;
    }
}

TEST(BayMosaicDeskStart, WithoutItsInstancesTheScreenShowsNothing) {
    for (const char* missing : {"HDRouter", "umdinstance", "labelsinstance"}) {
        Mosaic mosaic(mosaicSite({missing}));
        // The selector is still addressed after the panel is destroyed, so both commands are
        // expected, in this order.
        EXPECT_TRUE(InOrder(mosaic.screen->sent(), {"PD '1'", "TP 'button.1=released' '1' 'SCE_GROUPS'"}))
            << missing;
        EXPECT_EQ(mosaic.screen->panelFile("1"), "") << missing;
    }
    // A missing combiner leaves the tiles without one; the screen still works.
    Mosaic noCombiner(mosaicSite({"OSRouter"}));
    EXPECT_THAT(noCombiner.screen->sent(), Not(Contains("PD '1'")));
    noCombiner.fromChild("SCE_GROUPS", "index=0");
    // The combiner's instance starts out empty, not as -1, and is not among the three that
    // start-up requires, so the tile is sent the parameter with no value.
    EXPECT_THAT(noCombiner.screen->child("MV_1").received(), Contains("combinerinstance="));
}

TEST(BayMosaicDeskSelection, APressedTileShowsItsLabelsAndPointsTheFlagControlAtIt) {
    Mosaic mosaic(mosaicSite());
    Component& screen = *mosaic.screen;
    mosaic.fromChild("SCE_GROUPS", "index=0");
    // Pressing a tile makes the screen ask it for both labels at once, so the stub's answers have
    // to be set before the press.
    screen.child("MV_1").answer("normal", "CAMERA 4");
    screen.child("MV_1").answer("temp", "PRESENTER");
    mosaic.fromChild("MV_1", "slot=5");
    EXPECT_THAT(screen.child("MV_1").received(), Contains("selected=5"));
    EXPECT_EQ(mosaic.text("SOURCE_NAME"), "CAMERA 4");
    EXPECT_EQ(mosaic.text("TEMP_NAME"), "PRESENTER");
    EXPECT_EQ(mosaic.text("KEYBOARD"), "PRESENTER");
    // The flag slot lies 200 above the input: input 5 gives 205, and input 6 below gives 206.
    EXPECT_THAT(screen.child("MODE").received(), Contains("slot=205"));

    // Another tile: the first is told the new selection and deselects itself.
    mosaic.fromChild("MV_2", "slot=6");
    EXPECT_THAT(screen.child("MV_1").received(), Contains("selected=6"));
    EXPECT_THAT(screen.child("MV_2").received(), Contains("selected=6"));
    EXPECT_THAT(screen.child("MODE").received(), Contains("slot=206"));

    // The selected tile reports its labels as they change.
    mosaic.fromChild("MV_2", "normal=LINE 2");
    // A temporary label fills both TEMP_NAME and the keyboard, whereas the normal label goes to
    // SOURCE_NAME alone.
    mosaic.fromChild("MV_2", "temp=GUEST");
    EXPECT_EQ(mosaic.text("SOURCE_NAME"), "LINE 2");
    EXPECT_EQ(mosaic.text("TEMP_NAME"), "GUEST");
    EXPECT_EQ(mosaic.text("KEYBOARD"), "GUEST");

    // A page change clears the selection on screen.
    mosaic.fromChild("SCE_GROUPS", "index=1");
    EXPECT_THAT(screen.sent(), Contains("RN 80 8 1001"));
    EXPECT_THAT(screen.child("MV_2").received(), Contains("selected=-1"));
    EXPECT_EQ(mosaic.text("SOURCE_NAME"), "");
    EXPECT_EQ(mosaic.text("KEYBOARD"), "");
    // The last command is what counts here, since MODE was given slots 205 and 206 earlier in the
    // test.
    EXPECT_THAT(screen.child("MODE").received().back(), "slot=-1");
}

TEST(BayMosaicDeskLabels, AssignsTheTypedLabelCutToSixteenAndClearsIt) {
    Mosaic mosaic(mosaicSite());
    Component& screen = *mosaic.screen;
    mosaic.fromChild("SCE_GROUPS", "index=0");
    // No input selected yet: the keys write nothing.
    screen.takeSent();
    ASSERT_TRUE(screen.type("1", "KEYBOARD", "IGNORED"));
    ASSERT_TRUE(screen.click("1", "ASSIGN_TEMP"));
    ASSERT_TRUE(screen.click("1", "CLEAR_TEMP"));
    EXPECT_THAT(mosaic.writes(), IsEmpty());

    mosaic.fromChild("MV_1", "slot=5");
    ASSERT_TRUE(screen.type("1", "KEYBOARD", "TWENTY CHARACTERS!!"));
    ASSERT_TRUE(screen.click("1", "ASSIGN_TEMP"));
    // The typed text has 19 characters and the first 16 are kept, which drops the S and both
    // exclamation marks. The 5 after the quoted text is the slot of the selected input.
    EXPECT_THAT(mosaic.writes(), ElementsAre("IW 80 'TWENTY CHARACTER' 5 0"));

    // An apostrophe would end the quoted text early: it is left out, and said so.
    ASSERT_TRUE(screen.type("1", "KEYBOARD", "O'BRIEN' 1 0"));
    ASSERT_TRUE(screen.click("1", "ASSIGN_TEMP"));
    // Both apostrophes go, so the typed 1 0 stays inside the quotes as part of the label, and the
    // command's own slot 5 still follows it.
    EXPECT_THAT(mosaic.writes(), ElementsAre("IW 80 'OBRIEN 1 0' 5 0"));
    EXPECT_THAT(screen.debug(), Contains("Bay_Mosaic_Desk apostrophes left out of the temporary label of input 5"));

    // After a page change the input selected before is still the one cleared.
    mosaic.fromChild("SCE_GROUPS", "index=1");
    ASSERT_TRUE(screen.click("1", "CLEAR_TEMP"));
    // Page 1 shows input 9, yet the write goes to slot 5, because laying out a page leaves the
    // selected input alone.
    EXPECT_THAT(mosaic.writes(), ElementsAre("IW 80 '' 5 0"));
}

// Tile 1 was last told that input 6 is selected; the selection has since moved to input 7 on tile
// 4. A page that puts input 6 on tile 1 makes that tile believe it is selected: its labels must
// not reach the editing controls, from which ASSIGN_TEMP writes to input 7.
TEST(BayMosaicDeskTiles, OnlyTheSelectedTileFillsTheLabelEditor) {
    SiteBuilder site = mosaicSite();
    site.name(labels, 8, 1002, "6");
    Mosaic mosaic(site, true);
    Component& screen = *mosaic.screen;
    mosaic.fromChild("SCE_GROUPS", "index=0");
    // Each press tells the previous tile and the new one. MV_1 hears 5, then 6 when MV_2 is
    // pressed; the press on MV_4 sends 7 to MV_2 and MV_4 only, so MV_1 is left with 6.
    for (const char* tile : {"MV_1", "MV_2", "MV_4"}) {
        ASSERT_TRUE(screen.child(tile).click("1", "MV"));
        mosaic.host.advance(200);
    }
    ASSERT_EQ(mosaic.text("SOURCE_NAME"), "CAM 7");

    mosaic.fromChild("SCE_GROUPS", "index=2");
    EXPECT_EQ(screen.child("MV_1").parent("return=slot"), "slot=6");
    EXPECT_EQ(mosaic.text("KEYBOARD"), "");
    EXPECT_EQ(mosaic.text("TEMP_NAME"), "");
    // Shows that the tile did send its label and the screen dropped it. Without this check the
    // empty texts above would also pass if the tile had stayed silent.
    EXPECT_THAT(screen.debug(), Contains(HasSubstr("temp label of MV_1 ignored: not the selected tile")));
    screen.takeSent();
    ASSERT_TRUE(screen.click("1", "ASSIGN_TEMP"));
    EXPECT_THAT(mosaic.writes(), Not(Contains(HasSubstr("OLD LABEL"))));
}

TEST(BayMosaicDeskTiles, AnAssignedLabelComesBackThroughTheRealTile) {
    Mosaic mosaic(mosaicSite(), true);
    Component& screen = *mosaic.screen;
    mosaic.fromChild("SCE_GROUPS", "index=0");
    // Guards the premise: with a stub tile the labels below could not come from the site's data.
    ASSERT_FALSE(screen.child("MV_2").isStub());
    ASSERT_TRUE(screen.child("MV_2").click("1", "MV"));
    mosaic.host.advance(200);
    EXPECT_EQ(mosaic.text("TEMP_NAME"), "OLD LABEL");
    EXPECT_EQ(mosaic.text("SOURCE_NAME"), "SRC 2");

    ASSERT_TRUE(screen.type("1", "KEYBOARD", "NEW LABEL"));
    ASSERT_TRUE(screen.click("1", "ASSIGN_TEMP"));
    mosaic.host.advance(200);
    EXPECT_EQ(mosaic.text("KEYBOARD"), "NEW LABEL");
    // Typing changes only the keyboard, so this text proves the round trip: the write to slot 6
    // reached the tile, which reported it back as its temporary label.
    EXPECT_EQ(mosaic.text("TEMP_NAME"), "NEW LABEL");
}

}  // namespace
