// The studio router control screen with its children as recording stubs (the site's pickers are
// stubs in the layout already), a studio router, the main router, the title and queue control
// infodrivers, and workstation 7 in ops area Q7.
#include "panel_host/group_selector.h"
#include "panel_host/test_helpers.h"
#include "panel_host/testing.h"

#include <algorithm>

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
using ::testing::Not;

const char* const folder = "Bay_Routing_Desk";
// The literal 10007 used for the home group name equals the pageoffset 10000 plus page 7 that the
// tests expect on Sce_Groups.
const int studioRouter = 5;
const int mainRouter = 6;
// Expected commands spell this number out, as in "IR 30 1 4096" and "IP 30 12 12", so a change
// here means changing those strings as well.
const int titles = 30;
// The clean-feed requests are expected as "IW 31 ...", again with the number written out.
const int queueControl = 31;

// The defaults describe a fully configured studio. A test changes just the fields it is about and
// leaves the others as they are.
struct SiteOptions {
    bool destGroup = true;
    const char* room = "R2";           // nullptr: no Delec_Room
    const char* remoteSources = "1";   // nullptr: no MRMSOURCES
    // "HOME 7" leads to page 7 of Sce_Groups, while "!!!" leads to page 1 and a hidden HOMEGROUP
    // key.
    const char* homeGroup = "HOME 7";
    // The size given to the title device, which returns as the upper bound of the registration:
    // 4096 gives "IR 30 1 4096".
    int titleSlots = 4096;
};

// Builds the site that the expected values are read from. On the studio router, names in database
// 0 belong to sources (12, 2097, 549) and names in database 1 to destinations (405, 406). The
// crosspoint of 549 on 405 is what the undo at the end of the tests returns to, so it can't be
// changed alone.
Site studio(const SiteOptions& o = {}) {
    DeskSite site(7, "Q7");
    site.router(studioRouter, 4096, 1024)
        .router(mainRouter, 512, 512)
        .instance("Q7_Rtr_Combiner", studioRouter)
        .instance("MR_Rtr_Combiner", mainRouter)
        .instance("Q7_Rtr_ScePkgTitleID", titles)
        .instance("Q7_Rtr_CFQControlID", queueControl)
        .databaseSize(titles, 1, o.titleSlots)
        .info(titles, 12, "Morning News|C1|OB 3|STUDIO|B77|0900|1000|1 Jan 2024")
        .info(titles, 2097, "Bars")
        .name(studioRouter, 0, 12, "CAM 12")
        .name(studioRouter, 0, 2097, "PARK SRC")
        .name(studioRouter, 0, 549, "TONE SRC")
        .name(studioRouter, 1, 405, "STUDIO OUT")
        .name(studioRouter, 1, 406, "VT 1")
        .name(mainRouter, 1, 57, "MR DEST 57")
        .crosspoint(studioRouter, 405, 549);
    // Null writes no name at all, which is not the same as "!!!", a name that is present but
    // yields no home page.
    if (o.homeGroup) {
        site.name(studioRouter, 8, 10007, o.homeGroup);
    }
    // The value 1003 reaches the children as 3: "pageindex=3" on DEST_GRID and "destgroup=3" on
    // COMMS.
    if (o.destGroup) {
        site.workstationSetting(7, "destgroup", "1003");
    }
    if (o.room) {
        site.areaSetting("Delec_Room", o.room);
    }
    // An absent setting and "0" are different cases: without the setting the MRMSOURCES key is
    // hidden, with "0" it stays visible but the destination is not passed to MRM_HWY.
    if (o.remoteSources) {
        site.areaSetting("MRMSOURCES", o.remoteSources);
    }
    return site.build();
}

// These are component names, used for stubbing. The tests reach the placed children by their
// control names instead, such as TAKE or COMMS, and MRM_HWY sits on panel 2.
const char* const children[] = {"bayXptKeyMatrix", "hubCommitRevert", "Intercom_Remote_Talk", "Console_Watch",
                                "bayXptTrunkRoute"};

// The screen with every child of the system replaced by a recording stub.
Component& screen(TestHost& host) {
    // The stubs are set up before the screen is created, so that they also record the messages it
    // sends to its children while starting.
    for (const char* child : children) {
        host.useStub(child);
    }
    Component& desk = host.create(KELM_PLUGIN_PATH, folder);
    // Start-up has to settle here, since the tests check its messages and visibility straight
    // after this function returns.
    host.runUntilIdle();
    return desk;
}

// Looks for the whole text, not a part of it, anywhere in the child's record since creation. A
// false result therefore means that the message was not sent at start-up either.
bool received(Component& desk, const std::string& child, const std::string& text, const std::string& panel = "1") {
    const std::vector<std::string> got = desk.child(child, panel).received();
    return std::find(got.begin(), got.end(), text) != got.end();
}

// Returns the value of the newest "param=value" message to a child on panel 1. An empty result
// means either that no such message came or that its value was empty. For "source" and the message
// "source=12" the value starts at position 7 and is "12".
std::string last(Component& desk, const std::string& child, const std::string& param) {
    std::string value;
    for (const std::string& text : desk.child(child).received()) {
        // Matching from position 0 with the "=" included keeps "dest" from picking up
        // "destgroup=3", and "page" from picking up "pageoffset=10000".
        if (text.rfind(param + "=", 0) == 0) {
            value = text.substr(param.size() + 1);
        }
    }
    return value;
}

// Joins the items with commas in list order, so one string compares both content and order. An
// empty list gives an empty string. The list must exist on panel 1, because the control is
// dereferenced without a check.
std::string listItems(Component& desk, const std::string& list) {
    std::string joined;
    for (const std::string& item : desk.control("1", list)->items) {
        joined += (joined.empty() ? "" : ",") + item;
    }
    return joined;
}

TEST(Bay_Routing_DeskStartUp, LaysOutTheScreenAndFeedsItsChildren) {
    TestHost host(studio());
    Component& desk = screen(host);

    EXPECT_TRUE(InOrder(desk.sent(), {"PS '1' 'Bay_Routing_Desk/Bay_Routing_Desk.kelm_ui'",
                                      "PI '2' 'Bay_Routing_Desk/Core_OS_Highway_MRM.kelm_ui'", "ES 1280 960",
                                      "ES 1", "IR 30 1 4096"}));
    EXPECT_EQ(desk.width(), 1280);
    EXPECT_EQ(desk.height(), 960);
    EXPECT_TRUE(received(desk, "DEST_GRID", "pageindex=3"));
    EXPECT_TRUE(InOrder(desk.child("COMMS").received(), {"destgroup=3", "room=R2"}));
    // The page and its offset come before the release of button 1, because that release picks the
    // first group of whatever page is then set.
    EXPECT_TRUE(InOrder(desk.child("Sce_Groups").received(), {"page=7", "pageoffset=10000", "button.1=released"}));
    EXPECT_TRUE(desk.visible("1", "HOMEGROUP"));
    EXPECT_TRUE(desk.visible("1", "MRMSOURCES"));
    EXPECT_TRUE(desk.visible("1", "DEST_GRID"));
    EXPECT_TRUE(desk.visible("1", "COMMS"));
    EXPECT_FALSE(desk.visible("1", "SCE_AZ_LIST"));
    EXPECT_FALSE(desk.visible("1", "MR_CFQ"));
    EXPECT_EQ(desk.property("1", "PARK", "text"), "PARK SRC");
    EXPECT_EQ(desk.property("1", "TONE", "text"), "TONE SRC");
    // Grey means that no source memory is armed yet.
    EXPECT_EQ(desk.property("1", "ASSIGN_2", "colour.led"), "grey");
    // The highway pop-up is prepared, not shown.
    EXPECT_FALSE(desk.panelShown("2"));
    EXPECT_THAT(host.violations(), IsEmpty());
}

// Each missing setting takes away its own part of the screen, while start-up still runs through to
// the group selection.
TEST(Bay_Routing_DeskStartUp, MissingSettingsHideWhatTheyWouldFeed) {
    SiteOptions bare;
    bare.destGroup = false;
    bare.room = nullptr;
    bare.remoteSources = nullptr;
    bare.homeGroup = "!!!";
    TestHost host(studio(bare));
    Component& desk = screen(host);

    EXPECT_FALSE(desk.visible("1", "DEST_GRID"));
    EXPECT_FALSE(desk.visible("1", "COMMS"));
    EXPECT_FALSE(desk.visible("1", "MRMSOURCES"));
    EXPECT_FALSE(desk.visible("1", "HOMEGROUP"));
    // The exact list shows that without a home group the selector falls back to page 1 and still
    // gets its first key released.
    EXPECT_THAT(desk.child("Sce_Groups").received(), ElementsAre("page=1", "pageoffset=10000", "button.1=released"));
    EXPECT_FALSE(received(desk, "DEST_GRID", "pageindex=3"));
}

TEST(Bay_Routing_DeskStartUp, RemoteSourcesOnlyWithTheSettingOne) {
    SiteOptions other;
    other.remoteSources = "0";
    TestHost host(studio(other));
    Component& desk = screen(host);
    // The key keeps the layout's visibility, but the remote queue is not followed.
    EXPECT_TRUE(desk.visible("1", "MRMSOURCES"));
    desk.child("DEST_GRID").emit("index=405");
    host.runUntilIdle();
    // With the default setting "1" the same event does send "dest=405" to the pop-up's child, as
    // the destination test expects.
    EXPECT_FALSE(received(desk, "MRM_HWY", "dest=405", "2"));
}

TEST(Bay_Routing_DeskGroups, TheFirstGroupOfTheStartPageFillsTheSourceGrid) {
    const struct {
        const char* homeGroup;
        const char* page;
    } cases[] = {{"HOME 7", "7"}, {"!!!", "1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.homeGroup);
        SiteOptions options;
        options.homeGroup = c.homeGroup;
        TestHost host(studio(options));
        host.registerStub("Sce_Groups", groupSelectorStandIn());
        Component& desk = screen(host);
        EXPECT_THAT(desk.child("Sce_Grid").received(), ElementsAre(std::string("page=") + c.page));
        EXPECT_EQ(desk.property("1", "103", "text"), "");
    }
}

TEST(Bay_Routing_DeskGroups, HomeGroupKeyTogglesBetweenHomeAndAllGroups) {
    TestHost host(studio());
    Component& desk = screen(host);
    // The index of a group is passed on as the grid's page, so index 4 must arrive as page 4.
    desk.child("Sce_Groups").emit("index=4");
    host.runUntilIdle();
    EXPECT_EQ(last(desk, "Sce_Grid", "page"), "4");

    struct Step {
        const char* page;
        const char* text;
    };
    // The screen starts on the home group, so the first click leads to page 1 and the second back
    // to page 7. The key's text names the groups now shown, not those the next click would bring.
    for (const Step& step : {Step{"1", "All Source|Groups"}, Step{"7", "Home|Groups"}}) {
        SCOPED_TRACE(step.text);
        // The count before the click lets the older messages be cut off below, so that the exact
        // comparison covers this click alone.
        const size_t before = desk.child("Sce_Groups").received().size();
        ASSERT_TRUE(desk.click("1", "HOMEGROUP"));
        std::vector<std::string> got = desk.child("Sce_Groups").received();
        got.erase(got.begin(), got.begin() + static_cast<long>(before));
        EXPECT_THAT(got, ElementsAre(std::string("page=") + step.page, "pageoffset=10000", "button.1=released"));
        EXPECT_EQ(desk.property("1", "HOMEGROUP", "text"), step.text);
        EXPECT_EQ(desk.property("1", "SCE_TITLE", "text"), "");
    }
}

TEST(Bay_Routing_DeskSources, APickedSourceReachesTheChildrenAndShowsItsTitle) {
    TestHost host(studio());
    Component& desk = screen(host);
    desk.child("Sce_Grid").emit("index=12");
    host.runUntilIdle();

    EXPECT_EQ(desk.property("1", "101", "text"), "12");
    EXPECT_EQ(last(desk, "TAKE", "source"), "12");
    // The pick is also sent back to the grid it came from.
    EXPECT_EQ(last(desk, "Sce_Grid", "index"), "12");
    EXPECT_EQ(last(desk, "COMMS", "source"), "12");
    EXPECT_EQ(last(desk, "CONSOLE_WATCH", "source"), "12");
    // Only the part before the first '|' is shown: "Morning News|C1|OB 3|..." becomes "Morning
    // News".
    EXPECT_EQ(desk.property("1", "SCE_TITLE", "text"), "Morning News");

    // Titles of other sources, and titles without a '|', follow the current source only.
    host.setSlot(titles, 13, "Other|x");
    // With no '|' in the text, the whole of it is the title.
    host.setSlot(titles, 12, "Late News");
    EXPECT_EQ(desk.property("1", "SCE_TITLE", "text"), "Late News");
}

// Every picked source's title is asked for; the host answers only the slots the screen registered.
TEST(Bay_Routing_DeskSources, TheTitleIsAskedForBeyondTheRegisteredSlotsToo) {
    SiteOptions options;
    // With 100 slots, source 12 lies inside the registered range and park source 2097 outside it,
    // which gives one answered and one unanswered request.
    options.titleSlots = 100;
    TestHost host(studio(options));
    Component& desk = screen(host);
    // Taking the sent commands empties the record, so the exact lists below hold only what each
    // pick causes.
    desk.takeSent();

    ASSERT_TRUE(desk.click("1", "PARK"));
    EXPECT_THAT(WithPrefix(desk.takeSent(), "IP "), ElementsAre("IP 30 2097 2097"));
    EXPECT_THAT(host.unansweredPolls(), ElementsAre(desk.path() + ": IP 30 2097 2097"));
    EXPECT_EQ(desk.property("1", "SCE_TITLE", "text"), "") << "no title comes for a slot not registered";

    desk.child("Sce_Grid").emit("index=12");
    host.runUntilIdle();
    EXPECT_THAT(WithPrefix(desk.takeSent(), "IP "), ElementsAre("IP 30 12 12"));
    EXPECT_EQ(desk.property("1", "SCE_TITLE", "text"), "Morning News");
}

TEST(Bay_Routing_DeskSources, FixedKeysCarryTheSelectedStatesheetUntilAGridPick) {
    TestHost host(studio());
    Component& desk = screen(host);

    ASSERT_TRUE(desk.click("1", "PARK"));
    EXPECT_EQ(last(desk, "TAKE", "source"), "2097");
    EXPECT_EQ(desk.property("1", "SCE_TITLE", "text"), "Bars");
    ASSERT_TRUE(desk.click("1", "TONE"));
    EXPECT_EQ(last(desk, "TAKE", "source"), "549");
    // Only one source key is highlighted at a time, so choosing TONE has to release PARK.
    EXPECT_EQ(desk.property("1", "PARK", "statesheet"), "Q7_source_deselected");
    EXPECT_EQ(desk.property("1", "TONE", "statesheet"), "Q7_source_selected");

    // A pick in the A to Z list leaves the key highlighted; one in the grid takes it off.
    desk.child("SCE_AZ_LIST").emit("index=12");
    host.runUntilIdle();
    EXPECT_EQ(last(desk, "TAKE", "source"), "12");
    EXPECT_EQ(desk.property("1", "TONE", "statesheet"), "Q7_source_selected");
    desk.child("Sce_Grid").emit("index=13");
    host.runUntilIdle();
    EXPECT_EQ(last(desk, "TAKE", "source"), "13");
    EXPECT_EQ(desk.property("1", "TONE", "statesheet"), "Q7_source_deselected");
}

// Walks through the memories in order: switch assigning on, arm a key, pick a source to store,
// switch assigning off, then recall. What an ASSIGN key does depends on the mode: it arms while
// assigning is on and selects its stored source while it is off.
TEST(Bay_Routing_DeskSources, AssignKeysRememberAndRecallSources) {
    TestHost host(studio());
    Component& desk = screen(host);

    ASSERT_TRUE(desk.click("1", "ASSIGN_ENABLE"));
    EXPECT_EQ(desk.property("1", "ASSIGN_ENABLE", "colour.background"), "#ff6666");
    // With no key armed the name goes nowhere and nothing breaks.
    ASSERT_TRUE(desk.click("1", "TONE"));
    EXPECT_EQ(desk.property("1", "ASSIGN_1", "text"), "");
    ASSERT_TRUE(desk.click("1", "ASSIGN_1"));
    EXPECT_EQ(desk.property("1", "ASSIGN_1", "colour.led"), "red");
    ASSERT_TRUE(desk.click("1", "PARK"));
    EXPECT_EQ(desk.property("1", "ASSIGN_1", "text"), "PARK SRC");
    // Arming the second key disarms the first, so a picked source goes to one memory at most.
    // ASSIGN_1 keeps what it has stored.
    ASSERT_TRUE(desk.click("1", "ASSIGN_2"));
    EXPECT_EQ(desk.property("1", "ASSIGN_1", "colour.led"), "grey");
    EXPECT_EQ(desk.property("1", "ASSIGN_2", "colour.led"), "red");
    // Leaving the mode also disarms the key that was still red.
    ASSERT_TRUE(desk.click("1", "ASSIGN_ENABLE"));
    EXPECT_EQ(desk.property("1", "ASSIGN_ENABLE", "colour.background"), "grey");
    EXPECT_EQ(desk.property("1", "ASSIGN_2", "colour.led"), "grey");

    // PARK was the last source sent to TAKE, so without this other pick the 2097 expected below
    // would be there even if the recall did nothing.
    desk.child("Sce_Grid").emit("index=12");
    host.runUntilIdle();
    ASSERT_TRUE(desk.click("1", "ASSIGN_1"));
    EXPECT_EQ(last(desk, "TAKE", "source"), "2097");
    EXPECT_EQ(desk.property("1", "ASSIGN_1", "statesheet"), "Q7_source_selected");
    EXPECT_EQ(desk.property("1", "ASSIGN_1", "text"), "PARK SRC");
}

TEST(Bay_Routing_DeskSources, AToZListKeyAndCloseEvent) {
    TestHost host(studio());
    Component& desk = screen(host);
    ASSERT_TRUE(desk.click("1", "KYBD_SELECT"));
    EXPECT_TRUE(desk.visible("1", "SCE_AZ_LIST"));
    desk.child("SCE_AZ_LIST").emit("command=close");
    host.runUntilIdle();
    EXPECT_FALSE(desk.visible("1", "SCE_AZ_LIST"));
    // The list still counts as shown: the next release hides it, the one after shows it.
    ASSERT_TRUE(desk.click("1", "KYBD_SELECT"));
    EXPECT_FALSE(desk.visible("1", "SCE_AZ_LIST"));
    ASSERT_TRUE(desk.click("1", "KYBD_SELECT"));
    EXPECT_TRUE(desk.visible("1", "SCE_AZ_LIST"));
}

// Emits the events from DEST_GRID in the order given and lets the host run once after the last.
// The order matters: an "index" event clears the status and queue that earlier events set.
void destination(TestHost& host, Component& desk, const std::vector<std::string>& events) {
    for (const std::string& event : events) {
        desk.child("DEST_GRID").emit(event);
    }
    host.runUntilIdle();
}

TEST(Bay_Routing_DeskDestination, ChoosingADestinationResetsTheCleanFeedDisplay) {
    TestHost host(studio());
    Component& desk = screen(host);
    destination(host, desk, {"index=405", "CFQslot=12", "CFStatus=InQ", "Queue=406,405", "RemoteQueue=57,3"});
    EXPECT_EQ(desk.property("1", "111", "text"), "405");
    EXPECT_EQ(last(desk, "TAKE", "dest"), "405");
    EXPECT_TRUE(received(desk, "MRM_HWY", "dest=405", "2"));
    EXPECT_EQ(desk.property("1", "C/F REQUEST", "colour.background"), "yellow");
    // The queue holds destination numbers. They are looked up on the studio router and listed in
    // queue order, so 406,405 becomes VT 1 and then STUDIO OUT.
    EXPECT_EQ(listItems(desk, "LB_CFQ"), "VT 1,STUDIO OUT");
    EXPECT_TRUE(desk.visible("1", "MR_CFQ"));
    // Only the top of the remote queue is shown: from 57,3 the first entry is looked up on the
    // main router. The leading space and the "[MRM]" ending are part of the label.
    EXPECT_EQ(desk.property("1", "MR_CFQ", "text"), " MR DEST 57 [MRM]");
    EXPECT_THAT(desk.debug(), Contains(::testing::HasSubstr("Bay_Routing_Desk:: RemoteQueue for iDest=405, Q=57,3")));

    destination(host, desk, {"index=406"});
    EXPECT_EQ(desk.property("1", "C/F REQUEST", "colour.background"), "grey");
    EXPECT_EQ(listItems(desk, "LB_CFQ"), "");
    EXPECT_FALSE(desk.visible("1", "MR_CFQ"));

    // An empty queue lists nobody; a remote queue without a top hides the remote label.
    for (const char* remote : {"RemoteQueue=0,57", "RemoteQueue=x", "RemoteQueue="}) {
        SCOPED_TRACE(remote);
        // Both queues are filled first, so that the empty list and the hidden label can only come
        // from the two events after them. A top of 0, a value that is not a number and an empty
        // value all count as no top.
        destination(host, desk, {"Queue=405", "RemoteQueue=57", "Queue=", remote});
        EXPECT_EQ(listItems(desk, "LB_CFQ"), "");
        EXPECT_FALSE(desk.visible("1", "MR_CFQ"));
    }

    // A queue slot of 0 greys the key and clears the list.
    destination(host, desk, {"CFStatus=Top", "Queue=405", "CFQslot=0"});
    EXPECT_EQ(desk.property("1", "C/F REQUEST", "colour.background"), "grey");
    EXPECT_EQ(listItems(desk, "LB_CFQ"), "");
}

TEST(Bay_Routing_DeskDestination, OnAirAndCleanFeedPermissionDriveTheKeys) {
    TestHost host(studio());
    Component& desk = screen(host);
    // No destination has been chosen here, yet the on-air state is still passed on to the take
    // child.
    destination(host, desk, {"onair=1"});
    EXPECT_TRUE(InOrder(desk.child("TAKE").received(), {"hardlock=true", "VESKState=Active"}));
    destination(host, desk, {"onair=0"});
    EXPECT_TRUE(InOrder(desk.child("TAKE").received(), {"hardlock=false", "VESKState=Past"}));

    destination(host, desk, {"CFallowed=0"});
    EXPECT_FALSE(desk.enabled("1", "C/F REQUEST"));
    destination(host, desk, {"CFallowed=1"});
    EXPECT_TRUE(desk.enabled("1", "C/F REQUEST"));
}

TEST(Bay_Routing_DeskCleanFeed, RequestFollowsTheDestinationsStatus) {
    // One sequence of destination events and the command that a click on the request key must then
    // write.
    struct RequestCase {
        std::vector<std::string> events;
        const char* written;  // nullptr: nothing is written
    };
    // Top and InQ mean the destination is already queued, so the click writes R; NotInQ writes A.
    // The letter is followed by both queue slots and the destination, as in "R 12 13 405". Nothing
    // is written for NoCF or no status, for a slot of 0, or without a destination.
    const RequestCase cases[] = {
        {{"index=405", "CFQslot=12", "CFQslot2=13", "CFStatus=Top"}, "R 12 13 405"},
        {{"index=405", "CFQslot=12", "CFQslot2=13", "CFStatus=InQ"}, "R 12 13 405"},
        {{"index=405", "CFQslot=12", "CFQslot2=13", "CFStatus=NotInQ"}, "A 12 13 405"},
        {{"index=405", "CFQslot=12", "CFQslot2=13", "CFStatus=NoCF"}, nullptr},
        {{"index=405", "CFQslot=12", "CFQslot2=13"}, nullptr},
        {{"index=405", "CFQslot=0", "CFStatus=NotInQ"}, nullptr},
        // Before any destination is chosen there is nothing to queue.
        {{"CFQslot=12", "CFStatus=NotInQ"}, nullptr},
        // A new destination forgets the old status.
        {{"index=405", "CFQslot=12", "CFStatus=Top", "index=406"}, nullptr},
    };
    for (const RequestCase& c : cases) {
        SCOPED_TRACE(c.written ? c.written : "nothing");
        // Each case gets its own host and screen, since a status, slot or destination left by the
        // case before would change what the click writes.
        TestHost host(studio());
        Component& desk = screen(host);
        destination(host, desk, c.events);
        // Commands sent before the click are dropped, so that every IW found below comes from the
        // click.
        desk.takeSent();
        ASSERT_TRUE(desk.click("1", "C/F REQUEST"));
        const std::vector<std::string> writes = WithPrefix(desk.takeSent(), "IW ");
        if (!c.written) {
            EXPECT_THAT(writes, IsEmpty());
            continue;
        }
        EXPECT_THAT(writes, ElementsAre(std::string("IW 31 '") + c.written + "' 20 0"));
        EXPECT_THAT(desk.debug(), Contains(::testing::HasSubstr(std::string("Bay_Routing_Desk:: C/F Req >>>>>>Device=31 , string=") + c.written)));
        // The key keeps its colour until the destination reports its new status.
        EXPECT_EQ(desk.property("1", "C/F REQUEST", "colour.background"),
                  std::string(c.written).front() == 'R' ? (c.events.back() == "CFStatus=Top" ? "green" : "yellow") : "grey");
    }
}

TEST(Bay_Routing_DeskPopup, RemoteSourcesKeyOpensTheHighwayPopupAndCloseRemovesIt) {
    TestHost host(studio());
    Component& desk = screen(host);
    // Start-up has already prepared panel 2 with a PI command, so this click only has to show it
    // with PS.
    ASSERT_TRUE(desk.click("1", "MRMSOURCES"));
    EXPECT_TRUE(desk.panelShown("2"));
    EXPECT_THAT(desk.sent(), Contains("PS '2' 'Bay_Routing_Desk/Core_OS_Highway_MRM'"));
    // The pop-up's child reports a bare "close", unlike the A to Z list, which sends
    // "command=close". It is found on panel 2, not on the default panel.
    desk.child("MRM_HWY", "2").emit("close");
    host.runUntilIdle();
    EXPECT_FALSE(desk.panelShown("2"));
    EXPECT_THAT(desk.sent(), Contains("PR '2'"));
}

TEST(Bay_Routing_DeskParent, AnswersTheTemplateLinesOnly) {
    TestHost host(studio());
    Component& desk = screen(host);
    EXPECT_EQ(desk.parent("_events"), "notify=*");
    EXPECT_EQ(desk.parent("_commands"), "myParam=[value]");
    EXPECT_EQ(desk.parent("return=all"), "");
    EXPECT_EQ(desk.parent("source=12"), "");
    // A source line from the parent is not only answered with nothing, it also causes no source
    // notification back to the parent.
    EXPECT_THAT(WithPrefix(desk.sent(), "TP 'source="), IsEmpty());
}

// The screen gives its take no tally: the take reads what is on the destination itself, so a
// take here can be undone.
TEST(Bay_Routing_DeskChildren, ATakeCanBeUndoneWithWhatTheDestinationHad) {
    TestHost host(studio());
    // The screen is created directly, without the stubbing helper, because the real take child has
    // to do the take and the undo.
    Component& desk = host.create(KELM_PLUGIN_PATH, folder);
    host.advance(500);
    desk.child("Sce_Grid").emit("index=12");
    // DEST_GRID is a real component here and not a stub that can emit, so its event is handed to
    // the screen as if it came from panel 1. The source grid is still a layout stub.
    ASSERT_TRUE(desk.event("1", "DEST_GRID", "index=405"));
    host.advance(10);
    Component& take = desk.child("TAKE");
    take.forceEvent("1", "100", "button=pressed");
    // The undo key must be usable after the take, before it is pressed below.
    EXPECT_TRUE(take.enabled("1", "200"));
    take.forceEvent("1", "200", "button=pressed");
    // The undo sends 549 because the site has that source on destination 405 before the take puts
    // 12 there.
    EXPECT_THAT(take.notifications(), ElementsAre("takeSource=12", "takeDest=405", "undoSource=549", "undoDest=405"));
}

TEST(Bay_Routing_DeskChildren, PlacesTheRealComponents) {
    TestHost host(studio());
    Component& desk = host.create(KELM_PLUGIN_PATH, folder);
    host.advance(500);
    for (const char* control : {"DEST_GRID", "TAKE", "COMMS", "CONSOLE_WATCH"}) {
        SCOPED_TRACE(control);
        EXPECT_FALSE(desk.child(control).isStub());
    }
    EXPECT_FALSE(desk.child("MRM_HWY", "2").isStub());
    desk.child("Sce_Grid").emit("index=12");
    host.advance(100);
    ASSERT_TRUE(desk.click("1", "MRMSOURCES"));
    // The screen is destroyed with a source chosen and the pop-up open, so the final check on the
    // host also covers taking down both panels. The desk reference must not be used after this.
    host.destroy(desk);
    EXPECT_THAT(host.violations(), IsEmpty());
}

}  // namespace
