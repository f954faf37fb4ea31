// The master-control key grid. Most tests place recording stubs as keys, to see exactly what the
// grid gives each key; the last ones place the real destination keys.
#include "panel_host/testing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace panel_host;
using panel_host::testing::InOrder;
using panel_host::testing::TestHost;
using panel_host::testing::WithPrefix;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

const char* const folder = "components/mcrRouter/hubXptKeyMatrix";
const std::string defaultLayout = std::string(folder) + "/default.kelm_ui";
const int router = 5;

// A layout of stub keys with the given ids, plus a title that is not a key.
std::string stubKeys(const std::vector<std::string>& ids) {
    // The title line gives the layout a component that must stay out of the key count and receive
    // no map entry.
    std::string text = "label title\n";
    for (const std::string& id : ids) {
        text += "stub " + id + " key\n";
    }
    return text;
}

// Page n is read from entry 1000 + n of database 6. Page 0 has a zero in the middle and one number
// too few for four keys, page 1 holds no number, page 2 has no entry unless a test adds one, and
// page 3 fills four keys. Entry 1100 is the device map that pagedevice=1 selects.
SiteBuilder gridSite(const std::vector<std::string>& keyIds = {"1", "2", "3", "4"}) {
    SiteBuilder site;
    site.router(router, 32, 32)
        .instance("rtr", router)
        .name(router, 6, 1000, "3,0,7")
        .name(router, 6, 1001, "!!!")
        .name(router, 6, 1003, "9,10,11,12")
        .name(router, 6, 1100, "21,22")
        .layout(defaultLayout, stubKeys(keyIds));
    return site;
}

// The buttonIndex each key got last, in key-id order given.
std::vector<std::string> lastIndexes(Component& grid, const std::vector<std::string>& ids,
                                     const std::string& param = "buttonIndex") {
    std::vector<std::string> indexes;
    for (const std::string& id : ids) {
        // A dash marks a key that never got the parameter, which keeps it apart from a key cleared
        // with 0.
        std::string last = "-";
        for (const std::string& text : grid.child(id).received()) {
            // Matching from position 0 with the equals sign included keeps a longer name that
            // merely starts or ends with the parameter from counting.
            if (text.rfind(param + "=", 0) == 0) {
                // Skips the name and the equals sign: for "buttonIndex=12" that is 11 + 1
                // characters, leaving "12". A later match overwrites an earlier one, so the last
                // value sent wins.
                last = text.substr(param.size() + 1);
            }
        }
        indexes.push_back(last);
    }
    return indexes;
}

TEST(hubXptKeyMatrixStart, ParametersGivenAtPlacementReachTheDefaultLayoutsKeys) {
    TestHost host(gridSite().build());
    Component& grid = host.create(KELM_PLUGIN_PATH, folder);
    grid.parent("instance=rtr");
    grid.parent("pageindex=0");
    grid.parent("tallyStyle=bigTally");
    // The parameters above arrive before the keys are placed; running the clock lets the grid's
    // start-up timers place them and deal out the page.
    host.advance(200);

    EXPECT_EQ(grid.panelFile("1"), defaultLayout);
    EXPECT_THAT(grid.sent(), Contains("RR 5 1 1"));
    // Page 0 is "3,0,7": its zero stays in second position instead of being skipped, and the
    // fourth key, beyond the end of the map, gets 0.
    EXPECT_THAT(lastIndexes(grid, {"1", "2", "3", "4"}), ElementsAre("3", "0", "7", "0"));
    // The order matters here: a key learns its instance before it is told which index to show.
    EXPECT_TRUE(InOrder(grid.child("1").received(), {"instance=rtr", "index=-1", "selectedIndex=0", "buttonIndex=3"}));
    EXPECT_EQ(grid.parent("return=buttonGridCount"), "buttonGridCount=4");
}

TEST(hubXptKeyMatrixStart, ALayoutChosenBeforeTheFirstTimerStays) {
    TestHost host(gridSite().layout(std::string(folder) + "/layouts/six.kelm_ui", stubKeys({"1", "2", "3", "4", "5", "6"})).build());
    Component& grid = host.create(KELM_PLUGIN_PATH, folder);
    grid.parent("layout=six");
    grid.parent("instance=rtr");
    grid.parent("pageindex=3");
    host.advance(200);

    EXPECT_EQ(grid.panelFile("1"), std::string(folder) + "/layouts/six.kelm_ui");
    // The default layout must not even be loaded briefly before the chosen one.
    EXPECT_THAT(grid.sent(), Not(Contains("PS '1' '" + defaultLayout + "'")));
    // Page 3 has four numbers, so keys 5 and 6 of the larger layout are cleared.
    EXPECT_THAT(lastIndexes(grid, {"1", "2", "3", "4", "5", "6"}), ElementsAre("9", "10", "11", "12", "0", "0"));
}

TEST(hubXptKeyMatrixPages, KeysAreOrderedByNumber) {
    // Twelve plain numbers in scrambled order, plus "title2" and "07", which do not count as keys.
    // Sorted as text, 10, 11 and 12 would come straight after 1, and key 10 would get 102 instead
    // of 110.
    const std::vector<std::string> ids{"10", "2", "title2", "1", "07", "11", "3", "4", "5", "6", "7", "8", "9", "12"};
    TestHost host(gridSite(ids).name(router, 6, 1002, "101,102,103,104,105,106,107,108,109,110,111,112").build());
    Component& grid = host.create(KELM_PLUGIN_PATH, folder);
    grid.parent("instance=rtr");
    grid.parent("pageindex=2");
    host.advance(200);

    EXPECT_EQ(grid.parent("return=buttonGridCount"), "buttonGridCount=12");
    EXPECT_THAT(lastIndexes(grid, {"1", "2", "9", "10", "11", "12"}), ElementsAre("101", "102", "109", "110", "111", "112"));
    // The "07" component exists in the layout but is sent nothing at all, not even the instance.
    EXPECT_THAT(grid.child("07").received(), IsEmpty());
}

TEST(hubXptKeyMatrixPages, EmptyAndMissingPagesClearEveryKey) {
    const std::vector<std::string> ids{"1", "2", "3", "4"};
    TestHost host(gridSite().build());
    Component& grid = host.create(KELM_PLUGIN_PATH, folder);
    grid.parent("instance=rtr");
    host.advance(200);

    // Once the keys are placed, a page change takes effect within the call, so the clock is not
    // advanced before checking.
    grid.parent("pageindex=0");
    EXPECT_THAT(lastIndexes(grid, ids), ElementsAre("3", "0", "7", "0"));
    grid.parent("pageindex=1");  // "!!!"
    EXPECT_THAT(lastIndexes(grid, ids), ElementsAre("0", "0", "0", "0"));
    // Going back to page 0 puts 3 and 7 on the keys again; without it the zeros left by page 1
    // would satisfy the next check even if page 7 cleared nothing.
    grid.parent("pageindex=0");
    grid.parent("pageindex=7");  // no entry at all
    EXPECT_THAT(lastIndexes(grid, ids), ElementsAre("0", "0", "0", "0"));
    // The page number is kept as a setting although it has no entry.
    EXPECT_THAT(grid.parent("return=all"), ::testing::HasSubstr("pageIndex=7"));

    // A map passed directly, with the full map for every key first.
    grid.parent("passfullmap=TRUE");
    grid.parent("map=4,5");
    EXPECT_THAT(lastIndexes(grid, ids), ElementsAre("4", "5", "0", "0"));
    // The full map has to come first, so that a key already holds it when its own index arrives.
    EXPECT_TRUE(InOrder(grid.child("1").received(), {"fullMap=4,5", "buttonIndex=4"}));
}

TEST(hubXptKeyMatrixPages, DeviceMapsAndMapChangesInTheDatabase) {
    const std::vector<std::string> ids{"1", "2", "3", "4"};
    TestHost host(gridSite().build());
    Component& grid = host.create(KELM_PLUGIN_PATH, folder);
    grid.parent("instance=rtr");
    grid.parent("pageindex=0");
    host.advance(200);

    grid.parent("pagedevice=1");
    // Entry 1100 is "21,22"; keys past its end get a device index of 0, as with the page map.
    EXPECT_THAT(lastIndexes(grid, ids, "deviceindex"), ElementsAre("21", "22", "0", "0"));

    // Rewrites the entry of the page on show. Two keys may carry the same number, so "8,8" is
    // dealt out as it stands.
    host.setName(router, 6, 1000, "8,8");
    host.runUntilIdle();
    EXPECT_THAT(lastIndexes(grid, ids), ElementsAre("8", "8", "0", "0"));

    // Another page's entry only leaves a trace.
    host.setName(router, 6, 1003, "1,1,1,1");
    // Page 3 is not on show, so its new entry must leave the keys at the values from entry 1000.
    host.runUntilIdle();
    EXPECT_THAT(lastIndexes(grid, ids), ElementsAre("8", "8", "0", "0"));
    EXPECT_THAT(grid.debug(), Contains("hubXptKeyMatrix:  Map Database change:  Dev: 5  DB: 6  Index: 1003  Value: 1,1,1,1\n"));
}

TEST(hubXptKeyMatrixEvents, PassesKeyEventsUpAndMovesTheSelection) {
    TestHost host(gridSite().build());
    Component& grid = host.create(KELM_PLUGIN_PATH, folder);
    grid.parent("instance=rtr");
    host.advance(200);

    // An index event does two things: it goes up to the parent unchanged, and its number is sent
    // to the keys as selectedIndex, key 3 that raised it included.
    grid.child("3").emit("index=12");
    // An event of another kind is passed up as well but leaves the selection at 12.
    grid.child("2").emit("VESK.State.x=Active");
    host.runUntilIdle();
    EXPECT_THAT(grid.notifications(), ElementsAre("index=12", "VESK.State.x=Active"));
    EXPECT_THAT(lastIndexes(grid, {"1", "2", "3", "4"}, "selectedIndex"), ElementsAre("12", "12", "12", "12"));

    // The parent can move the selection too, without a key press.
    grid.parent("selectedIndex=5");
    EXPECT_THAT(lastIndexes(grid, {"1", "4"}, "selectedIndex"), ElementsAre("5", "5"));
}

TEST(hubXptKeyMatrixParameters, HandsOtherParametersToEveryKey) {
    TestHost host(gridSite().build());
    Component& grid = host.create(KELM_PLUGIN_PATH, folder);
    grid.parent("instance=rtr");
    // Given before any key exists, so the grid has to store these and deliver them once the layout
    // is placed. Only the 1.1 address reaches the keys; 1.2 does not.
    grid.parent("subcomponent.1.1.destButtonStyle=wide");
    grid.parent("subcomponent.1.2.x=1");
    host.advance(200);

    // The part after the dot is dropped on the way: the keys receive plain tallyStyle.
    grid.parent("tallyStyle.extra=mcrRtrDestTally");
    EXPECT_THAT(lastIndexes(grid, {"1", "4"}, "tallyStyle"), ElementsAre("mcrRtrDestTally", "mcrRtrDestTally"));
    EXPECT_THAT(lastIndexes(grid, {"1", "4"}, "destButtonStyle"), ElementsAre("wide", "wide"));
    EXPECT_THAT(grid.child("1").received(), Not(Contains("x=1")));

    grid.parent("MapDB=7");
    grid.parent("mapgroup=video");
    // Names come back in the grid's own spelling, whatever case they were set in: mapgroup is
    // listed as MapGroup.
    const std::string settings = grid.parent("return=all");
    // The layout setting stays empty when none was chosen, even though the default layout is on
    // show.
    EXPECT_THAT(settings, ::testing::StartsWith("layout=\n"));
    // MapOffset and passFullMap appear with their defaults, and the stored subcomponent parameter
    // follows the dashed line.
    EXPECT_THAT(settings, ::testing::EndsWith("\nMapGroup=video\nMapDB=7\nMapOffset=1000\npassFullMap=false\n"
                                              "---------------------------\nsubComponent.1.1.destButtonStyle=wide"));
}

TEST(hubXptKeyMatrixParameters, ListsItsOwnAndTheFirstKeysEventsAndCommands) {
    TestHost host(gridSite().build());
    Component& grid = host.create(KELM_PLUGIN_PATH, folder);
    host.advance(200);
    // The stub's reply is separated by commas; the grid appends it to its own commands with one
    // entry to a line.
    grid.child("1").answer("_commands", "buttonIndex=[value],selectedIndex=[value]");

    EXPECT_EQ(grid.parent("_commands"), "MapOffset=[value]\nmap=[value]\npageIndex=[value]\nbuttonIndex=[value]\nselectedIndex=[value]");
    EXPECT_EQ(grid.parent("return=_events"), "_events=buttonGridCount=[value]");
    // A single setting is not answered by name, although return=all lists it.
    EXPECT_EQ(grid.parent("return=pageIndex"), "");
}

TEST(hubXptKeyMatrixParameters, ResolvesTheMapRouterOfACompositeInstance) {
    // The instance leads to the map router in steps: studio is composite, its maps group names
    // videomaps, and that refers to device 9. Only router 9 holds "31", so finding it on key 1
    // proves that the map was not read from router 5.
    TestHost host(gridSite()
                      .config("instances.studio", {{"composite", "YES"}})
                      .config("instances.studio.maps", {{"instance", "videomaps"}})
                      .config("instances.videomaps", {{"ref", "device=9,offset=0"}})
                      .name(9, 6, 1000, "31")
                      .build());
    Component& grid = host.create(KELM_PLUGIN_PATH, folder);
    grid.parent("instance=studio");
    grid.parent("mapgroup=maps");
    grid.parent("pageindex=0");
    host.advance(200);

    EXPECT_THAT(grid.sent(), Contains("RR 9 1 1"));
    EXPECT_THAT(lastIndexes(grid, {"1", "2"}), ElementsAre("31", "0"));
}

// The real keys of the repository's default layout, on two pages.
TEST(hubXptKeyMatrixWithKeys, PagesOfDestinationKeysShowTheirTallies) {
    // Destination 2 carries source 20 and destination 10 carries source 0, which the tally shows
    // as parked. Both are shown by key 2, on page 0 and page 1 in turn.
    SiteBuilder site;
    site.router(router, 32, 32)
        .instance("rtr", router)
        .name(router, 6, 1000, "1,2,3,4,5,6,7,8")
        .name(router, 6, 1001, "9,10,11,12")
        .crosspoint(router, 2, 20)
        .crosspoint(router, 10, 0);
    TestHost host(site.build());
    Component& grid = host.create(KELM_PLUGIN_PATH, folder);
    grid.parent("instance=rtr");
    grid.parent("pageindex=0");
    host.advance(200);

    // Stops the test if a stub was placed, since the texts checked below come from the real key's
    // panel.
    ASSERT_FALSE(grid.child("2").isStub());
    EXPECT_EQ(grid.child("2").property("1", "dest", "text"), " DST 2 ");
    EXPECT_EQ(grid.child("2").property("1", "tally", "text"), " SRC 20 ");

    grid.parent("pageindex=1");
    // Gives the router's answer for the new destinations time to reach the tallies.
    host.advance(10);
    EXPECT_EQ(grid.child("2").property("1", "tally", "text"), " [Park] ");
    // Page 1 has four numbers, so key 5 falls from destination 5 to 0: its text goes blank and it
    // can no longer be pressed.
    EXPECT_EQ(grid.child("5").property("1", "dest", "text"), "");
    EXPECT_FALSE(grid.child("5").enabled("1", "dest"));

    // Key 1 stands for destination 9 on this page. The press goes up as index=9 and returns to the
    // keys as the selection, which lights key 1 and leaves key 2, at destination 10, unselected.
    ASSERT_TRUE(grid.child("1").press("1", "dest"));
    EXPECT_THAT(grid.notifications(), Contains("index=9"));
    EXPECT_EQ(grid.child("1").property("1", "dest", "statesheet"), "hubXptOutKey_Selected");
    EXPECT_EQ(grid.child("2").property("1", "dest", "statesheet"), "hubXptOutKey_Unselected");
}

}  // namespace
