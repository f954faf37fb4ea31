// The distribution tile, driven as the switching screen drives it: instances, location and
// distribution, then revertives of the combiner router and the switcher infodriver, operator
// keys and its two real graphics engine tiles.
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
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

const char* const folder = "components/Studios/Vision_Spread";
const int switcher = 60;
const int combiner = 70;
const int workstation = 7;
const int distDest = 50;

void configKey(SiteBuilder& site, const std::string& node, const std::string& key, const std::string& value) {
    site.config("vision_chain_desk." + node + "." + key, {{"value", value}});
}

SiteBuilder distributionSite(int nowSource) {
    SiteBuilder site;
    site.instance("Q7_Rtr_TVPEL", switcher).instance("Q7_Rtr_Combiner", combiner).workstation(workstation);
    site.router(combiner, 200, 100);
    site.name(combiner, 0, 2097, "SPARE OUT");
    const std::pair<const char*, const char*> dist[] = {
        {"Destination", "50"}, {"Name", "NET ONE"}, {"BGColour", "blue"}, {"FGColour", "white"},
        {"MonitoringSource", "77"},
    };
    for (const auto& [key, value] : dist) {
        configKey(site, "Distributions.2", key, value);
    }
    configKey(site, "Next", "BGColour", "yellow");
    configKey(site, "Next", "FGColour", "black");
    configKey(site, "Snatchback", "BGColour", "red");
    configKey(site, "Snatchback", "FGColour", "grey");
    configKey(site, "GFX_Engines.3", "Source", "140");
    configKey(site, "GFX_Engines.3", "Destination", "90");
    configKey(site, "GFX_Engines.4", "Source", "141");
    configKey(site, "GFX_Engines.4", "Destination", "91");
    const std::pair<const char*, const char*> location[] = {
        {"Name", "STUDIO A"}, {"OutputWorld", "101"}, {"OutputUK", "102"}, {"OutputClean", "103"},
        {"ControlledSources", "104,105"},
    };
    for (const auto& [key, value] : location) {
        configKey(site, "Locations.1", key, value);
    }
    site.crosspoint(combiner, distDest, nowSource).crosspoint(combiner, 90, 104).crosspoint(combiner, 91, 106);
    return site;
}

Component& loadedTile(TestHost& host) {
    Component& tile = host.create(KELM_PLUGIN_PATH, folder);
    tile.parent("instance=Q7_Rtr_TVPEL");
    tile.parent("combinerInstance=Q7_Rtr_Combiner");
    tile.parent("location=1");
    tile.parent("distribution=2");
    host.advance(100);
    host.advance(100);  // the engine tiles load in turn
    return tile;
}

void setSlot(TestHost& host, int slot, const std::string& text) {
    host.setSlot(switcher, slot, text);
    host.runUntilIdle();
}

TEST(VisionSpread, LoadsShowsNowAndNextAndOffersTheNowSource) {
    TestHost host(distributionSite(101).build());
    Component& tile = host.create(KELM_PLUGIN_PATH, folder);
    EXPECT_THAT(tile.sent(), IsEmpty());
    tile.parent("instance=Q7_Rtr_TVPEL");
    tile.parent("combinerInstance=Q7_Rtr_Combiner");
    tile.parent("location=1");
    tile.parent("distribution=2");
    host.advance(100);

    EXPECT_TRUE(InOrder(tile.sent(), {"PS '1' 'components/Studios/Vision_Spread/Vision_Spread.kelm_ui'",
                                      "RR 70 50 50 'ADD'", "RP 70 50 50", "IR 60 2 2 'ADD'", "IP 60 2 2",
                                      "IR 60 1002 1002 'ADD'", "IR 60 2002 2002 'ADD'"}));
    EXPECT_EQ(tile.property("1", "DISTRIBUTION", "text"), "NET ONE");
    EXPECT_EQ(tile.property("1", "DISTRIBUTION", "colour.background"), "blue");
    EXPECT_EQ(tile.property("1", "SOURCE_NEXT1", "colour.background"), "yellow");
    EXPECT_EQ(tile.property("1", "SOURCE_NOW", "text"), "SRC 101");
    EXPECT_FALSE(tile.visible("1", "GFX_NOW"));
    EXPECT_FALSE(tile.visible("1", "OFFER_1"));  // nothing next: nothing to offer for

    setSlot(host, 1002, "102");
    EXPECT_EQ(tile.property("1", "SOURCE_NEXT1", "text"), "SRC 102");
    EXPECT_TRUE(tile.visible("1", "SOURCE_NEXT1"));
    EXPECT_TRUE(tile.visible("1", "MON_2"));
    EXPECT_FALSE(tile.visible("1", "GFX_NEXT"));
    ASSERT_TRUE(tile.visible("1", "OFFER_1"));

    tile.takeSent();
    tile.click("1", "OFFER_1");
    EXPECT_THAT(WithPrefix(tile.sent(), "IW "), ElementsAre("IW 60 '101' 2 0"));
    tile.click("1", "MON_1");
    tile.click("1", "MON_2");
    // The owner slot's first poll already said nobody holds the feed.
    EXPECT_THAT(tile.notifications(), ElementsAre("cancontrol=DISABLE", "monitordist=77", "monitordist=102"));

    setSlot(host, 1002, "0");
    for (const char* control : {"SOURCE_NEXT1", "LINE_NEXT1", "NOW", "NEXT", "MON_2", "OFFER_1"}) {
        EXPECT_FALSE(tile.visible("1", control)) << control;
    }
    EXPECT_EQ(tile.parent("return=all"), "distribution=2\ncombinerInstance=Q7_Rtr_Combiner");
    EXPECT_EQ(tile.parent("return=distribution"), "");
    EXPECT_EQ(tile.parent("_events"), "notify=*");
}

TEST(VisionSpread, OffersOnlyTheLocationsSources) {
    const struct {
        int source;
        bool offerable;
    } cases[] = {{101, true}, {102, true}, {103, true}, {105, true}, {2097, true}, {106, false}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        TestHost host(distributionSite(c.source).info(switcher, 1002, "99").build());
        Component& tile = loadedTile(host);
        EXPECT_EQ(tile.visible("1", "OFFER_1"), c.offerable);
    }
    // Without any location the outputs read 0, and a feed carrying nothing is still not offered.
    TestHost host(distributionSite(0).info(switcher, 1002, "99").build());
    Component& tile = host.create(KELM_PLUGIN_PATH, folder);
    tile.parent("instance=Q7_Rtr_TVPEL");
    tile.parent("combinerInstance=Q7_Rtr_Combiner");
    tile.parent("distribution=2");
    host.advance(100);
    EXPECT_FALSE(tile.visible("1", "OFFER_1"));
}

TEST(VisionSpread, FollowsTheGraphicsEnginesInTheFeed) {
    TestHost host(distributionSite(140).build());
    Component& tile = loadedTile(host);

    // Engine 3 feeds the distribution: its tile shows it, and the source into the engine is
    // what the feed carries.
    EXPECT_TRUE(tile.visible("1", "GFX_NOW"));
    EXPECT_TRUE(InOrder(tile.sent(), {"TP 'engine=3' '1' 'GFX_NOW'", "TP 'distribution=2' '1' 'GFX_NOW'",
                                      "TP 'location=1' '1' 'GFX_NOW'", "TP 'state=NOW' '1' 'GFX_NOW'",
                                      "RR 70 90 90 'ADD'", "IR 60 1503 1503 'ADD'", "IR 60 2503 2503 'ADD'"}));
    Component& now = tile.child("GFX_NOW");
    EXPECT_EQ(now.parent("return=all"),
              "engine=3\ndistribution=2\nstate=NOW\nlocation=1\ncombinerInstance=Q7_Rtr_Combiner\npark=0");
    EXPECT_EQ(tile.property("1", "SOURCE_NOW", "text"), "SRC 104");
    EXPECT_TRUE(now.panelShown("1"));

    // The engine's own next source.
    setSlot(host, 1503, "120");
    EXPECT_EQ(tile.property("1", "SOURCE_NEXT2", "text"), "SRC 120");
    EXPECT_TRUE(tile.visible("1", "OFFER_2"));
    EXPECT_TRUE(now.visible("1", "NOW"));  // state GFXSOURCE shows the engine's marks
    tile.takeSent();
    tile.click("1", "OFFER_2");
    EXPECT_THAT(WithPrefix(tile.sent(), "IW "), ElementsAre("IW 60 '104' 503 0"));
    setSlot(host, 1503, "0");
    EXPECT_FALSE(tile.visible("1", "SOURCE_NEXT2"));
    EXPECT_TRUE(now.visible("1", "NOW"));  // only an owner revertive or a flash changes the state

    // The engine's owner: this workstation may snatch back, then another one holds it.
    setSlot(host, 2503, "1007");
    EXPECT_TRUE(tile.visible("1", "PRIMED_2"));
    EXPECT_TRUE(tile.timerRunning(3));
    setSlot(host, 2503, "3");
    EXPECT_FALSE(tile.visible("1", "PRIMED_2"));
    EXPECT_FALSE(tile.timerRunning(3));
    EXPECT_FALSE(now.visible("1", "NOW"));

    // Engine 4 is next: its tile shows it, and the source into it is the next line's text.
    setSlot(host, 1002, "141");
    EXPECT_TRUE(tile.visible("1", "GFX_NEXT"));
    EXPECT_EQ(tile.child("GFX_NEXT").parent("return=engine"), "engine=4");
    EXPECT_EQ(tile.property("1", "SOURCE_NEXT1", "text"), "SRC 106");

    // The engine tile's monitor key reaches the screen as a distribution monitor request.
    now.click("1", "MON");
    host.runUntilIdle();
    EXPECT_THAT(tile.notifications(),
                ElementsAre("cancontrol=DISABLE", "cancontrol=DISABLE", "cancontrol=SNATCHBACK",
                            "cancontrol=DISABLE", "monitordist=140"));
}

// The screen turns the page and this place gets distribution 6: nothing read for distribution 2
// (its source, its engine and that engine's owner and next source) is offered, shown or told
// as distribution 6's, and keys wait for the new load.
TEST(VisionSpread, AnotherDistributionForgetsTheOldOnesSourcesEnginesAndOffers) {
    SiteBuilder site = distributionSite(140);
    configKey(site, "Distributions.6", "Destination", "60");
    configKey(site, "Distributions.6", "MonitoringSource", "78");
    site.crosspoint(combiner, 60, 106);
    site.info(switcher, 1002, "101").info(switcher, 1503, "120").info(switcher, 2503, "7");
    TestHost host(site.build());
    Component& tile = loadedTile(host);
    ASSERT_TRUE(tile.visible("1", "OFFER_1"));  // engine 3's input carries the controlled source 104
    ASSERT_TRUE(tile.visible("1", "SOURCE_NEXT2"));  // engine 3's own next source
    ASSERT_TRUE(tile.visible("1", "PRIMED_2"));      // and this workstation holds engine 3
    tile.takeSent();
    const size_t told = tile.notifications().size();

    tile.parent("distribution=6");
    EXPECT_FALSE(tile.click("1", "OFFER_1"));
    EXPECT_FALSE(tile.click("1", "OFFER_2"));
    ASSERT_TRUE(tile.click("1", "MON_1"));
    EXPECT_THAT(tile.debug(), Contains(HasSubstr("MON_1 refused: waits for the load of distribution 6, nothing sent")));

    host.advance(100);
    for (const char* control : {"GFX_NOW", "OFFER_1", "OFFER_2", "PRIMED_2", "SOURCE_NEXT2", "LINE_NEXT2"}) {
        EXPECT_FALSE(tile.visible("1", control)) << control;
    }
    EXPECT_EQ(tile.property("1", "SOURCE_NOW", "text"), "SRC 106");
    EXPECT_FALSE(tile.timerRunning(3));
    // Engine 3 fed distribution 2, not this one: its owner no longer decides what this place may do.
    EXPECT_FALSE(host.registered(tile, DeviceKind::Info, switcher, 2503));
    EXPECT_FALSE(host.registered(tile, DeviceKind::Info, switcher, 1002));
    EXPECT_TRUE(host.registered(tile, DeviceKind::Info, switcher, 1006));
    tile.click("1", "MON_1");
    const std::vector<std::string> notifications = tile.notifications();
    EXPECT_THAT(std::vector<std::string>(notifications.begin() + told, notifications.end()),
                ElementsAre("cancontrol=DISABLE", "monitordist=78"));
    EXPECT_THAT(WithPrefix(tile.sent(), "IW "), IsEmpty());
}

// The feed leaves engine 3, whose offer key stays while engine 3 stays the now engine: for
// engine 5, whose input is not configured, or for a plain source, no source is routed into an
// engine of the feed, so the key is refused at once rather than waiting for a read that nothing
// starts, and the source routed into engine 3 is never offered. For engine 4 the source routed
// into its input is read, and offered.
TEST(VisionSpread, EngineOfferActsOnlyOnTheSourceIntoTheEngineNowInTheFeed) {
    const struct {
        int feed;
        const char* written;
    } cases[] = {{142, nullptr}, {130, nullptr}, {141, "IW 60 '106' 504 0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.feed);
        SiteBuilder site = distributionSite(140);
        configKey(site, "GFX_Engines.5", "Source", "142");
        site.info(switcher, 1503, "120").info(switcher, 1504, "120").info(switcher, 1505, "120");
        TestHost host(site.build());
        Component& tile = loadedTile(host);
        host.setCrosspoint(combiner, distDest, c.feed);
        host.advance(100);
        ASSERT_TRUE(tile.visible("1", "OFFER_2"));
        tile.takeSent();
        ASSERT_TRUE(tile.click("1", "OFFER_2"));
        if (c.written) {
            EXPECT_THAT(WithPrefix(tile.sent(), "IW "), ElementsAre(c.written));
        } else {
            EXPECT_THAT(WithPrefix(tile.sent(), "IW "), IsEmpty());
            EXPECT_THAT(tile.debug(), Contains(HasSubstr("OFFER_2 refused: no engine input feeds distribution 2, "
                                                         "nothing offered")));
        }
    }
}

TEST(VisionSpread, DistributionOwnerDecidesControlPrimedMarkAndFlash) {
    const struct {
        const char* owner;
        const char* event;
        bool primed;
        bool flashing;
    } steps[] = {
        {"1007", "cancontrol=SNATCHBACK", true, true},
        {"5", "cancontrol=DISABLE", true, true},  // another workstation: a running flash goes on
        {"7", "cancontrol=EXECUTE", true, false},
        {"5", "cancontrol=DISABLE", true, false},
        {"1005", "cancontrol=DISABLE", true, true},
        {"0", "cancontrol=DISABLE", false, false},
        {"", "cancontrol=DISABLE", false, false},
    };
    TestHost host(distributionSite(140).info(switcher, 1002, "101").build());
    Component& tile = loadedTile(host);
    for (const auto& step : steps) {
        SCOPED_TRACE(step.owner);
        const size_t before = tile.notifications().size();
        setSlot(host, 2002, step.owner);
        ASSERT_EQ(tile.notifications().size(), before + 1);
        EXPECT_EQ(tile.notifications().back(), step.event);
        EXPECT_EQ(tile.visible("1", "PRIMED_1"), step.primed);
        EXPECT_FALSE(tile.visible("1", "OFFER_1"));
        EXPECT_EQ(tile.timerRunning(2), step.flashing);
    }

    // The snatch-back flash swaps the now and next looks every 500 ms.
    setSlot(host, 2002, "1007");
    Component& now = tile.child("GFX_NOW");
    host.advance(500);
    EXPECT_EQ(tile.property("1", "SOURCE_NOW", "colour.background"), "blue");
    EXPECT_EQ(tile.property("1", "SOURCE_NEXT1", "colour.background"), "red");
    EXPECT_EQ(now.parent("return=all").find("state=NOW"), std::string("engine=3\ndistribution=2\n").size());
    host.advance(500);
    EXPECT_EQ(tile.property("1", "SOURCE_NOW", "colour.background"), "red");
    EXPECT_EQ(tile.property("1", "SOURCE_NEXT1", "colour.background"), "yellow");
    EXPECT_NE(now.parent("return=all").find("state=SNATCHBACK"), std::string::npos);
    setSlot(host, 2002, "7");
    EXPECT_EQ(tile.property("1", "SOURCE_NOW", "colour.background"), "blue");
    EXPECT_NE(now.parent("return=all").find("state=NOW"), std::string::npos);
}

TEST(VisionSpread, WithoutWorkstationNumberAFreeFeedIsOwn) {
    SiteBuilder site = distributionSite(101);
    site.workstation(0);
    TestHost host(site.info(switcher, 2002, "0").build());
    Component& tile = loadedTile(host);
    EXPECT_THAT(tile.notifications(), ElementsAre("cancontrol=EXECUTE"));
}

TEST(VisionSpread, DistributionZeroRemovesThePanelAndNothingIsWrittenWithoutSwitcher) {
    TestHost host(distributionSite(101).info(switcher, 1002, "102").build());
    Component& tile = loadedTile(host);
    ASSERT_TRUE(tile.panelShown("1"));
    tile.parent("distribution=0");
    host.advance(100);
    EXPECT_THAT(tile.sent(), Contains("PR '1'"));
    EXPECT_FALSE(tile.timerRunning(1));

    TestHost lost(distributionSite(101).info(switcher, 1002, "102").build());
    Component& orphan = lost.create(KELM_PLUGIN_PATH, folder);
    orphan.parent("instance=NO_SUCH_SWITCHER");
    orphan.parent("combinerInstance=Q7_Rtr_Combiner");
    orphan.parent("location=1");
    orphan.parent("distribution=2");
    lost.advance(100);
    orphan.click("1", "MON_1");
    EXPECT_THAT(WithPrefix(orphan.sent(), "IR "), IsEmpty());
    EXPECT_THAT(WithPrefix(orphan.sent(), "IW "), IsEmpty());
}

}  // namespace
