// The TV network switching screen with its own layout and the real distribution and engine tiles.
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
using ::testing::IsEmpty;
using ::testing::Not;

const char* const folder = "Vision_Chain_Desk";
// The expected writes and routes below begin with these device numbers: "IW 40" is a slot write on
// the switcher and "RC 41" a route on the combiner.
const int switcher = 40;
const int combiner = 41;

// Adds entries to location 3, the one studio() assigns to the workstation. Tests call it again to
// add pages or sources to the same location.
void location(SiteBuilder& site, const std::vector<std::pair<std::string, std::string>>& entries) {
    for (const auto& [id, value] : entries) {
        site.configChild("vision_chain_desk.Locations.3", {{"id", id}, {"value", value}});
    }
}

// Adds the entries of a page node, such as Presets and Dist1. The page is reachable only once a
// PAGE_n entry of the location names the node.
void page(SiteBuilder& site, const std::string& node, const std::vector<std::pair<std::string, std::string>>& entries) {
    for (const auto& [id, value] : entries) {
        site.configChild("vision_chain_desk." + node, {{"id", id}, {"value", value}});
    }
}

// Writes each key as a config value of its own below the preset, unlike pages and locations, which
// hold lists of id and value.
void preset(SiteBuilder& site, int p, const std::vector<std::pair<std::string, std::string>>& keys) {
    for (const auto& [key, value] : keys) {
        site.config("vision_chain_desk.Presets." + std::to_string(p) + "." + key, {{"value", value}});
    }
}

// Location 3 "Studio C" with two pages; distribution 5 and 7 feed combiner destinations 50 and 70.
DeskSite studio() {
    // The 4 is the workstation number, which ControlKeysFollowOnlyThePagesDistributions later
    // writes into a slot to let this desk control a distribution.
    DeskSite site(4, "ST3");
    site.router(combiner, 200, 100);
    site.instance("Q7_Rtr_TVPEL", switcher).instance("Q7_Rtr_Combiner", combiner);
    site.areaSetting("TVPEL_Location", "3");
    // OutputClean and MonitorSource2 to MonitorSource4 are left out and PARK is 0, so both ways to
    // a blank monitor key are covered.
    location(site, {{"Name", "Studio C"},
                    {"PAGE_1", "PageNews"},
                    {"PAGE_2", "PageSport"},
                    {"OutputWorld", "11"},
                    {"OutputUK", "12"},
                    {"PARK", "0"},
                    {"MonitorSource1", "15"},
                    {"Monitor1", "81"},
                    {"Monitor2", "82"},
                    {"Monitor3", "83"},
                    {"Monitor4", "84"}});
    site.config("vision_chain_desk.PageNews.Name", {{"value", "News"}})
        .config("vision_chain_desk.PageNews.BGColour", {{"value", "blue"}})
        .config("vision_chain_desk.PageNews.FGColour", {{"value", "white"}});
    // The 0 in Presets makes a gap between two used keys, while Dist3 as 0 and the missing Dist4
    // and Dist5 give the two forms of an unused place.
    page(site, "PageNews", {{"Presets", "1,0,2"}, {"Dist1", "5"}, {"Dist2", "7"}, {"Dist3", "0"}});
    page(site, "PageSport", {{"Presets", "2"}, {"Dist1", "7"}});
    preset(site, 1, {{"Name", "World"}, {"Distribution", "5"}});
    preset(site, 2, {{"Name", "Sport"}, {"Distribution", "7"}, {"Network", "NET2"}, {"Source", "33"}});
    preset(site, 3, {{"Name", "Clean"}, {"Distribution", "7"}, {"Network", "NET3"}, {"DSK", "4"}});
    preset(site, 4, {{"Name", "Orphan dist"}, {"Distribution", "9"}, {"Network", "NET4"}});
    // Distribution 5 has colours for the preset key test, and the leading zero in distribution 7's
    // "070" checks that destinations are compared as numbers.
    site.config("vision_chain_desk.Distributions.5.Destination", {{"value", "50"}})
        .config("vision_chain_desk.Distributions.5.BGColour", {{"value", "red"}})
        .config("vision_chain_desk.Distributions.5.FGColour", {{"value", "yellow"}})
        .config("vision_chain_desk.Distributions.7.Destination", {{"value", "070"}});
    site.configChild("vision_chain_desk.Default_DSK", {{"id", "7"}, {"value", "DSK7"}});
    // These engine sources differ from the routes set below, so no engine counts as used until a
    // test routes or requests its source.
    site.config("vision_chain_desk.GFX_Engines.1.Source", {{"value", "101"}})
        .config("vision_chain_desk.GFX_Engines.2.Source", {{"value", "102"}})
        .config("vision_chain_desk.GFX_Engines.3.Source", {{"value", "103"}});
    site.crosspoint(combiner, 50, 21).crosspoint(combiner, 70, 22);
    return site;
}

// Checks the state straight after creation, with no key pressed: labels, the first page, the order
// of the monitor control's settings and the registrations.
TEST(VisionChainDesk, StartUpBuildsLocationFirstPageAndRegistrations) {
    TestHost host(studio().build());
    Component& screen = host.create(KELM_PLUGIN_PATH, folder);

    EXPECT_EQ(screen.width(), 1280);
    EXPECT_EQ(screen.height(), 960);
    EXPECT_EQ(screen.property("1", "LOCATION", "text"), "Studio C");
    EXPECT_EQ(screen.property("1", "PAGE_1", "text"), "News");
    EXPECT_EQ(screen.property("1", "PAGE_1", "colour.background"), "blue");
    EXPECT_EQ(screen.property("1", "PAGE_1", "colour.led"), "green");
    EXPECT_EQ(screen.property("1", "PAGE_3", "text"), "Page 3");  // no entry: as the layout has it

    EXPECT_EQ(screen.property("1", "MSOURCE_1", "text"), "SRC 11");
    EXPECT_EQ(screen.property("1", "MSOURCE_4", "text"), "");  // PARK is 0
    EXPECT_EQ(screen.property("1", "MSOURCE_5", "text"), "SRC 15");
    EXPECT_EQ(screen.property("1", "MSOURCE_8", "text"), "");  // missing entry
    // The destination map lists Monitor1 to Monitor4 in order, so swapped arguments would show up
    // here.
    EXPECT_TRUE(InOrder(screen.sent(), {"TP 'instance=Q7_Rtr_Combiner' '1' 'DEST_MON'",
                                        "TP 'destmap=81,82,83,84' '1' 'DEST_MON'", "TP 'mask=FULL' '1' 'DEST_MON'"}));

    // Presets 1, 0, 2: the zero is a blank grey key; colours follow the preset's distribution.
    EXPECT_EQ(screen.property("1", "SOURCE_1", "text"), "World");
    EXPECT_EQ(screen.property("1", "SOURCE_1", "colour.background"), "red");
    EXPECT_EQ(screen.property("1", "SOURCE_1", "colour.text"), "yellow");
    EXPECT_EQ(screen.property("1", "SOURCE_2", "text"), "");
    EXPECT_EQ(screen.property("1", "SOURCE_2", "colour.background"), "grey");
    EXPECT_EQ(screen.property("1", "SOURCE_3", "text"), "Sport");

    EXPECT_TRUE(InOrder(screen.sent(), {"TP 'distribution=5' '1' 'DIST_1'", "TP 'location=3' '1' 'DIST_1'"}));
    EXPECT_TRUE(screen.visible("1", "DIST_1"));
    EXPECT_TRUE(screen.visible("1", "DIST_2"));
    for (const char* hidden : {"DIST_3", "DIST_4", "DIST_5", "ORPHAN_1", "ORPHAN_2"}) {
        EXPECT_FALSE(screen.visible("1", hidden)) << hidden;
    }

    // One slot from each registered range: 3003 is the spare engine, 1040 the next slot of
    // distribution 40 and 3190 the controller slot of engine 40, both the upper ends of their
    // ranges.
    EXPECT_TRUE(host.registered(screen, DeviceKind::Info, switcher, 3003));
    EXPECT_TRUE(host.registered(screen, DeviceKind::Info, switcher, 1040));
    EXPECT_TRUE(host.registered(screen, DeviceKind::Info, switcher, 3190));
    EXPECT_TRUE(host.registered(screen, DeviceKind::Router, combiner, 50));
    EXPECT_TRUE(host.registered(screen, DeviceKind::Router, combiner, 70));  // "070" read as 70
    EXPECT_FALSE(host.registered(screen, DeviceKind::Router, combiner, 0));
    EXPECT_EQ(screen.parent("_events"), "");
    EXPECT_EQ(screen.parent("return=x"), "");
}

// This site has no TVPEL_Location setting, so loadScreen destroys the panel and returns before the
// registrations.
TEST(VisionChainDesk, WithoutLocationThePanelGoesAndNothingIsRegistered) {
    DeskSite site(4, "ST3");
    site.instance("Q7_Rtr_TVPEL", switcher);
    TestHost host(site.build());
    Component& screen = host.create(KELM_PLUGIN_PATH, folder);

    EXPECT_THAT(screen.sent(), Contains("PD '1'"));
    EXPECT_FALSE(screen.panelShown("1"));
    // IR and RR are the info and router registrations; both must be missing, not just the visible
    // panel.
    EXPECT_THAT(WithPrefix(screen.sent(), "IR"), IsEmpty());
    EXPECT_THAT(WithPrefix(screen.sent(), "RR"), IsEmpty());
}

// Goes from a full page to a shorter one and then to an empty one, to show what is repainted and
// what is left alone.
TEST(VisionChainDesk, PageKeysRepaintPresetsAndPlaces) {
    TestHost host(studio().build());
    Component& screen = host.create(KELM_PLUGIN_PATH, folder);
    host.runUntilIdle();
    screen.takeSent();

    ASSERT_TRUE(screen.click("1", "PAGE_2"));
    EXPECT_EQ(screen.property("1", "PAGE_1", "colour.led"), "black");
    EXPECT_EQ(screen.property("1", "PAGE_2", "colour.led"), "green");
    EXPECT_EQ(screen.property("1", "SOURCE_1", "text"), "Sport");
    // PageSport lists one preset, so only SOURCE_1 is painted again. SOURCE_3 still reads "Sport"
    // from the first page, although it no longer requests anything.
    EXPECT_EQ(screen.property("1", "SOURCE_3", "text"), "Sport");  // surplus key keeps the old page's paint
    EXPECT_TRUE(screen.visible("1", "DIST_1"));
    EXPECT_FALSE(screen.visible("1", "DIST_2"));

    // A page key without an entry gives an empty page: no presets and every place hidden.
    ASSERT_TRUE(screen.click("1", "PAGE_5"));
    for (int k = 1; k <= 5; ++k) {
        EXPECT_FALSE(screen.visible("1", "DIST_" + std::to_string(k))) << k;
    }
    screen.takeSent();
    ASSERT_TRUE(screen.click("1", "SOURCE_1"));
    // The key may still show the old text, but the page has no preset behind it, so its release
    // must write nothing.
    EXPECT_THAT(WithPrefix(screen.takeSent(), "IW"), IsEmpty());
}

// Covers the two ways to the monitor: a source key sets the source of the monitor control, while a
// tile's event makes the desk route by itself.
TEST(VisionChainDesk, MonitorSourceKeyAndTileMonitorRoute) {
    TestHost host(studio().build());
    Component& screen = host.create(KELM_PLUGIN_PATH, folder);
    host.runUntilIdle();

    ASSERT_TRUE(screen.click("1", "MSOURCE_5"));
    EXPECT_THAT(screen.sent(), Contains("TP 'source=15' '1' 'DEST_MON'"));

    screen.takeSent();
    screen.forceEvent("1", "DIST_2", "monitordist=22");
    // The tile supplies source 22 and the location's Monitor3 entry supplies destination 83.
    EXPECT_THAT(screen.takeSent(), Contains("RC 41 22 83 ',FULL' 0"));
}

TEST(VisionChainDesk, MonitorRouteWithoutMonitor3IsSkipped) {
    DeskSite site = studio();
    site.config("vision_chain_desk.Locations.9.Name", {{"value", "x"}});
    // Location 9 has a name but no Monitor3, so the desk does not stop at start-up and the event
    // reaches the check in routeMonitor.
    site.areaSetting("TVPEL_Location", "9");
    TestHost host(site.build());
    Component& screen = host.create(KELM_PLUGIN_PATH, folder);
    screen.takeSent();
    screen.forceEvent("1", "DIST_1", "monitordist=22");
    EXPECT_THAT(WithPrefix(screen.takeSent(), "RC"), IsEmpty());
}

// One preset configuration with the single slot write it must cause; the name is printed when the
// case fails.
struct PresetCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> keys;
    std::string write;
};

// Each case gets its own site and host, so nothing written by one preset can affect the next. The
// preset is put on a page of its own, and its first key is released.
TEST(VisionChainDesk, PresetRequests) {
    const std::vector<PresetCase> cases = {
        {"bare source", {{"Distribution", "7"}, {"Source", "33"}}, "IW 40 '33' 1007 0"},
        {"no source on 5 takes OutputWorld", {{"Distribution", "5"}}, "IW 40 '11' 1005 0"},
        {"no source elsewhere takes OutputUK", {{"Distribution", "7"}}, "IW 40 '12' 1007 0"},
        {"network with default DSK", {{"Distribution", "7"}, {"Network", "N2"}, {"Source", "33"}},
         "IW 40 '33,N2,Studio C,DSK7' 1007 0"},
        {"network with own DSK", {{"Distribution", "7"}, {"Network", "N2"}, {"DSK", "4"}},
         "IW 40 '12,N2,Studio C,4' 1007 0"},
        {"no default DSK ends with a comma", {{"Distribution", "9"}, {"Network", "N2"}, {"Source", "1"}},
         "IW 40 '1,N2,Studio C,' 1009 0"},
        {"no distribution goes to slot 1000", {{"Source", "1"}}, "IW 40 '1' 1000 0"},
    };
    for (const PresetCase& c : cases) {
        SiteBuilder site = studio();
        preset(site, 6, c.keys);
        page(site, "PageTest", {{"Presets", "6"}});
        location(site, {{"PAGE_3", "PageTest"}});
        TestHost host(site.build());
        Component& screen = host.create(KELM_PLUGIN_PATH, folder);
        ASSERT_TRUE(screen.click("1", "PAGE_3"));
        // Drops what start-up and the page change sent, so that only the traffic of the preset key
        // is compared.
        screen.takeSent();
        ASSERT_TRUE(screen.click("1", "SOURCE_1"));
        const std::vector<std::string> sent = screen.takeSent();
        // Comparing the whole list proves that there was exactly one write, not merely that the
        // expected one is among them.
        EXPECT_EQ(WithPrefix(sent, "IW"), std::vector<std::string>{c.write}) << c.name;
    }
}

// Covers both ways a key can be without a preset, and the split between press and release on a key
// that has one.
TEST(VisionChainDesk, PresetKeysBeyondTheListOrBlankSendNothing) {
    TestHost host(studio().build());
    Component& screen = host.create(KELM_PLUGIN_PATH, folder);
    screen.takeSent();
    ASSERT_TRUE(screen.click("1", "SOURCE_2"));  // preset 0
    ASSERT_TRUE(screen.click("1", "SOURCE_4"));  // beyond "1,0,2"
    EXPECT_THAT(WithPrefix(screen.takeSent(), "IW"), IsEmpty());
    ASSERT_TRUE(screen.press("1", "SOURCE_1"));
    EXPECT_THAT(WithPrefix(screen.takeSent(), "IW"), IsEmpty());  // acts on release only
    ASSERT_TRUE(screen.release("1", "SOURCE_1"));
    // Preset 1 has no source and feeds distribution 5, so the request is the location's
    // OutputWorld, 11, in slot 1005.
    EXPECT_THAT(screen.takeSent(), Contains("IW 40 '11' 1005 0"));
    EXPECT_THAT(screen.debug(), Contains("Vision_Chain_Desk >>>>>> Request=11, Slot=1005"));
}

// The key events are sent in directly, so this checks the command texts and the shared slot 3001
// and does not depend on whether a tile has armed the keys.
TEST(VisionChainDesk, CommandKeys) {
    TestHost host(studio().build());
    Component& screen = host.create(KELM_PLUGIN_PATH, folder);
    screen.takeSent();
    screen.forceEvent("1", "EXECUTE", "button=released");
    screen.forceEvent("1", "SNATCH", "button=released");
    screen.forceEvent("1", "CANCEL", "button=released");
    EXPECT_EQ(WithPrefix(screen.takeSent(), "IW"),
              (std::vector<std::string>{"IW 40 'EXECUTE' 3001 0", "IW 40 'SNATCHBACK' 3001 0",
                                        "IW 40 'CANCEL' 3001 0"}));
}

// Plays the tiles' reports by hand, so each combination can be set without any switcher data.
TEST(VisionChainDesk, ControlKeysFollowTheTiles) {
    TestHost host(studio().build());
    Component& screen = host.create(KELM_PLUGIN_PATH, folder);
    host.runUntilIdle();

    // Place 1 reports EXECUTE and place 2 SNATCHBACK, so both keys must be armed at once: the desk
    // looks for each value in any place.
    screen.forceEvent("1", "DIST_1", "cancontrol=EXECUTE");
    screen.forceEvent("1", "DIST_2", "cancontrol=SNATCHBACK");
    EXPECT_TRUE(screen.enabled("1", "EXECUTE"));
    EXPECT_TRUE(screen.visible("1", "PRIMED"));
    EXPECT_TRUE(screen.enabled("1", "SNATCH"));
    EXPECT_EQ(screen.property("1", "CANCEL", "text"), "Confirm");
    EXPECT_EQ(screen.property("1", "CANCEL", "colour.background"), "green");

    // SNATCHBACK gives way to EXECUTE: SNATCH and "Confirm" stay until neither is reported.
    screen.forceEvent("1", "DIST_2", "cancontrol=EXECUTE");
    // Now only place 2 reports, with EXECUTE. No place says SNATCHBACK any more, yet SNATCH stays
    // enabled because one of the two values is still present.
    screen.forceEvent("1", "DIST_1", "cancontrol=DISABLE");
    EXPECT_TRUE(screen.enabled("1", "SNATCH"));
    EXPECT_EQ(screen.property("1", "CANCEL", "text"), "Confirm");

    // With every place at DISABLE all keys and the CANCEL text return to rest.
    screen.forceEvent("1", "DIST_2", "cancontrol=DISABLE");
    EXPECT_FALSE(screen.enabled("1", "EXECUTE"));
    EXPECT_FALSE(screen.enabled("1", "SNATCH"));
    EXPECT_FALSE(screen.visible("1", "PRIMED"));
    EXPECT_EQ(screen.property("1", "CANCEL", "text"), "CANCEL");
    EXPECT_EQ(screen.property("1", "CANCEL", "colour.background"), "grey");
}

// The real tiles report what this workstation may do on their distributions. A page whose
// places hide distribution 5 shows nothing of what distribution 5 allows, while a place that
// keeps its distribution keeps its report across pages.
TEST(VisionChainDesk, ControlKeysFollowOnlyThePagesDistributions) {
    DeskSite site = studio();
    // PageThree keeps distribution 7 on place 2 and leaves place 1 empty, so distribution 5 drops
    // off the page while place 2 does not change.
    location(site, {{"PAGE_3", "PageThree"}});
    page(site, "PageThree", {{"Dist2", "7"}});
    site.info(switcher, 2005, "4");  // workstation 4 may execute distribution 5
    TestHost host(site.build());
    Component& screen = host.create(KELM_PLUGIN_PATH, folder);
    host.advance(400);
    // These are required, not just expected: the later checks for disabled keys would prove
    // nothing if EXECUTE had not been enabled first.
    ASSERT_TRUE(screen.enabled("1", "EXECUTE"));
    ASSERT_TRUE(screen.visible("1", "PRIMED"));

    ASSERT_TRUE(screen.click("1", "PAGE_3"));
    EXPECT_FALSE(screen.visible("1", "DIST_1"));
    EXPECT_FALSE(screen.enabled("1", "EXECUTE"));
    EXPECT_FALSE(screen.visible("1", "PRIMED"));
    // The hidden tile still follows distribution 5; it is not this page's.
    host.setSlot(switcher, 2005, "1004");
    host.advance(400);
    EXPECT_FALSE(screen.enabled("1", "SNATCH"));
    EXPECT_EQ(screen.property("1", "CANCEL", "text"), "CANCEL");

    // Back on the first page distribution 5 is shown again, with what its tile last reported.
    ASSERT_TRUE(screen.click("1", "PAGE_1"));
    EXPECT_TRUE(screen.enabled("1", "SNATCH"));
    EXPECT_EQ(screen.property("1", "CANCEL", "text"), "Confirm");

    // A place given another distribution waits for its tile's report on it.
    host.setSlot(switcher, 2005, "4");
    host.runUntilIdle();
    ASSERT_TRUE(screen.enabled("1", "EXECUTE"));
    // Place 1 goes from 5 to 7, so the stored EXECUTE is reset. The keys are checked at once,
    // before a tile could report on distribution 7.
    ASSERT_TRUE(screen.click("1", "PAGE_2"));  // place 1 now shows distribution 7
    EXPECT_FALSE(screen.enabled("1", "EXECUTE"));
    EXPECT_FALSE(screen.visible("1", "PRIMED"));
}

// Follows revertives through the lists to the timer and the rule, with one engine for each
// outcome.
TEST(VisionChainDesk, OrphanRuleAfterRevertivesSettle) {
    TestHost host(studio().build());
    Component& screen = host.create(KELM_PLUGIN_PATH, folder);
    host.runUntilIdle();
    // Lets the timer started by the first polled values run out, so the timer checked below comes
    // from this test's own changes.
    host.advance(1000);

    // Engine 1's source 101 is routed to a distribution, engine 2's 102 is requested next,
    // engine 3's 103 is nowhere: only engine 3 is an orphan. Engine 4 belongs to another location.
    host.setCrosspoint(combiner, 50, 101);
    host.setSlot(switcher, 1007, "102");
    // Controller slots begin at 3151, so engine e is at 3150 + e. The text must equal the
    // location's name for the engine to be judged.
    for (int e = 1; e <= 3; ++e) host.setSlot(switcher, 3150 + e, "Studio C");
    host.setSlot(switcher, 3154, "Studio A");
    host.runUntilIdle();
    // The revertives have arrived but the time has not passed, so the timer runs and the orphan
    // place is still hidden.
    EXPECT_TRUE(screen.timerRunning(2));
    EXPECT_FALSE(screen.visible("1", "ORPHAN_1"));

    // 800 ms is the desk's settling time; at this point the rule runs once for the whole burst.
    host.advance(800);
    EXPECT_TRUE(screen.visible("1", "ORPHAN_1"));
    EXPECT_FALSE(screen.visible("1", "ORPHAN_2"));
    EXPECT_TRUE(InOrder(screen.sent(), {"TP 'engine=3' '1' 'ORPHAN_1'", "TP 'location=3' '1' 'ORPHAN_1'",
                                        "TP 'state=ORPHAN' '1' 'ORPHAN_1'"}));
    EXPECT_THAT(screen.debug(), Contains("Vision_Chain_Desk >>>>>> GFX Engine=1 is not an orphan"));
    EXPECT_THAT(screen.debug(), Contains("Vision_Chain_Desk >>>>>> GFX Engine=2 is not an orphan"));
    EXPECT_THAT(screen.debug(),
                Contains("Vision_Chain_Desk >>>>>> GFX Engine=3 Control Loc Revertive=Studio C, My Loc=Studio C "
                         "iIsInDist=-1 and iIsInRequest=-1 If both=-1 its an orphan"));
    // Engine 4 is controlled by Studio A and is skipped before the search, so it gets no message
    // of either kind.
    EXPECT_THAT(screen.debug(), Not(Contains(::testing::HasSubstr("GFX Engine=4"))));

    // Once 103 is routed to a distribution the orphan place empties at the next evaluation.
    host.setCrosspoint(combiner, 70, 103);
    host.advance(800);
    EXPECT_FALSE(screen.visible("1", "ORPHAN_1"));
}

// With two orphans every run of the rule tells the orphan tile engine 1 and then engine 3. The
// pop-up the operator opened on engine 3 outlives the runs that any next change starts, and its
// key still acts on engine 3.
TEST(VisionChainDesk, OrphanPopupStaysOpenWhileSeveralEnginesAreOrphaned) {
    DeskSite site = studio();
    location(site, {{"DSK2_Fill", "30"}});
    // Engine 3's fill source 21 and the location's DSK2_Fill destination 30 are the numbers by
    // which the last check tells which engine the pop-up acts on.
    site.config("vision_chain_desk.GFX_Engines.3.FillSource", {{"value", "21"}});
    TestHost host(site.build());
    Component& screen = host.create(KELM_PLUGIN_PATH, folder);
    host.runUntilIdle();
    host.advance(1000);
    // Sources 101 and 103 are neither routed nor requested, so engines 1 and 3 are both orphans
    // and share the one tile.
    for (const int e : {1, 3}) host.setSlot(switcher, 3150 + e, "Studio C");
    host.advance(800);
    Component& tile = screen.child("ORPHAN_1");
    // The rule goes through the engines in rising order, so engine 3 is the last one the tile is
    // told.
    ASSERT_EQ(tile.parent("return=engine"), "engine=3");
    host.advance(100);
    ASSERT_TRUE(tile.click("1", "BACKGROUND"));
    ASSERT_TRUE(tile.panelShown("2"));

    // A next source requested and a routing change: two more runs of the rule.
    host.setSlot(switcher, 1005, "33");
    host.advance(1000);
    host.setCrosspoint(combiner, 70, 44);
    host.advance(1000);
    EXPECT_TRUE(screen.visible("1", "ORPHAN_1"));
    EXPECT_TRUE(tile.panelShown("2"));
    EXPECT_EQ(tile.property("1", "CONTROLLER", "text"), "Studio C");
    tile.takeSent();
    ASSERT_TRUE(tile.click("2", "DSK"));
    // The route takes 21 to 30, so the open pop-up still acts on engine 3 although each run named
    // engine 1 in between.
    EXPECT_THAT(WithPrefix(tile.takeSent(), "RC "), ::testing::ElementsAre("RC 11 21 30 ',' 0"));
}

// Covers revertives that reach the desk but do not concern the orphan rule, which must not be
// started by them.
TEST(VisionChainDesk, SpareEngineAndUntrackedRevertivesStartNoTimer) {
    TestHost host(studio().build());
    Component& screen = host.create(KELM_PLUGIN_PATH, folder);
    host.runUntilIdle();
    host.advance(1000);
    // The start-up timer must have run out first, or the final check could not tell an old timer
    // from a new one.
    ASSERT_FALSE(screen.timerRunning(2));

    host.setSlot(switcher, 3003, "ENG 9");
    // Destination 60 belongs to no distribution in this site. The revertive is handed to the desk
    // directly, to show that combinerChanged drops it before the timer.
    host.injectRevertive(DeviceKind::Router, combiner, 60, 5, "");
    host.runUntilIdle();
    EXPECT_EQ(screen.property("1", "GFX_SPARE", "text"), "ENG 9");
    EXPECT_FALSE(screen.timerRunning(2));
}

}  // namespace
