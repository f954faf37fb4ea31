// The graphics engine tile, driven as the distribution tile and the switching screen drive it:
// instances, location, distribution and engine, then the state; revertives of the switcher
// infodriver and the first keyer's fill; the operator's presses on the tile and its pop-up.
#include "panel_host/testing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace panel_host;
using panel_host::testing::TestHost;
using panel_host::testing::WithPrefix;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

const char* const folder = "components/Studios/Vision_Caption_Driver";
const int switcher = 60;
const int combiner = 70;
const int keyer2 = 11;  // the default device of the first keyer

void configKey(SiteBuilder& site, const std::string& node, const std::string& key, const std::string& value) {
    site.config("vision_chain_desk." + node + "." + key, {{"value", value}});
}

SiteBuilder engineSite(const std::string& controller = "STUDIO A") {
    SiteBuilder site;
    site.instance("tvpel", switcher).instance("combiner", combiner);
    const std::pair<const char*, const char*> engine[] = {
        {"Name", "CG 3"},         {"Source", "140"},        {"Destination", "90"},   {"FillSource", "21"},
        {"KeySource", "22"},      {"BypassDeviceP", "80"},  {"BypassGPIP", "4"},     {"BypassDeviceQ", "81"},
        {"BypassGPIQ", "5"},
    };
    for (const auto& [key, value] : engine) {
        configKey(site, "GFX_Engines.3", key, value);
    }
    // The location names no keyer devices: the default routers 11 and 12 are used.
    const std::pair<const char*, const char*> location[] = {
        {"Name", "STUDIO A"}, {"DSK2_Fill", "30"}, {"DSK2_Key", "31"}, {"DSK3_Fill", "32"}, {"DSK3_Key", "33"},
    };
    for (const auto& [key, value] : location) {
        configKey(site, "Locations.1", key, value);
    }
    configKey(site, "Distributions.2", "BGColour", "blue");
    configKey(site, "Distributions.2", "FGColour", "white");
    configKey(site, "Next", "BGColour", "yellow");
    configKey(site, "Next", "FGColour", "black");
    configKey(site, "Snatchback", "BGColour", "red");
    configKey(site, "Snatchback", "FGColour", "grey");
    site.info(switcher, 3103, "Caption style 7").info(switcher, 3153, controller).crosspoint(keyer2, 30, 21);
    return site;
}

Component& loadedEngine(TestHost& host, const std::string& state = "NOW") {
    Component& tile = host.create(KELM_PLUGIN_PATH, folder);
    tile.parent("instance=tvpel");
    tile.parent("combinerInstance=combiner");
    tile.parent("location=1");
    tile.parent("distribution=2");
    tile.parent("park=9");
    tile.parent("engine=3");
    tile.parent("state=" + state);
    host.advance(100);
    return tile;
}

TEST(VisionCaptionDriver, LoadsItsEngineAndFollowsStyleControllerAndKeyerFill) {
    TestHost host(engineSite().build());
    Component& tile = host.create(KELM_PLUGIN_PATH, folder);
    EXPECT_THAT(tile.sent(), IsEmpty());
    tile.parent("instance=tvpel");
    tile.parent("location=1");
    tile.parent("distribution=2");
    tile.parent("engine=3");
    tile.parent("engine=3");  // unchanged: no second load
    host.advance(100);

    EXPECT_THAT(tile.sent(), Contains("PS '1' 'components/Studios/Vision_Caption_Driver/Vision_Caption_Driver.kelm_ui'"));
    EXPECT_TRUE(panel_host::testing::InOrder(
        tile.sent(), {"IR 60 3103 3103 'ADD'", "IP 60 3103 3103", "IR 60 3153 3153 'ADD'", "IP 60 3153 3153",
                      "TP 'text=CG 3' '1' 'ENGINE'", "RR 11 30 30", "RP 11 30 30"}));
    EXPECT_EQ(WithPrefix(tile.sent(), "IR ").size(), 2u);
    EXPECT_EQ(tile.property("1", "STYLE", "text"), "Caption style 7");
    EXPECT_EQ(tile.property("1", "CONTROLLER", "text"), "STUDIO A");
    EXPECT_TRUE(tile.visible("1", "DSK"));

    // Only the first keyer's fill is watched, and only the engine's own fill lights the mark.
    host.setCrosspoint(keyer2, 30, 5);
    host.runUntilIdle();
    EXPECT_FALSE(tile.visible("1", "DSK"));
    host.setSlot(switcher, 3103, "Style 9");
    host.setSlot(switcher, 3153, "STUDIO B");
    host.runUntilIdle();
    EXPECT_EQ(tile.property("1", "STYLE", "text"), "Style 9");
    EXPECT_EQ(tile.property("1", "CONTROLLER", "text"), "STUDIO B");

    EXPECT_EQ(tile.parent("return=all"),
              "engine=3\ndistribution=2\nstate=\nlocation=1\ncombinerInstance=\npark=0");
    EXPECT_EQ(tile.parent("return=engine"), "engine=3");
    EXPECT_EQ(tile.parent("return=state"), "");
    EXPECT_EQ(tile.parent("_events"), "notify=*");
    EXPECT_EQ(tile.parent("_commands"), "myParam=[value]");
}

TEST(VisionCaptionDriver, ColoursFollowTheState) {
    const struct {
        const char* state;
        const char* background;
        const char* text;
        bool marks;
    } cases[] = {
        {"NOW", "blue", "white", false},      {"NEXT", "yellow", "black", false},
        {"SNATCHBACK", "red", "grey", false}, {"ORPHAN", "red", "grey", false},
        {"GFXSOURCE", "blue", "white", true}, {"IDLE", "", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        TestHost host(engineSite().build());
        Component& tile = loadedEngine(host, "NEXT");
        tile.parent(std::string("state=") + c.state);
        for (const char* control : {"BACKGROUND", "ENGINE", "STYLE", "CONTROLLER", "BYPASS"}) {
            EXPECT_EQ(tile.property("1", control, "colour.background"), c.background) << control;
            EXPECT_EQ(tile.property("1", control, "colour.text"), c.text) << control;
        }
        EXPECT_EQ(tile.visible("1", "NOW"), c.marks);
        EXPECT_EQ(tile.visible("1", "NEXT"), c.marks);
        if (c.marks) {
            EXPECT_EQ(tile.property("1", "NEXT", "colour.background"), c.background);
        }
    }
}

TEST(VisionCaptionDriver, PopupRoutesKeyersBypassesAndDropsOnce) {
    TestHost host(engineSite().build());
    Component& tile = loadedEngine(host);
    tile.takeSent();

    ASSERT_TRUE(tile.click("1", "BACKGROUND"));
    EXPECT_THAT(WithPrefix(tile.sent(), "PP "),
                ElementsAre("PP '2' 'components/Studios/Vision_Caption_Driver/TVPEL_GFX_Popup.kelm_ui' 0 0"));
    EXPECT_FALSE(tile.visible("2", "DROP"));

    ASSERT_TRUE(tile.click("2", "DSK"));
    EXPECT_THAT(WithPrefix(tile.takeSent(), "RC "),
                ElementsAre("RC 11 21 30 ',' 0", "RC 11 22 31 ',' 0", "RC 12 21 32 ',' 0", "RC 12 22 33 ',' 0"));
    EXPECT_FALSE(tile.panelShown("2"));

    tile.click("1", "BACKGROUND");
    ASSERT_TRUE(tile.click("2", "BYPASS"));
    EXPECT_THAT(WithPrefix(tile.takeSent(), "GS "), ElementsAre("GS 80 4 1 0", "GS 81 5 1 0"));
    EXPECT_FALSE(tile.panelShown("2"));

    // An orphan engine can be dropped: its input is parked and the pop-up stays open.
    tile.parent("state=ORPHAN");
    tile.click("1", "BACKGROUND");
    EXPECT_TRUE(tile.visible("2", "DROP"));
    ASSERT_TRUE(tile.click("2", "DROP"));
    EXPECT_THAT(WithPrefix(tile.takeSent(), "RC "), ElementsAre("RC 70 9 90 ',FULL' 0"));
    EXPECT_TRUE(tile.panelShown("2"));
    tile.click("2", "CLOSE");
    EXPECT_FALSE(tile.panelShown("2"));

    tile.click("1", "MON");
    EXPECT_THAT(tile.notifications(), ElementsAre("monitorgfx=140"));
}

TEST(VisionCaptionDriver, PopupOpensOnlyAtTheNamedControllingLocation) {
    struct Case {
        const char* controller;
        const char* locationName;
        bool opens;
    } cases[] = {
        {"STUDIO A", "STUDIO A", true},
        {"STUDIO B", "STUDIO A", false},
        // A location without a name controls nothing, even while the controller slot is empty.
        {"", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.controller) + " / " + c.locationName);
        SiteBuilder site = engineSite(c.controller);
        configKey(site, "Locations.1", "Name", c.locationName);
        TestHost host(site.build());
        Component& tile = loadedEngine(host);
        tile.click("1", "BACKGROUND");
        EXPECT_EQ(WithPrefix(tile.sent(), "PP ").size(), c.opens ? 1u : 0u);
    }
}

SiteBuilder twoEngineSite() {
    SiteBuilder site = engineSite();
    const std::pair<const char*, const char*> engine4[] = {
        {"Name", "CG 4"},        {"Source", "141"},     {"Destination", "91"},   {"FillSource", "23"},
        {"KeySource", "24"},     {"BypassDeviceP", "82"}, {"BypassGPIP", "6"},   {"BypassDeviceQ", "83"},
        {"BypassGPIQ", "7"},
    };
    for (const auto& [key, value] : engine4) {
        configKey(site, "GFX_Engines.4", key, value);
    }
    return site;
}

// The feed's routed source moves the tile to engine 4, which another location controls: the
// pop-up opened for engine 3 closes at engine 4's load, a key pressed before that load is
// refused and closes it, and nothing of it can reach engine 4's contacts, its keyers or its input.
TEST(VisionCaptionDriver, PopupOfTheOldEngineClosesWhenAnotherEngineComes) {
    SiteBuilder site = twoEngineSite();
    site.info(switcher, 3104, "Style 4").info(switcher, 3154, "GALLERY B");
    TestHost host(site.build());
    Component& tile = loadedEngine(host, "ORPHAN");
    for (const char* key : {"BYPASS", "DSK", "DROP"}) {
        SCOPED_TRACE(key);
        for (const bool pressedBeforeTheLoad : {true, false}) {
            tile.parent("engine=3");
            host.advance(100);
            ASSERT_TRUE(tile.click("1", "BACKGROUND"));
            ASSERT_TRUE(tile.panelShown("2"));

            tile.parent("engine=4");
            if (pressedBeforeTheLoad) {
                ASSERT_TRUE(tile.click("2", key));
                EXPECT_FALSE(tile.panelShown("2"));
                EXPECT_THAT(tile.debug(), Contains(HasSubstr(std::string(key) +
                                                             " refused: the tile moves to engine 4, pop-up of "
                                                             "engine 3 closed, nothing sent")));
            }
            host.advance(100);
            EXPECT_FALSE(tile.panelShown("2"));
            EXPECT_FALSE(tile.click("2", key));
            EXPECT_EQ(tile.property("1", "CONTROLLER", "text"), "GALLERY B");
            // Engine 4 is not this location's: its pop-up does not open either.
            EXPECT_FALSE(tile.click("1", "BACKGROUND") && tile.panelShown("2"));
        }
    }
    EXPECT_THAT(WithPrefix(tile.sent(), "GS "), IsEmpty());
    EXPECT_THAT(WithPrefix(tile.sent(), "RC "), IsEmpty());

    // Engine 3's slots no longer reach the tile: its style is not shown as engine 4's.
    tile.parent("engine=4");
    host.setSlot(switcher, 3103, "Style of engine 3");
    host.runUntilIdle();
    EXPECT_FALSE(host.registered(tile, DeviceKind::Info, switcher, 3103));
    EXPECT_TRUE(host.registered(tile, DeviceKind::Info, switcher, 3154));
    EXPECT_EQ(tile.property("1", "STYLE", "text"), "Style 4");
}

// The switching screen puts every orphan on its tile in engine order at each run of its orphan
// rule, so with orphans 4 and 3 the tile showing engine 3 is told engine 4 and then engine 3 again,
// in either delivery. The pop-up opened on engine 3 stays open and its keys act; the style and
// controller of engine 3 stay shown. Given another location since, the same engine's load closes
// the pop-up once that location no longer controls it.
TEST(VisionCaptionDriver, AnEngineStreamEndingOnTheShownEngineKeepsItsPopup) {
    for (const Delivery delivery : {Delivery::Queued, Delivery::Nested}) {
        SCOPED_TRACE(delivery == Delivery::Queued ? "queued" : "nested");
        SiteBuilder site = twoEngineSite();
        site.info(switcher, 3104, "Style 4").info(switcher, 3154, "STUDIO A");
        configKey(site, "Locations.2", "Name", "STUDIO B");
        TestHost host(site.build(), HostOptions{delivery});
        Component& tile = loadedEngine(host, "ORPHAN");
        for (const char* key : {"DROP", "DSK"}) {
            ASSERT_TRUE(tile.click("1", "BACKGROUND"));
            tile.takeSent();
            for (int run = 0; run < 2; ++run) {
                for (const char* engine : {"engine=4", "engine=3"}) {
                    tile.parent(engine);
                    tile.parent("location=1");
                    tile.parent("state=ORPHAN");
                }
                host.advance(800);
            }
            EXPECT_TRUE(tile.panelShown("2")) << key;
            const std::vector<std::string> sent = tile.takeSent();
            EXPECT_THAT(sent, Not(Contains("TP 'text=' '1' 'STYLE'")));
            EXPECT_THAT(sent, Not(Contains("TP 'text=' '1' 'CONTROLLER'")));
            EXPECT_EQ(tile.property("1", "STYLE", "text"), "Caption style 7");
            EXPECT_EQ(tile.property("1", "CONTROLLER", "text"), "STUDIO A");
            ASSERT_TRUE(tile.click("2", key));
            EXPECT_THAT(WithPrefix(tile.takeSent(), "RC "), Not(IsEmpty())) << key;
        }
        EXPECT_TRUE(host.registered(tile, DeviceKind::Info, switcher, 3153));

        // Location 2 does not control engine 3: the next load of the same engine closes its pop-up.
        ASSERT_TRUE(tile.click("1", "BACKGROUND"));
        ASSERT_TRUE(tile.panelShown("2"));
        tile.parent("location=2");
        tile.parent("engine=4");
        tile.parent("engine=3");
        host.advance(100);
        EXPECT_FALSE(tile.panelShown("2"));
    }
}

// Control of engine 3 passes to another location while its pop-up is open: every key of the
// pop-up but CLOSE is refused, and the pop-up closes.
TEST(VisionCaptionDriver, PopupKeysCheckTheControllerWhenPressed) {
    for (const char* key : {"BYPASS", "DSK", "DROP"}) {
        SCOPED_TRACE(key);
        TestHost host(engineSite().build());
        Component& tile = loadedEngine(host, "ORPHAN");
        ASSERT_TRUE(tile.click("1", "BACKGROUND"));
        host.setSlot(switcher, 3153, "GALLERY_B");
        host.runUntilIdle();
        ASSERT_TRUE(tile.click("2", key));
        EXPECT_THAT(WithPrefix(tile.sent(), "GS "), IsEmpty());
        EXPECT_THAT(WithPrefix(tile.sent(), "RC "), IsEmpty());
        EXPECT_FALSE(tile.panelShown("2"));
        EXPECT_THAT(tile.debug(), Contains(HasSubstr(std::string(key) +
                                                     " refused: engine 3 is controlled by 'GALLERY_B', not by "
                                                     "this location 'STUDIO A', nothing sent")));
        // Back at this location, the pop-up opens and acts again.
        host.setSlot(switcher, 3153, "STUDIO A");
        host.runUntilIdle();
        ASSERT_TRUE(tile.click("1", "BACKGROUND"));
        ASSERT_TRUE(tile.click("2", key));
        EXPECT_FALSE(WithPrefix(tile.sent(), std::string(key) == "BYPASS" ? "GS " : "RC ").empty());
    }
}

TEST(VisionCaptionDriver, UnconfiguredEngineRemovesItsPanelAndSendsNoDeviceZeroCommands) {
    TestHost host(engineSite().build());
    Component& tile = host.create(KELM_PLUGIN_PATH, folder);
    tile.parent("instance=unknown");
    tile.parent("engine=3");
    host.advance(100);
    EXPECT_THAT(tile.sent(), Contains("PR '1'"));
    EXPECT_THAT(WithPrefix(tile.sent(), "IR "), IsEmpty());

    // An engine without keyers, bypass contacts or park source: its pop-up sends nothing.
    SiteBuilder bare;
    bare.instance("tvpel", switcher);
    configKey(bare, "Locations.1", "Name", "STUDIO A");
    bare.info(switcher, 3154, "STUDIO A");
    TestHost bareHost(bare.build());
    Component& empty = bareHost.create(KELM_PLUGIN_PATH, folder);
    empty.parent("instance=tvpel");
    empty.parent("location=1");
    empty.parent("state=ORPHAN");
    empty.parent("engine=4");
    bareHost.advance(100);
    ASSERT_TRUE(empty.click("1", "BACKGROUND"));
    for (const char* key : {"DROP", "DSK"}) {
        empty.click("1", "BACKGROUND");
        empty.click("2", key);
    }
    empty.click("1", "BACKGROUND");
    empty.click("2", "BYPASS");
    EXPECT_THAT(WithPrefix(empty.sent(), "RC "), IsEmpty());
    EXPECT_THAT(WithPrefix(empty.sent(), "GS "), IsEmpty());
    EXPECT_THAT(WithPrefix(empty.sent(), "RR "), IsEmpty());
}

}  // namespace
