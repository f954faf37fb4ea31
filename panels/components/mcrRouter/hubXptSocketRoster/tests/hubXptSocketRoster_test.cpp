// The router port list over a small router, driven as a panel drives it: its instance and
// database, the operator's sort keys, keyboard, paging keys and list picks, and name changes.
#include "panel_host/testing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace panel_host;
using panel_host::testing::InOrder;
using panel_host::testing::TestHost;
using panel_host::testing::WithPrefix;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

const char* const folder = "components/mcrRouter/hubXptSocketRoster";
const int router = 5;

// Sources with names that sort differently from their indexes, and destinations with long names.
SiteBuilder rosterSite() {
    SiteBuilder site;
    site.names(router, 0, 1, {"xbcx", "Cab", "ABC 1", "CAM 2"})
        .databaseSize(router, 0, 4)
        .names(router, 2, 1, {"Long xbcx", "Long Cab", "Long ABC 1", "Long CAM 2"})
        .names(router, 1, 1, {"TX 1", "---", "MON 3"})
        .databaseSize(router, 1, 3)
        .names(router, 3, 1, {"Transmit 1", "", "Monitor 3"})
        .crosspoint(router, 3, 4)
        .instance("rtr", router);
    return site;
}

Component& rosterOn(TestHost& host, int database) {
    Component& roster = host.create(KELM_PLUGIN_PATH, folder);
    roster.parent("database=" + std::to_string(database));
    roster.parent("instance=rtr");
    host.advance(100);
    return roster;
}

std::vector<std::string> listed(const Component& roster) {
    return roster.control("1", "PORT_LIST")->items;
}

std::string label(const Component& roster, const std::string& id) { return roster.property("1", id, "text"); }

TEST(hubXptSocketRosterFill, ListsTheDatabaseSortedAndEachSortKeyRefillsWithItsLook) {
    TestHost host(rosterSite().build());
    Component& roster = rosterOn(host, 0);

    EXPECT_THAT(roster.sent(), Contains("RR 5 1 1"));
    EXPECT_THAT(listed(roster), ElementsAre("ABC 1", "CAM 2", "Cab", "xbcx"));
    EXPECT_EQ(roster.property("1", "PORT_LIST", "stylesheet.source"), "hubXptSocketRosterAZ");
    EXPECT_EQ(roster.property("1", "SORT_AZ", "stylesheet.source"), "hubXptSocketRosterAZ");
    EXPECT_EQ(roster.property("1", "Lbl_Port", "stylesheet.source"), "mcrRtrSourceLabel");

    roster.takeSent();
    ASSERT_TRUE(roster.click("1", "SORT_INDEX"));
    EXPECT_EQ(roster.notifications().back(), "searchType=off");
    EXPECT_TRUE(InOrder(roster.takeSent(), {"TP 'stylesheet.source=hubXptSocketRosterDeselect' '1' 'SORT_AZ'",
                                            "TP 'sort=false' '1' 'PORT_LIST'",
                                            "TP 'stylesheet.source=hubXptSocketRosterIndex' '1' 'PORT_LIST'",
                                            "TP 'stylesheet.source=hubXptSocketRosterIndex' '1' 'SORT_INDEX'",
                                            "TP 'clear' '1' 'PORT_LIST'", "TP 'add=xbcx' '1' 'PORT_LIST'"}));
    EXPECT_THAT(listed(roster), ElementsAre("xbcx", "Cab", "ABC 1", "CAM 2"));

    const struct {
        const char* key;
        const char* event;
        const char* look;
    } keys[] = {
        {"SORT_BEGINS", "searchType=begins", "hubXptSocketRosterBegins"},
        {"SORT_FUZZY", "searchType=fuzzy", "hubXptSocketRosterFuzzy"},
        {"SORT_AZ", "searchType=off", "hubXptSocketRosterAZ"},
    };
    std::string previous = "SORT_INDEX";
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        ASSERT_TRUE(roster.press("1", k.key));
        EXPECT_NE(roster.notifications().back(), k.event) << "keys act on release only";
        ASSERT_TRUE(roster.release("1", k.key));
        EXPECT_EQ(roster.notifications().back(), k.event);
        EXPECT_EQ(roster.property("1", previous, "stylesheet.source"), "hubXptSocketRosterDeselect");
        EXPECT_EQ(roster.property("1", k.key, "stylesheet.source"), k.look);
        EXPECT_EQ(roster.property("1", "PORT_LIST", "sort"), "true");
        EXPECT_EQ(listed(roster).size(), 4u);
        previous = k.key;
    }
}

TEST(hubXptSocketRosterFill, DatabaseTakesEffectAtTheNextInstanceAndNameChangesOfItRefill) {
    TestHost host(rosterSite().instance("rtr2", router).build());
    Component& roster = rosterOn(host, 0);

    roster.parent("database=1");
    host.advance(200);
    EXPECT_THAT(listed(roster), ElementsAre("ABC 1", "CAM 2", "Cab", "xbcx"));
    roster.parent("instance=rtr2");
    host.advance(100);
    EXPECT_THAT(listed(roster), ElementsAre("---", "MON 3", "TX 1"));
    EXPECT_EQ(roster.property("1", "Lbl_Port", "stylesheet.source"), "mcrRtrDestLabel");
    EXPECT_EQ(roster.child("Dest_Selected").received().back(), "instance=rtr2");

    roster.takeSent();
    host.setName(router, 0, 1, "NEW SRC");  // a database the list does not show
    host.runUntilIdle();
    EXPECT_THAT(WithPrefix(roster.takeSent(), "TP 'clear'"), IsEmpty());
    host.setName(router, 1, 1, "TX ONE");
    host.runUntilIdle();
    EXPECT_THAT(listed(roster), ElementsAre("---", "MON 3", "TX ONE"));
}

TEST(hubXptSocketRosterFill, ADatabaseSizeNoRouterHasIsBoundedWithADebugLine) {
    TestHost host(SiteBuilder()
                      .names(router, 0, 1, {"CAM 1"})
                      .deviceIni(router, "Database", "DatabaseSize_0", "99999999999")
                      .instance("rtr", router)
                      .build());
    Component& roster = rosterOn(host, 0);
    EXPECT_THAT(roster.debug(),
                Contains("kelm_script_helper::getDatabaseSize: DatabaseSize_0 of dev_005.ini is '99999999999', "
                         "read as 65535\n"));
    EXPECT_EQ(listed(roster).size(), 65535u);
}

TEST(hubXptSocketRosterSelection, ADatabaseWithoutLongNamesShowsNoneAndAsksForNone) {
    // The long names lie two databases up; the largest database number has none above it.
    TestHost host(rosterSite().build());
    Component& roster = rosterOn(host, 0);
    roster.parent("database=99999999999");
    ASSERT_TRUE(roster.select("1", "PORT_LIST", "CAM 2"));
    host.advance(600);
    EXPECT_THAT(WithPrefix(roster.sent(), "RN 5 -"), IsEmpty());
    EXPECT_THAT(roster.debug(), Contains("hubXptSocketRoster >>>>>> database 2147483647 has no long names"));
    EXPECT_EQ(label(roster, "Lbl_Portlong"), "");
}

TEST(hubXptSocketRosterSearch, BeginsSearchLetsTheListPickAndShowsThePortAfterAPause) {
    TestHost host(rosterSite().build());
    Component& roster = rosterOn(host, 0);

    ASSERT_TRUE(roster.type("1", "Keyboard", "CA"));
    EXPECT_THAT(roster.sent(), Contains("TP 'selected.text.begins=CA' '1' 'PORT_LIST'"));
    host.advance(599);
    EXPECT_THAT(roster.notifications(), Not(Contains("index=4")));
    host.advance(1);
    EXPECT_THAT(roster.notifications(), Contains("index=4"));
    EXPECT_EQ(label(roster, "Lbl_Index"), "4");
    EXPECT_EQ(label(roster, "Lbl_Port"), "CAM 2");
    EXPECT_EQ(label(roster, "Lbl_Portlong"), "Long CAM 2");
    EXPECT_THAT(roster.debug(), Contains("hubXptSocketRoster >>>>>> Search is selected.text.begins"));

    // The panel names a port by index: the list searches its name.
    roster.parent("index=2");
    host.advance(600);
    EXPECT_EQ(roster.notifications().back(), "index=2");
    EXPECT_EQ(label(roster, "Lbl_Port"), "Cab");

    ASSERT_TRUE(roster.click("1", "LBL_AZ"));
    EXPECT_EQ(roster.notifications().back(), "rename=2");
    ASSERT_TRUE(roster.click("1", "AZ_BACK"));
    EXPECT_EQ(roster.notifications().back(), "command=close");
    EXPECT_EQ(roster.property("1", "Keyboard", "text"), "");
    EXPECT_EQ(roster.control("1", "PORT_LIST")->selected, -1);
    for (const char* id : {"Lbl_Index", "Lbl_Port", "Lbl_Portlong"}) {
        EXPECT_EQ(label(roster, id), "") << id;
    }
}

TEST(hubXptSocketRosterSearch, FuzzySearchListsEveryNameHoldingTheTextAfterTypingStops) {
    TestHost host(rosterSite().build());
    Component& roster = rosterOn(host, 0);
    ASSERT_TRUE(roster.click("1", "SORT_FUZZY"));

    roster.parent("textInput=b");
    host.advance(200);
    roster.parent("textInput=bC");
    host.advance(299);
    EXPECT_EQ(listed(roster).size(), 4u) << "still typing";
    host.advance(1);
    EXPECT_THAT(listed(roster), ElementsAre("ABC 1", "xbcx"));
    EXPECT_THAT(roster.debug(), Contains("hubXptSocketRoster >>>>>>  added xbcx"));

    roster.parent("textInput=zz");
    host.advance(300);
    EXPECT_THAT(listed(roster), IsEmpty());
    roster.parent("textInput=");
    host.advance(300);
    EXPECT_EQ(listed(roster).size(), 4u);
}

// Names and search texts in other languages match whatever their case; bytes that are not UTF-8
// (a Latin-1 "Ö") match only themselves.
TEST(hubXptSocketRosterSearch, FuzzySearchIgnoresTheCaseOfEveryLetter) {
    SiteBuilder site;
    site.names(router, 0, 1, {"Über Köln", "KÖLN STUDIO", "K\xD6LN 3", "МОСКВА 1", "スタジオ 7", "ΑΘΗΝΑ"})
        .databaseSize(router, 0, 6)
        .instance("rtr", router);
    const struct {
        const char* text;
        std::vector<std::string> found;
    } cases[] = {
        {"köln", {"KÖLN STUDIO", "Über Köln"}},
        {"ÜBER", {"Über Köln"}},
        {"москва", {"МОСКВА 1"}},
        {"αθηνα", {"ΑΘΗΝΑ"}},
        {"スタジオ", {"スタジオ 7"}},
        {"k\xD6ln", {"K\xD6LN 3"}},
    };
    TestHost host(site.build());
    Component& roster = rosterOn(host, 0);
    ASSERT_TRUE(roster.click("1", "SORT_FUZZY"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        roster.parent(std::string("textInput=") + c.text);
        host.advance(300);
        EXPECT_EQ(listed(roster), c.found);
    }
}

TEST(hubXptSocketRosterSelection, DestinationPickShowsOnTheKeyForTwelveSecondsSourcePickNever) {
    for (int database : {0, 1}) {
        SCOPED_TRACE(database);
        TestHost host(rosterSite().build());
        Component& roster = rosterOn(host, database);
        Component& key = roster.child("Dest_Selected");

        ASSERT_TRUE(roster.select("1", "PORT_LIST", database == 1 ? "MON 3" : "CAM 2"));
        host.advance(600);
        EXPECT_EQ(roster.notifications().back(), database == 1 ? "index=3" : "index=4");
        EXPECT_EQ(label(roster, "Lbl_Portlong"), database == 1 ? "Monitor 3" : "Long CAM 2");
        if (database == 0) {
            EXPECT_THAT(WithPrefix(key.received(), "buttonIndex="), IsEmpty());
            continue;
        }
        EXPECT_EQ(key.received().back(), "buttonIndex=3");
        host.advance(10);  // the key initialises
        EXPECT_EQ(key.property("1", "dest", "text"), " MON 3 ");
        EXPECT_EQ(key.property("1", "tally", "text"), " CAM 2 ");

        host.advance(12000 - 610 - 1);
        EXPECT_NE(roster.control("1", "PORT_LIST")->selected, -1);
        host.advance(1);
        EXPECT_EQ(roster.control("1", "PORT_LIST")->selected, -1);
        EXPECT_EQ(key.received().back(), "buttonIndex=0");
        EXPECT_EQ(label(roster, "Lbl_Port"), "MON 3") << "the labels keep the last pick";
    }
}

TEST(hubXptSocketRosterSelection, APickIsForgottenWithItsRouterAndWhenTheListCloses) {
    const int otherRouter = 6;
    TestHost host(rosterSite()
                      .names(otherRouter, 1, 1, {"OUT A", "OUT B", "OUT C"})
                      .databaseSize(otherRouter, 1, 3)
                      .instance("rtr2", otherRouter)
                      .build());
    Component& roster = rosterOn(host, 1);
    Component& key = roster.child("Dest_Selected");
    ASSERT_TRUE(roster.select("1", "PORT_LIST", "MON 3"));
    host.advance(600);
    ASSERT_EQ(key.received().back(), "buttonIndex=3");

    // Index 3 of the other router is OUT C, which nobody picked.
    roster.parent("instance=rtr2");
    EXPECT_EQ(key.received().back(), "buttonIndex=0");
    EXPECT_EQ(label(roster, "Lbl_Port"), "");
    ASSERT_TRUE(roster.click("1", "LBL_AZ"));
    EXPECT_EQ(roster.notifications().back(), "rename=0");
    host.advance(100);
    EXPECT_THAT(listed(roster), ElementsAre("OUT A", "OUT B", "OUT C"));
    ASSERT_TRUE(roster.click("1", "LBL_AZ"));
    EXPECT_EQ(roster.notifications().back(), "rename=0");

    // Closed between the pick and its showing: nothing of the pick comes back.
    ASSERT_TRUE(roster.select("1", "PORT_LIST", "OUT B"));
    ASSERT_TRUE(roster.click("1", "AZ_BACK"));
    host.advance(600);
    EXPECT_EQ(roster.notifications().back(), "command=close");
    EXPECT_EQ(key.received().back(), "buttonIndex=0");
    ASSERT_TRUE(roster.click("1", "LBL_AZ"));
    EXPECT_EQ(roster.notifications().back(), "rename=0");
}

TEST(hubXptSocketRosterSelection, PassesTheKeysBookingStateAndTallyUp) {
    TestHost host(rosterSite().build());
    Component& roster = rosterOn(host, 1);
    ASSERT_TRUE(roster.select("1", "PORT_LIST", "MON 3"));
    host.advance(610);  // shown on the key, which has its tally
    const size_t before = roster.notifications().size();

    Component& key = roster.child("Dest_Selected");
    key.child("vesklabel").emit("VESKState=Booked");
    ASSERT_TRUE(key.click("1", "dest"));
    const std::vector<std::string> all = roster.notifications();
    EXPECT_THAT(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()),
                ElementsAre("VESKState=Booked", "destTally=4"));
    EXPECT_THAT(roster.debug(), Contains("hubXptSocketRoster Dest_Selected Pressed. HostNotify bcommand=VESKState & value=Booked"));
}

TEST(hubXptSocketRosterPaging, StepsByOneOrByAPageAndGoesToTheEndNearIt) {
    std::vector<std::string> names;
    for (int i = 1; i <= 100; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "P %03d", i);
        names.push_back(name);
    }
    const struct {
        const char* key;
        int line;
        const char* sent;
    } cases[] = {
        {"LIST_BIG_UP", 40, "TP 'selected.id=0' '1' 'PORT_LIST'"},
        {"LIST_BIG_UP", 60, "TP 'selected.id=35' '1' 'PORT_LIST'"},
        {"LIST_BIG_DOWN", 40, "TP 'selected.id=65' '1' 'PORT_LIST'"},
        {"LIST_BIG_DOWN", 60, "TP 'selected.id=99' '1' 'PORT_LIST'"},
        {"LIST_UP", 40, "TP 'selected=previous' '1' 'PORT_LIST'"},
        {"LIST_DOWN", 40, "TP 'selected=next' '1' 'PORT_LIST'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " from " + std::to_string(c.line));
        TestHost host(SiteBuilder().names(router, 0, 1, names).databaseSize(router, 0, 100).instance("rtr", router).build());
        Component& roster = rosterOn(host, 0);
        ASSERT_TRUE(roster.select("1", "PORT_LIST", names[static_cast<size_t>(c.line)]));
        roster.takeSent();
        ASSERT_TRUE(roster.click("1", c.key));
        EXPECT_THAT(roster.takeSent(), Contains(c.sent));
    }
}

TEST(hubXptSocketRosterParameters, IndexNamedDashesClearsTheLabelsAndQueriesAnswer) {
    TestHost host(rosterSite().build());
    Component& roster = rosterOn(host, 1);
    ASSERT_TRUE(roster.select("1", "PORT_LIST", "TX 1"));
    host.advance(600);
    ASSERT_EQ(label(roster, "Lbl_Port"), "TX 1");

    roster.parent("index=2");
    for (const char* id : {"Lbl_Index", "Lbl_Port", "Lbl_Portlong"}) {
        EXPECT_EQ(label(roster, id), "") << id;
    }

    roster.parent("layout=wide");
    EXPECT_EQ(roster.parent("return=all"), "instance=rtr\ndatabase=1\nlayout=wide");
    EXPECT_EQ(roster.parent("return=instance"), "");
    EXPECT_EQ(roster.parent("_events"), "notify=*");
    EXPECT_EQ(roster.parent("_commands"), "myParam=[value]");
    EXPECT_TRUE(InOrder(roster.sent(), {"PD '1'", "PD '2'", "PS '1' 'components/mcrRouter/hubXptSocketRoster/layouts/wide.kelm_ui'"}));
}

}  // namespace
