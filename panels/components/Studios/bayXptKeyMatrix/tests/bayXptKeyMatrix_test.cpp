// The studio key grid. Most tests place recording stubs as keys, to see exactly what the grid
// gives each key; the last one places the real studio destination keys.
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

const char* const folder = "components/Studios/bayXptKeyMatrix";
// The layout that the grid shows when the parent names none; the first test checks this path on
// panel 1.
const std::string defaultLayout = std::string(folder) + "/default.kelm_ui";
const int router = 5;

// A layout of stub keys with the given ids, plus a title that is not a key.
std::string stubKeys(const std::vector<std::string>& ids) {
    // The title's id is not a number, so each layout holds a control that the grid has to pass
    // over.
    std::string text = "label TITLE\n";
    for (const std::string& id : ids) {
        text += "stub " + id + " key\n";
    }
    return text;
}

// Two keys more than the longest map in gridSite has entries, so keys 5 and 6 show what becomes of
// keys beyond the end of a map.
const std::vector<std::string> sixKeys{"1", "2", "3", "4", "5", "6"};

// Page n has its map in database 6 at index 1000 + n. Page 0 has a 0 in third place, page 1 holds
// the empty marker, and page 3 is a plain map of four. Page 2 is left out for the test that brings
// its own.
SiteBuilder gridSite(const std::vector<std::string>& keyIds = sixKeys) {
    SiteBuilder site;
    site.router(router, 200, 200)
        .instance("rtr", router)
        .name(router, 6, 1000, "101,102,0,104")
        .name(router, 6, 1001, "!!!")
        .name(router, 6, 1003, "9,10,11,12")
        .layout(defaultLayout, stubKeys(keyIds));
    return site;
}

// What each key got last under param, in the given key order ("-" for nothing).
std::vector<std::string> lastValues(Component& grid, const std::vector<std::string>& ids,
                                    const std::string& param = "buttonIndex") {
    std::vector<std::string> values;
    for (const std::string& id : ids) {
        // The dash tells a key that got nothing apart from one that got an empty value.
        std::string last = "-";
        for (const std::string& text : grid.child(id).received()) {
            // Matches only at the start of the text and with the equals sign, so "index" finds
            // neither "buttonIndex=101" nor "selectedIndex=0".
            if (text.rfind(param + "=", 0) == 0) {
                // Later matches overwrite earlier ones, which leaves the last. For
                // "buttonIndex=101" the name has 11 characters, so the value starts at position
                // 12.
                last = text.substr(param.size() + 1);
            }
        }
        values.push_back(last);
    }
    return values;
}

// The extra parameters go in after the instance and before the page, so they are already known
// when the keys are given their destinations. Time then advances so that delayed work is done
// before the test looks.
Component& gridOnPage(TestHost& host, const std::string& page, const std::vector<std::string>& before = {}) {
    Component& grid = host.create(KELM_PLUGIN_PATH, folder);
    grid.parent("instance=rtr");
    for (const std::string& text : before) {
        grid.parent(text);
    }
    grid.parent("pageindex=" + page);
    host.advance(200);
    return grid;
}

TEST(bayXptKeyMatrixPages, KeysGetTheirDestinationAndPage) {
    TestHost host(gridSite().build());
    Component& grid = gridOnPage(host, "0");

    EXPECT_EQ(grid.panelFile("1"), defaultLayout);
    EXPECT_THAT(grid.sent(), Contains("RR 5 1 1"));
    // Key 3 gets 0 from the map itself, keys 5 and 6 because the map has only four entries.
    EXPECT_THAT(lastValues(grid, sixKeys), ElementsAre("101", "102", "0", "104", "0", "0"));
    // Keys whose destination is 0 are not told the page at all, hence the dashes.
    EXPECT_THAT(lastValues(grid, sixKeys, "pageindex"), ElementsAre("0", "0", "-", "0", "-", "-"));
    // The order matters to a key: it has its instance before its destination, and the page follows
    // the destination.
    EXPECT_TRUE(InOrder(grid.child("1").received(),
                        {"instance=rtr", "index=-1", "selectedIndex=0", "buttonIndex=101", "pageindex=0"}));
    EXPECT_THAT(grid.debug(), Contains("bayXptKeyMatrix: sending buttonIndex='0' to button 3\n"));

    // An empty page ("!!!") blanks every key.
    grid.parent("pageindex=1");
    EXPECT_THAT(lastValues(grid, sixKeys), ElementsAre("0", "0", "0", "0", "0", "0"));
}

// Thirteen ids but twelve keys, as "012" does not count. Sorted as text, 10 would come straight
// after 1 and get 102; in numeric order it is the tenth key and gets 110.
TEST(bayXptKeyMatrixPages, OnlyNumericIdsAreKeysInNumericOrder) {
    const std::vector<std::string> ids{"10", "2", "1", "012", "11", "3", "4", "5", "6", "7", "8", "9", "12"};
    TestHost host(gridSite(ids).name(router, 6, 1002, "101,102,103,104,105,106,107,108,109,110,111,112").build());
    Component& grid = gridOnPage(host, "2");

    EXPECT_EQ(grid.parent("return=buttonGridCount"), "buttonGridCount=12");
    EXPECT_THAT(lastValues(grid, {"1", "2", "9", "10", "11", "12"}),
                ElementsAre("101", "102", "109", "110", "111", "112"));
    EXPECT_THAT(grid.child("012").received(), IsEmpty());
}

TEST(bayXptKeyMatrixPages, MapDatabaseChangesOfTheShownPageResendIt) {
    TestHost host(gridSite().build());
    Component& grid = gridOnPage(host, "3");
    // The index is the offset plus the page: 1000 + 3 = 1003.
    EXPECT_THAT(grid.debug(), Contains("bayXptKeyMatrix: Init pageIndex=3, +MapOffset=1003, iDev_Router=5, iMapDB=6, "
                                       "sMapString=9,10,11,12\n"));
    EXPECT_THAT(lastValues(grid, sixKeys), ElementsAre("9", "10", "11", "12", "0", "0"));

    // The new map is shorter than the old one, so keys 3 and 4 must fall back to 0 and not keep 11
    // and 12.
    host.setName(router, 6, 1003, "20,21");
    host.runUntilIdle();
    EXPECT_THAT(lastValues(grid, sixKeys), ElementsAre("20", "21", "0", "0", "0", "0"));
    EXPECT_THAT(grid.debug(), Contains("bayXptKeyMatrix:  Map changed - reloading page 3\n"));

    const size_t before = grid.child("1").received().size();
    // Index 1004 belongs to page 4, which is not shown: the change is logged, but key 1 receives
    // nothing more.
    host.setName(router, 6, 1004, "30");
    host.runUntilIdle();
    EXPECT_EQ(grid.child("1").received().size(), before);
    EXPECT_THAT(grid.debug(), Contains("bayXptKeyMatrix:  Map Database change:  Dev: 5  DB: 6  Index: 1004  Value: 30\n"));

    // A map passed directly, the whole map first when asked for.
    grid.parent("passfullmap=True");
    grid.parent("map=4,5");
    // The whole map comes before the key's own entry, and the page stays 3 although the map did
    // not come from the router.
    EXPECT_TRUE(InOrder(grid.child("1").received(), {"fullMap=4,5", "buttonIndex=4", "pageindex=3"}));
}

TEST(bayXptKeyMatrixEvents, PassesKeyEventsUpAndMovesTheSelection) {
    TestHost host(gridSite().build());
    Component& grid = gridOnPage(host, "0");

    // An index event does two things: it goes up to the parent, and its value becomes the
    // selectedIndex of all six keys, the sender included. The other two events go up unchanged and
    // leave the selection at 57.
    grid.child("2").emit("index=57");
    grid.child("4").emit("CFStatus=Top");
    grid.child("5").emit("state.x=1");
    host.runUntilIdle();
    EXPECT_THAT(grid.notifications(), ElementsAre("index=57", "CFStatus=Top", "state.x=1"));
    EXPECT_THAT(lastValues(grid, sixKeys, "selectedIndex"), ElementsAre("57", "57", "57", "57", "57", "57"));

    // The parent can move the selection as well, without any key event.
    grid.parent("selectedIndex=7");
    EXPECT_THAT(lastValues(grid, {"1", "6"}, "selectedIndex"), ElementsAre("7", "7"));
}

TEST(bayXptKeyMatrixParameters, StoredAndUnknownParametersReachEveryKey) {
    TestHost host(gridSite().build());
    // The parameter under 1.1 is meant for the keys and reaches them without its prefix, as
    // "tallyStyle=Big". The one under 1.2 must not reach them.
    Component& grid = gridOnPage(host, "0", {"subcomponent.1.1.tallyStyle=Big", "subcomponent.1.2.x=y"});

    EXPECT_THAT(lastValues(grid, sixKeys, "tallyStyle"), ElementsAre("Big", "Big", "Big", "Big", "Big", "Big"));
    EXPECT_THAT(grid.child("1").received(), Not(Contains("x=y")));

    grid.parent("colour=red");
    grid.parent("pagedevice=1");  // studio pages have no device maps: a key parameter like any other
    EXPECT_THAT(lastValues(grid, {"1", "6"}, "colour"), ElementsAre("red", "red"));
    EXPECT_THAT(lastValues(grid, {"1", "6"}, "pagedevice"), ElementsAre("1", "1"));
    EXPECT_THAT(WithPrefix(grid.sent(), "RN 5 6 1100"), IsEmpty());

    // Only the stored 1.1 parameter is listed after the settings, spelt "subComponent" although it
    // was sent in lower case. The plain parameters passed on to the keys do not appear.
    EXPECT_EQ(grid.parent("return=all"),
              "layout=\nlayout.bayXptKeyMatrix12.kelm_ui=false\nlayout.default.kelm_ui=false\nMapDB=6\nMapOffset=1000\npassFullMap=false\n"
              "pageIndex=0\n---------------------------\nsubComponent.1.1.tallyStyle=Big");
    // The grid's answer joins its own event with those that key 1 reports, turning the key's
    // comma-separated list into one line per event.
    grid.child("1").answer("_events", "index=*,destTally=*");
    EXPECT_EQ(grid.parent("return=_events"), "_events=buttonGridCount=[value]\nindex=*\ndestTally=*");
    EXPECT_EQ(grid.parent("return=pageIndex"), "");
}

// The repository's default layout with the real keys: tallies, selection and the on-air lamp
// that a key finds through the page it was given.
TEST(bayXptKeyMatrixWithKeys, PagesOfStudioKeys) {
    SiteBuilder site;
    // The second places of entries 4001 and 5001 are 77 and 4, the GPI that is set to 1. The other
    // places are 0, so on page 1 only key 2 can show the on-air lamp. Destination 2 carries source
    // 20 for the check of page 0, and destination 10 carries source 0 for page 1.
    site.router(router, 32, 32)
        .instance("rtr", router)
        .name(router, 6, 1000, "1,2,3,4,5,6,7,8")
        .name(router, 6, 1001, "9,10,11,12")
        .name(router, 8, 1001, "9,10,11,12")
        .name(router, 8, 4001, "0,77,0,0")
        .name(router, 8, 5001, "0,4,0,0")
        .name(router, 8, 6001, "1")
        .name(router, 8, 8001, "-1|-1")
        .gpi(77, 4, 1)
        .crosspoint(router, 2, 20)
        .crosspoint(router, 10, 0);
    TestHost host(site.build());
    Component& grid = gridOnPage(host, "0");

    // Everything below reads the panels of real keys, so a stub here would make those checks
    // meaningless.
    ASSERT_FALSE(grid.child("2").isStub());
    EXPECT_EQ(grid.child("2").property("1", "dest", "text"), " DST 2 ");
    EXPECT_EQ(grid.child("2").property("1", "tally", "text"), " SRC 20 ");

    grid.parent("pageindex=1");
    host.advance(100);
    Component& onAirKey = grid.child("2");
    // Key 2 of page 1 is destination 10, whose source 0 is shown as parked. The same key showed
    // destination 2 on page 0, so this also proves that the page change reached it.
    EXPECT_EQ(onAirKey.property("1", "tally", "text"), " [Park] ");
    EXPECT_EQ(onAirKey.property("1", "onair", "text"), "ON-AIR");
    EXPECT_FALSE(onAirKey.enabled("1", "dest"));
    // The map of page 1 has four entries, so key 5 has no destination: its text is empty and it
    // cannot be pressed.
    EXPECT_EQ(grid.child("5").property("1", "dest", "text"), "");
    EXPECT_FALSE(grid.child("5").enabled("1", "dest"));

    ASSERT_TRUE(grid.child("1").press("1", "dest"));
    host.runUntilIdle();
    // The first entry of page 1 is 9, so pressing key 1 reports that index. The grid hands it back
    // to the keys as the selection, which marks key 1 and leaves key 3 unmarked.
    EXPECT_THAT(grid.notifications(), Contains("index=9"));
    EXPECT_EQ(grid.child("1").property("1", "dest", "statesheet"), "bayXptOutKey_Selected");
    EXPECT_EQ(grid.child("3").property("1", "dest", "statesheet"), "bayXptOutKey_Unselected");
    EXPECT_THAT(grid.child("1").sent(), Not(Contains(HasSubstr("GR "))));
}

}  // namespace
