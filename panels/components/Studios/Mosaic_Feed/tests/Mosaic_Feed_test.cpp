// The multiviewer input tile driven as the multiviewer screen drives it: a slot and the
// instances, then label, flag and router revertives, presses and selections.
#include "panel_host/testing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace panel_host;
using panel_host::testing::InOrder;
using panel_host::testing::TestHost;
using panel_host::testing::WithPrefix;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

const char* const folder = "components/Studios/Mosaic_Feed";
const int labels = 80;
const int router = 81;
const int combiner = 82;

// On the labels device, name database 2 holds input names and database 3 the source text of the
// same input. "12" is destination 12 of the studio router, "R5" destination 5 of the combiner, and
// "0" and "R" name no feed. Input 1 therefore shows source 3 of router destination 12, "CAMERA 3".
// Its temporary label is on slot 1 and its flag on slot 201.
SiteBuilder multiviewerSite() {
    SiteBuilder site;
    site.instance("mvlabels", labels).instance("stdrtr", router).instance("combiner", combiner).instance("umd", 83);
    site.names(labels, 2, 1, {"CAM 1", "VT", "GFX", "LINE"});
    site.names(labels, 3, 1, {"12", "R5", "0", "R"});
    site.router(router, 8, 16).router(combiner, 8, 16);
    site.crosspoint(router, 12, 3).name(router, 0, 3, "CAMERA 3");
    site.crosspoint(combiner, 5, 2).name(combiner, 0, 2, "REMOTE 2");
    site.info(labels, 1, "TEMP ONE").info(labels, 201, "1");
    return site;
}

// The slot goes first, as the screen sends it, and starts the tile's 100 ms refresh timer. The
// instances must arrive before that timer fires, because the refresh uses the device numbers they
// look up. The final advance runs the refresh, so callers get a tile that has already read its
// input.
Component& tileOn(TestHost& host, int slot) {
    Component& tile = host.create(KELM_PLUGIN_PATH, folder);
    tile.parent("slot=" + std::to_string(slot));
    tile.parent("umdinstance=umd");
    tile.parent("labelsinstance=mvlabels");
    tile.parent("stdrtrinstance=stdrtr");
    tile.parent("combinerinstance=combiner");
    host.advance(100);
    return tile;
}

std::string text(const Component& tile, const std::string& control) { return tile.property("1", control, "text"); }

TEST(MosaicFeedRefresh, ShowsTheInputItsSourceAndItsLabels) {
    TestHost host(multiviewerSite().build());
    Component& tile = tileOn(host, 1);
    EXPECT_EQ(tile.panelFile("1"), std::string(folder) + "/layouts/Mosaic_Feed.kelm_ui");
    // The source text must be read before the route can be registered, since it supplies the
    // destination. The route registration carries no 'ADD', so it replaces the earlier one on that
    // device, while the label and flag slots are added side by side.
    EXPECT_TRUE(InOrder(tile.sent(), {"RN 80 2 1", "RN 80 3 1", "RR 81 12 12", "RP 81 12 12", "IR 80 1 1 'ADD'",
                                      "IP 80 1 1", "IR 80 201 201 'ADD'", "IP 80 201 201"}));
    EXPECT_EQ(text(tile, "MV"), "CAM 1");
    EXPECT_EQ(text(tile, "Normal_Label"), "CAMERA 3");
    EXPECT_EQ(text(tile, "Temp_Label"), "TEMP ONE");
    EXPECT_FALSE(tile.enabled("1", "Normal_Label"));
    EXPECT_TRUE(tile.enabled("1", "Temp_Label"));
    // Not selected: nothing but the flag is told.
    EXPECT_THAT(tile.notifications(), ElementsAre("mode=1"));
    EXPECT_EQ(tile.parent("return=normal"), "normal=CAMERA 3");
    EXPECT_EQ(tile.parent("return=temp"), "temp=TEMP ONE");
    EXPECT_EQ(tile.parent("return=slot"), "slot=1");
    // The normal and temporary labels are missing here because they are answered only when asked
    // for by name; the slot is both listed and answered by name.
    EXPECT_EQ(tile.parent("return=all"),
              "umdinstance=umd\nlabelsinstance=mvlabels\nslot=1\nstdrtrinstance=stdrtr\ncombinerinstance=combiner");
    EXPECT_EQ(tile.parent("return=other"), "");
    EXPECT_EQ(tile.parent("_events"), "notify=*");
    EXPECT_EQ(tile.parent("_commands"), "myParam=[value]");

    // The same slot again does not refresh; instances are looked up every time.
    tile.takeSent();
    tile.parent("slot=1");
    tile.parent("stdrtrinstance=stdrtr");
    // Twice the refresh delay, so a refresh started by the repeated slot would show up among the
    // sent commands.
    host.advance(200);
    EXPECT_THAT(tile.takeSent(), ElementsAre("SD 'stdrtr'"));
}

// One input of the site with the key text, normal label and route registration expected after its
// first refresh.
struct SourceCase {
    int slot;
    const char* key;
    const char* normal;
    const char* registration;  // "" for none
};

TEST(MosaicFeedRefresh, TheSourceTextNamesWhereTheNormalLabelComesFrom) {
    const SourceCase cases[] = {
        {1, "CAM 1", "CAMERA 3", "RR 81 12 12"},
        {2, "VT", "REMOTE 2", "RR 82 5 5"},
        {3, "GFX", "GFX", ""},
        // A combiner mark without a destination is no source.
        {4, "LINE", "LINE", ""},
        // Slot 0 is a blank tile.
        {0, " ", "", ""},
    };
    for (const SourceCase& c : cases) {
        SCOPED_TRACE(c.slot);
        TestHost host(multiviewerSite().build());
        Component& tile = tileOn(host, c.slot);
        EXPECT_EQ(text(tile, "MV"), c.key);
        EXPECT_EQ(text(tile, "Normal_Label"), c.normal);
        // Router and combiner both register with RR; the device number, 81 or 82, tells which one
        // feeds the input.
        const std::vector<std::string> routes = WithPrefix(tile.sent(), "RR");
        if (*c.registration) {
            EXPECT_THAT(routes, ElementsAre(c.registration));
        } else {
            EXPECT_THAT(routes, IsEmpty());
        }
    }
}

TEST(MosaicFeedRefresh, ANewSlotMovesTheTileToAnotherInput) {
    TestHost host(multiviewerSite().build());
    Component& tile = tileOn(host, 1);
    tile.parent("slot=2");
    host.advance(100);
    EXPECT_EQ(text(tile, "Normal_Label"), "REMOTE 2");
    EXPECT_EQ(text(tile, "Temp_Label"), "");
    // The old input's label slot and router destination no longer reach the tile.
    EXPECT_FALSE(host.registered(tile, DeviceKind::Info, labels, 1));
    // Input 2 is fed by the combiner, device 82, so its registration cannot replace the one on
    // router 81. The refresh has to unregister the old feed explicitly.
    EXPECT_FALSE(host.registered(tile, DeviceKind::Router, router, 12));
    host.setSlot(labels, 1, "OLD");
    host.setCrosspoint(router, 12, 4);
    host.runUntilIdle();
    EXPECT_EQ(text(tile, "Temp_Label"), "");
    EXPECT_EQ(text(tile, "Normal_Label"), "REMOTE 2");
    host.setCrosspoint(combiner, 5, 3);
    host.runUntilIdle();
    // Source 3 has no name on the combiner, so its revertive carries the host's "SRC 3".
    EXPECT_EQ(text(tile, "Normal_Label"), "SRC 3");

    // A negative slot is no input and watches no label slots.
    tile.takeSent();
    // The flag slot check covers only numbers above 0, so -1 is accepted and refreshed; the
    // refresh returns before it registers label slots.
    tile.parent("slot=-1");
    host.advance(100);
    EXPECT_THAT(WithPrefix(tile.takeSent(), "IR"), IsEmpty());
}

// The screen lays a new page out while input 2 is selected: in the 100 ms before this tile reads
// input 2, nothing of input 1 is shown, told or answered as input 2's.
TEST(MosaicFeedRefresh, TheOldInputIsForgottenAtOnceWhenTheSlotChanges) {
    TestHost host(multiviewerSite().build());
    Component& tile = tileOn(host, 1);
    ASSERT_EQ(text(tile, "Normal_Label"), "CAMERA 3");
    // The tile still has slot 1, so it is not the selected one yet. It becomes so the moment slot
    // 2 arrives, before anything of input 2 has been read.
    tile.parent("selected=2");
    const size_t told = tile.notifications().size();

    tile.parent("slot=2");
    EXPECT_EQ(text(tile, "Normal_Label"), "");
    EXPECT_EQ(text(tile, "Temp_Label"), "");
    EXPECT_EQ(tile.parent("return=normal"), "normal=");
    EXPECT_EQ(tile.parent("return=temp"), "temp=");
    // Input 1's registrations stand until the refresh, so these changes can still reach the tile.
    // The feed change is dropped because the source was reset to none, and the label change
    // because slot 1 is not the label slot of input 2.
    host.setCrosspoint(router, 12, 4);  // input 1's feed changes
    host.setSlot(labels, 1, "OLD");
    host.runUntilIdle();
    EXPECT_EQ(text(tile, "Normal_Label"), "");
    EXPECT_EQ(tile.notifications().size(), told);

    host.advance(100);
    EXPECT_EQ(text(tile, "Normal_Label"), "REMOTE 2");
    EXPECT_EQ(tile.parent("return=normal"), "normal=REMOTE 2");
    const std::vector<std::string> notifications = tile.notifications();
    // The order follows the refresh's polls: route, label, flag. Input 2 has no label or flag set,
    // so the label is told empty and the empty flag text converts to 0.
    EXPECT_THAT(std::vector<std::string>(notifications.begin() + told, notifications.end()),
                ElementsAre("normal=REMOTE 2", "temp=", "mode=0"));
}

TEST(MosaicFeedSelection, PressesAndTheSelectedTileTellTheScreen) {
    TestHost host(multiviewerSite().build());
    Component& tile = tileOn(host, 1);
    // A click is a press and a release, yet "slot=1" is told once because the tile ignores the
    // release.
    ASSERT_TRUE(tile.click("1", "MV"));
    EXPECT_EQ(tile.property("1", "MV", "statesheet"), "MVinput_selected");
    EXPECT_THAT(tile.notifications(), ElementsAre("mode=1", "slot=1"));

    // The press only recolours the key and tells the screen; labels are told once the screen
    // answers with the selected slot.
    tile.parent("selected=1");
    host.setSlot(labels, 1, "NEW TEMP");
    host.setCrosspoint(router, 12, 5);
    host.runUntilIdle();
    EXPECT_THAT(tile.notifications(), ElementsAre("mode=1", "slot=1", "temp=NEW TEMP", "normal=SRC 5"));

    // Another tile selected: labels are shown but not told.
    tile.parent("selected=2");
    EXPECT_EQ(tile.property("1", "MV", "statesheet"), "MVinput_deselected");
    host.setSlot(labels, 1, "QUIET");
    host.setCrosspoint(router, 12, 6);
    host.runUntilIdle();
    EXPECT_EQ(text(tile, "Temp_Label"), "QUIET");
    EXPECT_EQ(tile.notifications().size(), 4u);
}

TEST(MosaicFeedFlag, EnablesTheLabelTheMultiviewerShows) {
    TestHost host(multiviewerSite().build());
    Component& tile = tileOn(host, 1);
    host.setSlot(labels, 201, "0");
    host.runUntilIdle();
    EXPECT_TRUE(tile.enabled("1", "Normal_Label"));
    EXPECT_FALSE(tile.enabled("1", "Temp_Label"));
    // Any other value is told but leaves both labels as they were.
    host.setSlot(labels, 201, "2");
    host.runUntilIdle();
    EXPECT_TRUE(tile.enabled("1", "Normal_Label"));
    EXPECT_FALSE(tile.enabled("1", "Temp_Label"));
    // The flag is told before its value is judged and whatever input is selected, so "2" reaches
    // the screen although it switches neither label.
    EXPECT_THAT(tile.notifications(), ElementsAre("mode=1", "mode=0", "mode=2"));
}

}  // namespace
