// The studio destination key, driven as its grid drives it, against a studio router with
// highway, Changed, package, title and on-air devices and a remote main router.
#include "panel_host/test_helpers.h"
#include "panel_host/testing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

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

const char* const folder = "components/Studios/bayXptOutKey";
// These numbers reappear in the command strings the tests expect: "RR 5 3 3" registers destination
// 3 on this router and "RP 5 3 3" polls it. IR and IP do the same on an infodriver, GR and GP on a
// GPI device, RU unregisters a router, RN reads a router name, and TP is a textPut. Changing a
// number here means changing those literals too.
const int router = 5;
const int otherRouter = 6;
const int highways = 60;
const int changes = 61;
const int sourcePackages = 70;
const int sourceTitles = 72;
const int destPackages = 71;
const int onAirInfo = 80;
const int onAirGpis = 81;
const int remoteRouter = 90;
const int remotePackages = 91;
const int highwayManager = 92;

// The site the tests start from. Destination 3 carries source 7 on the key's router and source 9
// on the other, whose names also have other prefixes, so a wrong router shows in the text. The
// instance names do nothing by themselves: a test switches a feature on by passing the name to the
// key and filling the device's slots.
SiteBuilder keySite() {
    SiteBuilder site;
    site.router(router, 130, 16)
        .router(otherRouter, 16, 16, "ALT ", "ALTDST ")
        .router(remoteRouter, 64, 64, "MRM ", "MRMDST ")
        .crosspoint(router, 3, 7)
        .crosspoint(otherRouter, 3, 9)
        .instance("rtr", router)
        .instance("rtr2", otherRouter)
        .instance("hwy", highways)
        .instance("chg", changes)
        .instance("scepkg", sourcePackages)
        .instance("scetitle", sourceTitles)
        .instance("dstpkg", destPackages)
        .instance("mrm", remoteRouter)
        .instance("mrmpkg", remotePackages)
        .instance("hwymgr", highwayManager)
        .instance("cfq", 40);
    return site;
}

// A workstation whose studio takes sources over highways: three highways, carried by the studio
// sources 120, 121 and 122, from the remote destinations 40, 41 and 42.
SiteBuilder highwaySite() {
    // The key reads MRMSOURCES in its constructor and nowhere else, so the setting has to be in
    // the site before a key is created.
    DeskSite site(keySite(), 3, "STUDIO1", {{"MRMSOURCES", "1"}});
    // Entry 4000 is the highway count; sources start at entry 301 and remote destinations at 201.
    // The key pairs the two lists by position, so source 121, second in its list, leads to remote
    // destination 41.
    site.name(highwayManager, 6, 4000, "3")
        .names(highwayManager, 6, 301, {"120", "121", "122"})
        .names(highwayManager, 6, 201, {"40", "41", "42"});
    return site;
}

// A key given its router and destination 3, as its grid would, and left to initialise.
Component& keyOnDestination3(TestHost& host, const std::vector<std::string>& before = {}) {
    // The parameters in "before" go in ahead of the router and the destination, so they are in
    // place when the first revertives arrive. The order matters for levels: a new CFQlevel is just
    // stored, and a package that was already read is not worked out again.
    Component& key = host.create(KELM_PLUGIN_PATH, folder);
    for (const std::string& text : before) {
        key.parent(text);
    }
    key.parent("instance=rtr");
    key.parent("buttonIndex=3");
    // Ten milliseconds is the key's registerDelay; before it has passed the destination is not
    // registered and no tally comes.
    host.advance(10);
    return key;
}

std::vector<std::string> since(const std::vector<std::string>& all, size_t from) {
    // The start is capped at the list's length, so a count taken from a longer list gives an empty
    // result instead of an iterator past the end.
    return std::vector<std::string>(all.begin() + static_cast<long>(std::min(from, all.size())), all.end());
}

// Running until idle lets the whole chain finish before the test looks: the tally, then the
// package and title polls it sets off, and for a highway the remote router and remote package
// after it.
void route(TestHost& host, int device, int dest, int source) {
    host.setCrosspoint(device, dest, source);
    host.runUntilIdle();
}

std::string tallyText(const Component& key) { return key.property("1", "tally", "text"); }
std::string tallySheet(const Component& key) { return key.property("1", "tally", "statesheet"); }

// ---------------------------------------------------------------------------------------------

TEST(bayXptOutKeyTally, ShowsDestinationAndRoutedSourceAndTellsThePressToItsPanel) {
    TestHost host(keySite().build());
    Component& key = keyOnDestination3(host);

    EXPECT_TRUE(InOrder(key.sent(), {"PD '1'", "PS '1' 'components/Studios/bayXptOutKey/layouts/bayXptOutKey_CF.kelm_ui'",
                                      "TP 'Dest=3' '1' 'Queue_State'", "RR 5 3 3", "RP 5 3 3"}));
    // The default site names destination 3 "DST 3" and source 7 "SRC 7"; the key puts a space on
    // either side of the text.
    EXPECT_EQ(key.property("1", "dest", "text"), " DST 3 ");
    EXPECT_EQ(tallyText(key), " SRC 7 ");
    EXPECT_EQ(key.property("1", "tally", "stylesheet"), "bayXptOutTally");
    // Never told a selection, the key speaks for the grid but is not drawn selected.
    EXPECT_THAT(key.notifications(), ElementsAre("index=3", "destTally=7", "destWithTally=dest=3,destTally=7"));
    EXPECT_EQ(key.property("1", "dest", "statesheet"), "bayXptOutKey_Unselected");

    // Notifications pile up over the key's life, so the test notes the count and later compares
    // just what was added.
    const size_t beforePress = key.notifications().size();
    key.takeSent();
    ASSERT_TRUE(key.press("1", "dest"));
    EXPECT_EQ(key.property("1", "dest", "statesheet"), "bayXptOutKey_Selected");
    // Nine notifications for one press. Without package instances the queue slots are 0, clean
    // feed is 0 and the type is empty; onair=-1 is the starting value, meaning that no on-air
    // state has been shown yet.
    EXPECT_THAT(since(key.notifications(), beforePress),
                ElementsAre("index=3", "destTally=7", "destWithTally=dest=3,destTally=7", "monFollowTally=7",
                            "CFQslot=0", "CFQslot2=0", "CFallowed=0", "onair=-1", "destType="));
    EXPECT_THAT(key.takeSent(), Contains("RP 5 3 3"));
    EXPECT_THAT(key.child("Queue_State").received(), Contains("rePollQ=0"));
    ASSERT_TRUE(key.release("1", "dest"));
    // The release adds nothing: the count is still the nine of the press.
    EXPECT_EQ(key.notifications().size(), beforePress + 9);

    // A repeated tally changes nothing; a new one goes up at once for the selected key.
    key.takeSent();
    host.injectRevertive(DeviceKind::Router, router, 3, 7, "SRC 7");
    host.runUntilIdle();
    EXPECT_THAT(key.takeSent(), IsEmpty());
    route(host, router, 3, 8);
    EXPECT_EQ(tallyText(key), " SRC 8 ");
    // The monitor does not follow here because the tally before this one was 7 and not park, and
    // no queue slots go up because the key was given no source package instance.
    EXPECT_THAT(since(key.notifications(), beforePress + 9),
                ElementsAre("index=3", "destTally=8", "destWithTally=dest=3,destTally=8"));
}

TEST(bayXptOutKeyTally, ParkLooksForDefaultAndGivenParkSources) {
    TestHost host(keySite().build());
    // ParkSource2 adds a second park source beside the default ParkSource of 0. Giving both
    // statesheets shows that they stay unused as long as no highway or changed flag arrives.
    Component& key = keyOnDestination3(host, {"ParkSource2=12", "Tally_Park=parkSheet", "Tally_Normal=normalSheet"});

    route(host, router, 3, 0);
    EXPECT_EQ(tallyText(key), " [Park] ");
    EXPECT_EQ(key.property("1", "tally", "stylesheet"), "bayXptOutTally_Park");
    // Source 0's name never replaces the park text.
    host.setName(router, 0, 0, "NOTHING");
    host.runUntilIdle();
    EXPECT_EQ(tallyText(key), " [Park] ");

    route(host, router, 3, 12);
    // Source 12 gets the park style through ParkSource2; source 11, routed next, shows that the
    // style goes back to normal for a neighbour that is no park source.
    EXPECT_EQ(key.property("1", "tally", "stylesheet"), "bayXptOutTally_Park");
    route(host, router, 3, 11);
    EXPECT_EQ(key.property("1", "tally", "stylesheet"), "bayXptOutTally");
    // A new tally alone never touches the statesheet: only the highway flags do.
    EXPECT_EQ(tallySheet(key), "");
}

TEST(bayXptOutKeyTally, HighwayOverChangedOverNormalWithParkLast) {
    // Each row gives the highway flag, the changed flag, the routed source and the statesheet that
    // must win. The first row has both flags set and highway wins; the last has highway flag 3
    // with source 0 and park wins over it.
    const struct {
        const char* highway;
        const char* changed;
        int source;
        const char* sheet;
    } cases[] = {
        {"2", "1", 7, "inHwy"},
        {"0", "1", 7, "changed"},
        {"0", "0", 7, "normal"},
        {"-1", "0", 7, ""},  // no flag look at all
        {"0", "0", 0, "park"},
        {"3", "0", 0, "park"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.highway) + "/" + c.changed + "/" + std::to_string(c.source));
        // Each row gets a fresh host, so the sheet seen comes from that row's flags and not from a
        // look left by the row before.
        TestHost host(
            keySite().crosspoint(router, 3, c.source).info(highways, 3, c.highway).info(changes, 3, c.changed).build());
        Component& key = keyOnDestination3(host, {"HwyMgrinstance=hwy", "Changedinstance=chg", "Tally_InHwy=inHwy",
                                                  "Tally_Changed=changed", "Tally_Normal=normal", "Tally_Park=park"});
        // Both flag devices are read at the slot numbered like the destination, 3, and each is
        // registered before it is polled, since the host answers just what is registered.
        EXPECT_TRUE(InOrder(key.sent(), {"IR 60 3 3", "IP 60 3 3", "IR 61 3 3", "IP 61 3 3"}));
        EXPECT_EQ(tallySheet(key), c.sheet);
    }
}

TEST(bayXptOutKeyTally, MonitorFollowsOnlyTheFirstTallyOfTheSelectedKey) {
    // Starting on source 0 gives the key a first tally that is park, which is needed for the next
    // step: going from 0 to 7 counts as a first tally again.
    TestHost host(keySite().crosspoint(router, 3, 0).build());
    Component& selected = keyOnDestination3(host, {"selectedIndex=3"});
    EXPECT_THAT(selected.notifications(), Contains("monFollowTally=0"));
    route(host, router, 3, 7);  // previous tally 0 (park): followed again
    route(host, router, 3, 8);  // previous tally 7: not followed
    // Three tallies arrive, 0, 7 and 8, but only two are followed: 0 as the very first and 7
    // because it replaces park. The 8 replaces a real source and leaves the monitor alone.
    EXPECT_THAT(WithPrefix(selected.notifications(), "monFollowTally="),
                ElementsAre("monFollowTally=0", "monFollowTally=7"));

    // Never told a selection (-2): tallies go up, but the monitor does not follow.
    TestHost host2(keySite().build());
    Component& unselected = keyOnDestination3(host2);
    EXPECT_THAT(unselected.notifications(), Contains("destTally=7"));
    EXPECT_THAT(WithPrefix(unselected.notifications(), "monFollowTally="), IsEmpty());

    // Another key selected: nothing goes up.
    unselected.parent("selectedIndex=4");
    const size_t before = unselected.notifications().size();
    route(host2, router, 3, 9);
    EXPECT_EQ(unselected.notifications().size(), before);
}

// ---------------------------------------------------------------------------------------------

TEST(bayXptOutKeyDestination, ZeroEmptiesAndDisablesTheKey) {
    TestHost host(keySite().build());
    Component& key = host.create(KELM_PLUGIN_PATH, folder);
    key.parent("instance=rtr");
    // Destination 0 means that the key has no destination. The device mode is sent afterwards to
    // show that a later parameter does not start a registration either.
    key.parent("buttonIndex=0");
    key.parent("deviceMode=router");
    host.advance(20);

    // These are the controls listed in the key's options; a control added there should be added
    // here as well.
    for (const char* control : {"dest", "tally", "Queue_State", "title", "onair"}) {
        EXPECT_FALSE(key.enabled("1", control)) << control;
    }
    EXPECT_EQ(key.property("1", "dest", "text"), "");
    EXPECT_EQ(tallyText(key), "");
    // The lamp must hear of the empty destination too, or it would go on showing the queue of an
    // earlier one.
    EXPECT_TRUE(InOrder(key.child("Queue_State").received(), {"index=0", "Dest=0"}));
    EXPECT_THAT(WithPrefix(key.sent(), "RR "), IsEmpty());
    EXPECT_THAT(WithPrefix(key.sent(), "IR "), IsEmpty());
    EXPECT_THAT(WithPrefix(key.sent(), "RP "), IsEmpty());
    // The press returns false because the control is disabled, so a key without a destination
    // cannot become the selection.
    EXPECT_FALSE(key.press("1", "dest"));
}

TEST(bayXptOutKeyDestination, SameIndexIsIgnoredAndANewInstanceRegistersAgain) {
    TestHost host(keySite().build());
    Component& key = keyOnDestination3(host);
    key.takeSent();
    // The same destination again sends nothing, even after the register delay has run out. That
    // keeps a grid that repeats its parameters from causing new polls.
    key.parent("buttonIndex=3");
    host.advance(20);
    EXPECT_THAT(key.takeSent(), IsEmpty());

    // The grid sends a new instance and then the same page: the key must not stay deaf.
    key.parent("instance=rtr2");
    key.parent("buttonIndex=3");
    host.advance(20);
    // The order matters: the old router is unregistered before the new instance is looked up, and
    // the destination is then registered on the new device 6, although its number 3 has not
    // changed.
    EXPECT_TRUE(InOrder(key.takeSent(), {"RU 5", "SD 'rtr2'", "RR 6 3 3", "RP 6 3 3"}));
    EXPECT_EQ(key.property("1", "dest", "text"), " ALTDST 3 ");
    // A route on the new router proves that the registration is live and not just that the
    // commands went out.
    route(host, otherRouter, 3, 4);
    EXPECT_EQ(tallyText(key), " ALT 4 ");
}

TEST(bayXptOutKeyDestination, UnknownInstanceAndNameChanges) {
    TestHost host(keySite().build());
    Component& lost = host.create(KELM_PLUGIN_PATH, folder);
    lost.parent("instance=nowhere");
    lost.parent("buttonIndex=3");
    host.advance(20);
    EXPECT_EQ(lost.property("1", "dest", "text"), " instance | not | set ");
    // An instance that cannot be found gives device 0, and the key still sends its registration
    // there. The text on the key is what tells the user.
    EXPECT_THAT(lost.sent(), Contains("RR 0 3 3"));

    Component& key = keyOnDestination3(host);
    host.setName(router, 1, 3, "STUDIO A");
    host.setName(router, 0, 7, "CAM 1");
    // The name of destination 4 is changed as well, to show that the key takes up just the entries
    // for its own destination and its routed source.
    host.setName(router, 1, 4, "ELSEWHERE");
    host.runUntilIdle();
    EXPECT_EQ(key.property("1", "dest", "text"), " STUDIO A ");
    EXPECT_EQ(tallyText(key), " CAM 1 ");
}

TEST(bayXptOutKeyDestination, InfodriverModeRegistersTheSlotButShowsNoTally) {
    // Device number 5 gets an infodriver slot 3 besides its router crosspoints, so the mode alone
    // decides which of the two the key registers.
    TestHost host(keySite().info(router, 3, "11").build());
    Component& key = keyOnDestination3(host, {"deviceMode=Infodriver"});
    EXPECT_TRUE(InOrder(key.sent(), {"IR 5 3 3", "IP 5 3 3"}));
    // The slot's text "11" is not taken as a tally; the tally keeps its placeholder. The mode is
    // reported back below in the spelling it was given in.
    EXPECT_EQ(tallyText(key), "---");
    EXPECT_THAT(key.parent("return=all"), HasSubstr("\ndeviceMode=Infodriver\n"));

    // deviceMode before any destination registers nothing.
    Component& blank = host.create(KELM_PLUGIN_PATH, folder);
    blank.parent("instance=rtr");
    blank.parent("deviceMode=infodriver");
    host.advance(20);
    EXPECT_THAT(WithPrefix(blank.sent(), "IR "), IsEmpty());
}

// A press asks the router for the destination in either mode, also before the key has
// registered it; the host answers only what is registered.
TEST(bayXptOutKeyDestination, APressPollsTheRouterInBothModesRegisteredOrNot) {
    for (const std::string mode : {"router", "infodriver"}) {
        SCOPED_TRACE(mode);
        TestHost host(keySite().info(router, 3, "11").build());
        Component& key = keyOnDestination3(host, {"deviceMode=" + mode});
        key.takeSent();
        ASSERT_TRUE(key.press("1", "dest"));
        const std::vector<std::string> sent = key.takeSent();
        EXPECT_TRUE(InOrder(sent, {"RP 5 3 3", "HN 'CFQslot=0'", "HN 'CFQslot2=0'", "TP 'rePollQ=0' '1' 'Queue_State'"}));
        EXPECT_THAT(WithPrefix(sent, "IP "), IsEmpty());
        // The press polls the router in both modes. In infodriver mode the key has registered slot
        // 3 and not the router destination, so the host leaves that one poll unanswered.
        EXPECT_EQ(host.unansweredPolls().size(), mode == "router" ? 0u : 1u);
    }

    TestHost host(keySite().build());
    Component& early = host.create(KELM_PLUGIN_PATH, folder);
    early.parent("instance=rtr");
    early.parent("buttonIndex=3");
    // No time has passed since the destination was given, so the press comes before the
    // registration. Its poll goes unanswered, and the tally at the end comes from the key's own
    // registration and poll after the delay.
    ASSERT_TRUE(early.press("1", "dest"));
    EXPECT_THAT(WithPrefix(early.takeSent(), "RP "), ElementsAre("RP 5 3 3"));
    EXPECT_THAT(host.unansweredPolls(), ElementsAre(early.path() + ": RP 5 3 3"));
    host.advance(10);
    EXPECT_EQ(tallyText(early), " SRC 7 ");
}

// ---------------------------------------------------------------------------------------------

TEST(bayXptOutKeySelection, QueueStateEventsGoUpOnlyForTheSelectedKey) {
    TestHost host(keySite().build());
    // With the lamp's component replaced by a stub, the test decides itself which events the lamp
    // emits.
    host.useStub("OutFeedHealth");
    Component& key = keyOnDestination3(host);
    Component& lamp = key.child("Queue_State");

    // The lamp's event carries a suffix, "CFStatus.x", and must go up as plain "CFStatus". The key
    // has been told no selection yet, and in that state it still passes events on.
    lamp.emit("CFStatus.x=Top");
    host.runUntilIdle();
    EXPECT_EQ(key.notifications().back(), "CFStatus=Top");

    key.parent("selectedIndex=3");
    EXPECT_EQ(key.property("1", "dest", "statesheet"), "bayXptOutKey_Selected");
    lamp.emit("Queue=3,9");
    host.runUntilIdle();
    EXPECT_EQ(key.notifications().back(), "Queue=3,9");

    // Once destination 7 is selected the lamp's next event must stop at this key, or the panel
    // would take it for the state of destination 7.
    key.parent("selectedIndex=7");
    EXPECT_EQ(key.property("1", "dest", "statesheet"), "bayXptOutKey_Unselected");
    const size_t before = key.notifications().size();
    lamp.emit("CFStatus=InQ");
    host.runUntilIdle();
    EXPECT_EQ(key.notifications().size(), before);
}

TEST(bayXptOutKeySelection, RealLampReportsTheQueueOfTheRoutedSource) {
    // Level 6 is the sixth item of the package, item 5 counted from 0, which is 44 here. That slot
    // of device 40, the "cfq" instance, holds the queue "3,9", and the lamp, not stubbed in this
    // test, reads it.
    TestHost host(keySite().info(40, 44, "3,9").info(sourcePackages, 7, "0,0,0,0,0,44").build());
    Component& key = keyOnDestination3(host, {"CFQinstance=cfq", "CFQlevel=6", "ScePkgInstance=scepkg"});
    // The lamp is a component of its own and does its polling after the key has passed on the
    // slot, hence the longer wait.
    host.advance(200);
    EXPECT_THAT(key.notifications(), Contains("CFStatus=Top"));
    EXPECT_THAT(key.notifications(), Contains("Queue=3,9"));
}

// ---------------------------------------------------------------------------------------------

TEST(bayXptOutKeyPackages, QueueSlotsAndTitleFollowTheRoutedSource) {
    // At level 6 the first queue slot is item 5, which is 3, and the second is item 6, which is 4.
    // The title is the text before the first bar.
    TestHost host(keySite()
                      .info(sourcePackages, 7, "0,0,0,0,0,3,4")
                      .info(sourceTitles, 7, "News at One|C1|x|y||||")
                      .info(sourceTitles, 8, "Weather")
                      .build());
    Component& key = keyOnDestination3(
        host, {"CFQinstance=cfq", "CFQinstance2=cfq2", "CFQlevel=6", "ScePkgInstance=scepkg",
               "ScePkgTitleInstance=scetitle", "selectedIndex=9"});

    EXPECT_TRUE(InOrder(key.sent(), {"IR 70 7 7", "IP 70 7 7", "IR 72 7 7", "IP 72 7 7"}));
    // The lamp hears the first queue slot whatever the selection; the panel hears the slots
    // only from the selected key, or it would take destination 3's for the selected one's.
    EXPECT_TRUE(InOrder(key.child("Queue_State").received(), {"instance=cfq", "instance2=cfq2", "Dest=3", "CFQslot=3"}));
    // The second queue slot never goes to the lamp as CFQslot; the key passes it to the panel as
    // CFQslot2.
    EXPECT_THAT(key.child("Queue_State").received(), Not(Contains("CFQslot=4")));
    EXPECT_THAT(key.notifications(), Not(Contains("CFQslot=3")));
    EXPECT_EQ(key.property("1", "title", "text"), "News at One");

    key.parent("selectedIndex=3");
    // The package is filled before the route, because the key polls it as soon as the tally
    // changes. It ends at item 5, so the second slot is missing and reads as 0. The title record
    // "Weather" has no bar, so the whole text is the title.
    host.setSlot(sourcePackages, 8, "0,0,0,0,0,46");
    route(host, router, 3, 8);
    EXPECT_TRUE(InOrder(key.notifications(), {"CFQslot=46", "CFQslot2=0"}));
    EXPECT_EQ(key.property("1", "title", "text"), "Weather");
}

TEST(bayXptOutKeyPackages, ParkAndANewDestinationKeepNothingOfTheOldSource) {
    TestHost host(keySite()
                      .info(sourcePackages, 7, "0,0,0,0,0,3,4")
                      .info(sourceTitles, 7, "Evening News|C1")
                      .build());
    Component& key = keyOnDestination3(host, {"CFQinstance=cfq", "CFQlevel=6", "ScePkgInstance=scepkg",
                                               "ScePkgTitleInstance=scetitle", "selectedIndex=3"});
    // The title has to be there first, or its absence after parking would prove nothing.
    ASSERT_EQ(key.property("1", "title", "text"), "Evening News");
    Component& lamp = key.child("Queue_State");

    // Park has no package and no title slot: the previous source's title and queue slots go,
    // so no clean-feed request names that source's queue for the parked destination.
    route(host, router, 3, 0);
    EXPECT_EQ(tallyText(key), " [Park] ");
    EXPECT_EQ(key.property("1", "title", "text"), "");
    EXPECT_EQ(lamp.received().back(), "CFQslot=0");
    EXPECT_TRUE(InOrder(key.notifications(), {"destTally=0", "CFQslot=0", "CFQslot2=0"}));

    // A new destination shows no title of the old one's source, also when it is parked.
    route(host, router, 3, 7);
    ASSERT_EQ(key.property("1", "title", "text"), "Evening News");
    key.parent("buttonIndex=4");
    // This is checked before time moves on: the title goes the moment the destination is given,
    // not when the new tally arrives ten milliseconds later.
    EXPECT_EQ(key.property("1", "title", "text"), "");
    host.advance(10);
    EXPECT_EQ(tallyText(key), " [Park] ");
    EXPECT_EQ(key.property("1", "title", "text"), "");
    // Once selected, destination 4 would report its slots on a press. It must send 0 and not the 3
    // left from the source on destination 3.
    key.parent("selectedIndex=4");
    const size_t before = key.notifications().size();
    ASSERT_TRUE(key.press("1", "dest"));
    EXPECT_THAT(since(key.notifications(), before), Contains("CFQslot=0"));
    EXPECT_THAT(since(key.notifications(), before), Not(Contains("CFQslot=3")));
}

TEST(bayXptOutKeyPackages, DestinationTypeFromTheDestinationPackage) {
    // Items count from 0. Audio is item 2, the two video items are 15 and 16, and clean feed at
    // level 6 is item 5. In the first row audio gives O whatever the rest says; in the second,
    // item 15 with clean feed gives V; in the third, item 16 without clean feed gives H. The
    // fourth list is too short for a video item, so the type stays empty.
    const struct {
        const char* list;
        const char* extra;
        const char* allowed;
        const char* type;
    } cases[] = {
        {"0,0,1,0,0,12,0,0,0,0,0,0,0,0,0,0,0", "", "CFallowed=1", "destType=O"},
        {"0,0,0,0,0,12,0,0,0,0,0,0,0,0,0,5,0", "", "CFallowed=1", "destType=V"},
        {"0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,5", "", "CFallowed=0", "destType=H"},
        {"0,0,0,0,0,12", "", "CFallowed=1", "destType="},
        // SDHDlevel 15 reads items 14 and 15; by default the key reads items 15 and 16.
        {"0,0,0,0,0,0,0,0,0,0,0,0,0,0,5", "", "CFallowed=0", "destType="},
        {"0,0,0,0,0,0,0,0,0,0,0,0,0,0,5", "SDHDlevel=15", "CFallowed=0", "destType=H"},
        {"0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1", "Audiolevel=20", "CFallowed=0", "destType=O"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " " + c.extra);
        TestHost host(keySite().info(destPackages, 3, c.list).build());
        std::vector<std::string> before = {"CFQlevel=6", "DestPkgInstance=dstpkg"};
        if (*c.extra) before.push_back(c.extra);
        Component& key = keyOnDestination3(host, before);
        // The destination package is read because of the press, so without it neither the
        // clean-feed right nor the type would arrive.
        ASSERT_TRUE(key.press("1", "dest"));
        host.runUntilIdle();
        EXPECT_THAT(key.sent(), Contains("IR 71 3 3"));
        // The first "destType=" is the press's own report, sent before the package has answered.
        // The right and the type worked out from the package follow it, in that order.
        EXPECT_TRUE(InOrder(key.notifications(), {"destType=", c.allowed, c.type}));
    }

    // A key pressed before stays registered for its package, but once another key is selected
    // its clean-feed right is not the selected destination's: it tells nothing.
    TestHost host(keySite().info(destPackages, 3, "0,0,1,0,0,12").build());
    Component& key = keyOnDestination3(host, {"CFQlevel=6", "DestPkgInstance=dstpkg"});
    ASSERT_TRUE(key.press("1", "dest"));
    key.parent("selectedIndex=4");
    const size_t before = key.notifications().size();
    // The clean-feed item drops from 12 to 0, which would change CFallowed from 1 to 0 and make
    // the key speak if it still counted as selected.
    host.setSlot(destPackages, 3, "0,0,1,0,0,0");
    host.runUntilIdle();
    EXPECT_THAT(since(key.notifications(), before), IsEmpty());
}

// ---------------------------------------------------------------------------------------------

// Page 2 of the studio router: destinations 2, 3 and 4; destination 3's on-air source is the
// given device and slot, the page's on-air type and TX light as given.
SiteBuilder onAirSite(const std::string& type, const std::string& light, int device = onAirGpis) {
    SiteBuilder site = keySite();
    // Page data sits at the page number plus a fixed distance, so page 2 uses 1002, 4002, 5002,
    // 6002 and 8002. Destination 3 is at position 1 of "2,3,4", and position 1 of the other lists
    // gives the device and slot 7.
    site.name(router, 8, 1002, "2,3,4")
        .name(router, 8, 4002, "0," + std::to_string(device) + ",0")
        .name(router, 8, 5002, "0,7,0")
        .name(router, 8, 6002, type)
        .name(router, 8, 8002, light);
    return site;
}

Component& keyOnPage2(TestHost& host) {
    Component& key = keyOnDestination3(host);
    key.parent("pageindex=2");
    // A new page starts a timer of 50 milliseconds before the page data is read, so the test waits
    // a little longer than that.
    host.advance(60);
    return key;
}

TEST(bayXptOutKeyOnAir, GpiSourceWithoutTxLightClosesTheKeyWhileOnAir) {
    // A light of "-1|-1" means that the page has no TX light, so the GPI alone decides and its
    // value 1 puts the key on air at once.
    TestHost host(onAirSite("1", "-1|-1").gpi(onAirGpis, 7, 1).build());
    Component& key = keyOnPage2(host);
    EXPECT_TRUE(InOrder(key.sent(), {"GR 81 7 7", "GP 81 7 7"}));
    EXPECT_THAT(key.debug(), Contains("bayXptOutKey :: iOnAirDev=81, iOnAirSlot=7, sOnAirType=1, iTXlightDev=-1, "
                                      "iTXlightGPI=-1"));
    EXPECT_EQ(key.property("1", "onair", "text"), "ON-AIR");
    EXPECT_EQ(key.property("1", "onair", "statesheet"), "Q7_dest_OnAir");
    EXPECT_FALSE(key.enabled("1", "dest"));
    EXPECT_EQ(key.notifications().back(), "onair=1");

    host.setGpi(onAirGpis, 7, 0);
    // The source now reads 0, which is enough to know that the destination is off air. The same
    // step clears the lamp, reopens the key and tells the panel.
    host.runUntilIdle();
    EXPECT_TRUE(key.enabled("1", "dest"));
    EXPECT_EQ(key.property("1", "onair", "text"), "");
    EXPECT_EQ(key.property("1", "onair", "statesheet"), "Q7_dest_OffAir");
    EXPECT_EQ(key.notifications().back(), "onair=0");
}

TEST(bayXptOutKeyOnAir, TxLightMustBeOnToo) {
    // With type 2 the slot's whole text is the state, here 1. The light is GPI 4 of device 82 and
    // is not set, so the destination is off air even though its source is on.
    TestHost host(onAirSite("2", "82|4", onAirInfo).info(onAirInfo, 7, "1").build());
    Component& key = keyOnPage2(host);
    EXPECT_TRUE(InOrder(key.sent(), {"GR 82 4 4", "GP 82 4 4"}));
    EXPECT_TRUE(key.enabled("1", "dest"));
    host.setGpi(82, 4, 1);
    host.runUntilIdle();
    EXPECT_FALSE(key.enabled("1", "dest"));
    EXPECT_EQ(key.property("1", "onair", "text"), "ON-AIR");
}

TEST(bayXptOutKeyOnAir, TypesAndMissingEntries) {
    // The type picks both the device kind to register and the way the text is read. Type 0 takes
    // item 1 of the list, so "5,1,0" is on air and "1,0,0" is not, although its first item is 1.
    const struct {
        const char* type;
        const char* light;
        const char* slot;
        const char* registered;  // empty: nothing registered for the on-air source
        const char* sheet;  // the lamp's statesheet; empty: never shown
    } cases[] = {
        {"0", "-1|-1", "5,1,0", "IR 80 7 7", "Q7_dest_OnAir"},  // item 1 of the slot text
        {"0", "-1|-1", "1,0,0", "IR 80 7 7", "Q7_dest_OffAir"},
        {"2", "-1|-1", "1", "IR 80 7 7", "Q7_dest_OnAir"},
        {"3", "-1|-1", "1", "", ""},  // nothing registered, so nothing ever shown
        {"9", "-1|-1", "1", "", ""},
        // A page without a TX light entry does not wait for a light that never comes.
        {"2", "", "1", "IR 80 7 7", "Q7_dest_OnAir"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " '" + c.light + "' " + c.slot);
        TestHost host(onAirSite(c.type, c.light, onAirInfo).info(onAirInfo, 7, c.slot).build());
        Component& key = keyOnPage2(host);
        if (*c.registered) {
            EXPECT_THAT(key.sent(), Contains(c.registered));
        } else {
            EXPECT_THAT(WithPrefix(key.sent(), "IR 80"), IsEmpty());
            EXPECT_THAT(WithPrefix(key.sent(), "GR "), IsEmpty());
        }
        // An empty light entry reads as device 0, which the key treats as no light. Registering it
        // would leave the lamp waiting for an answer.
        EXPECT_THAT(WithPrefix(key.sent(), "GR 0"), IsEmpty());
        // The empty sheet in two rows holds because the lamp was never lit: the set-up clears a
        // lamp that shows on air but does not draw an off-air one for a key that has shown
        // nothing.
        EXPECT_EQ(key.property("1", "onair", "statesheet"), c.sheet);
    }

    // A destination that is not on the page has no on-air source: device 0 is never asked.
    TestHost host(onAirSite("1", "-1|-1").name(router, 8, 1002, "2,4").build());
    Component& key = keyOnPage2(host);
    EXPECT_THAT(WithPrefix(key.sent(), "GR "), IsEmpty());
    EXPECT_THAT(key.debug(), Contains(HasSubstr("iOnAirDev=-1, iOnAirSlot=-1")));
}

TEST(bayXptOutKeyOnAir, APageChangeStartsFromOffAir) {
    // Page 3 holds destinations 5 and 6, neither with an on-air source.
    TestHost host(onAirSite("1", "-1|-1")
                      .gpi(onAirGpis, 7, 1)
                      .name(router, 8, 1003, "5,6")
                      .name(router, 8, 4003, "0,0")
                      .name(router, 8, 5003, "0,0")
                      .name(router, 8, 6003, "1")
                      .build());
    Component& key = keyOnPage2(host);
    ASSERT_EQ(key.property("1", "onair", "text"), "ON-AIR");
    ASSERT_FALSE(key.enabled("1", "dest"));

    // The grid turns the page: the key's new destination is not on air, so it neither shows
    // destination 3's lamp nor stays closed, and its panel lifts the take lock.
    const size_t before = key.notifications().size();
    // The destination changes before the page does, as in a grid. Destination 5 is at position 0
    // of page 3, where the device is 0, so there is no source to wait for and the lit lamp is
    // cleared by the set-up itself.
    key.parent("buttonIndex=5");
    key.parent("pageindex=3");
    host.advance(60);
    EXPECT_EQ(key.property("1", "onair", "text"), "");
    EXPECT_EQ(key.property("1", "onair", "statesheet"), "Q7_dest_OffAir");
    EXPECT_TRUE(key.enabled("1", "dest"));
    EXPECT_EQ(key.notifications().back(), "onair=0");
    ASSERT_TRUE(key.press("1", "dest"));
    EXPECT_THAT(since(key.notifications(), before), Contains("onair=0"));
    EXPECT_THAT(since(key.notifications(), before), Not(Contains("onair=1")));
}

TEST(bayXptOutKeyOnAir, AKeyMovedByAnEditedPageMapFollowsItsNewDestination) {
    // The page map is edited while page 2 is shown: the key's place now holds destination 4,
    // whose on-air source is GPI 8.
    TestHost host(onAirSite("1", "-1|-1").gpi(onAirGpis, 7, 1).name(router, 8, 4002, "0,81,81")
                      .name(router, 8, 5002, "0,7,8").build());
    Component& key = keyOnPage2(host);
    ASSERT_FALSE(key.enabled("1", "dest"));
    key.takeSent();

    // No new page index is sent. The new destination alone must start the on-air set-up again,
    // because its position on page 2 is now 2 and its slot 8.
    key.parent("buttonIndex=4");
    host.advance(60);
    EXPECT_TRUE(InOrder(key.takeSent(), {"GR 81 8 8", "GP 81 8 8"}));
    EXPECT_EQ(key.property("1", "onair", "text"), "");
    EXPECT_TRUE(key.enabled("1", "dest"));

    host.setGpi(onAirGpis, 8, 1);
    host.runUntilIdle();
    EXPECT_EQ(key.property("1", "onair", "text"), "ON-AIR");
    // Destination 3's on-air source no longer moves this key's lamp.
    host.setGpi(onAirGpis, 7, 0);
    host.runUntilIdle();
    EXPECT_EQ(key.property("1", "onair", "text"), "ON-AIR");
    EXPECT_FALSE(key.enabled("1", "dest"));
}

// The panel turns the key's on-air state into its take lock: a key moved from one on-air
// destination to another never lifts it while the new destination's state is being read, with or
// without a TX light that must be on too.
TEST(bayXptOutKeyOnAir, AKeyMovedBetweenOnAirDestinationsNeverTellsOffAirInBetween) {
    // The rows cover a GPI source without a light, and an infodriver and a GPI source that each
    // need the light as well. With a light two answers have to come in, and after the first the
    // state is still unknown.
    const struct {
        const char* type;
        const char* light;
        int device;
    } cases[] = {
        {"1", "-1|-1", onAirGpis},
        {"2", "82|4", onAirInfo},
        {"1", "82|4", onAirGpis},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.light);
        const std::string device = std::to_string(c.device);
        TestHost host(onAirSite(c.type, c.light, c.device)
                          .name(router, 8, 4002, "0," + device + "," + device)
                          .name(router, 8, 5002, "0,7,8")
                          .gpi(onAirGpis, 7, 1)
                          .gpi(onAirGpis, 8, 1)
                          .info(onAirInfo, 7, "1")
                          .info(onAirInfo, 8, "1")
                          .gpi(82, 4, 1)
                          .build());
        Component& key = keyOnPage2(host);
        // Even on the first set-up the key must not report off air between the two answers: it
        // waits until it knows.
        EXPECT_THAT(key.notifications(), Not(Contains("onair=0")));
        ASSERT_EQ(key.notifications().back(), "onair=1");
        ASSERT_FALSE(key.enabled("1", "dest"));
        const size_t before = key.notifications().size();
        key.takeSent();

        key.parent("buttonIndex=4");
        host.advance(60);
        // Exactly one report is expected, the one for the new destination. The old state is
        // forgotten when the set-up starts, but the lamp and the lock stay until the new answers
        // decide.
        EXPECT_THAT(WithPrefix(since(key.notifications(), before), "onair="), ElementsAre("onair=1"));
        const std::vector<std::string> sent = key.takeSent();
        EXPECT_THAT(sent, Not(Contains("TP 'statesheet=Q7_dest_OffAir' '1' 'onair'")));
        // The key control must not be enabled even for a moment, so the commands are checked and
        // not just the final state.
        EXPECT_THAT(WithPrefix(sent, "CE '1' 'dest'"), IsEmpty());
        EXPECT_EQ(key.property("1", "onair", "text"), "ON-AIR");
        EXPECT_FALSE(key.enabled("1", "dest"));
    }
}

TEST(bayXptOutKeyOnAir, ABlankedKeyStaysClosedWhenItsOldSourceGoesOffAir) {
    TestHost host(onAirSite("1", "-1|-1").gpi(onAirGpis, 7, 1).build());
    Component& key = keyOnPage2(host);
    key.parent("buttonIndex=0");
    // The old source going off air would normally reopen the key. The destination is 0 by now, and
    // the key control is enabled only for a destination above 0.
    host.setGpi(onAirGpis, 7, 0);
    host.runUntilIdle();
    EXPECT_FALSE(key.enabled("1", "dest"));
}

// ---------------------------------------------------------------------------------------------

Component& highwayKey(TestHost& host, const std::string& level = "RemCFQlevel=6") {
    // The highway manager is named before time moves on, so its lists are loaded by the time the
    // first tally has to be looked up in them.
    return keyOnDestination3(host, {"RemCombinerInstance=mrm", "RemScePkgInstance=mrmpkg", "RemHwyMgrInstance=hwymgr",
                                    "RemCFQinstance=rq1", "RemCFQinstance2=rq2", level});
}

TEST(bayXptOutKeyHighway, FollowsARoutedHighwayToTheRemoteQueue) {
    TestHost host(highwaySite()
                      .crosspoint(remoteRouter, 41, 17)
                      .info(remotePackages, 17, "0,0,0,0,0,3,0,9")
                      .build());
    Component& key = highwayKey(host);
    Component& lamp = key.child("Queue_State");
    key.takeSent();

    // Source 121 is the second highway, so the key asks the remote router for destination 41. That
    // carries source 17, whose package has 3 as item 5, the first queue slot at level 6. The 9 at
    // item 7 is not needed.
    route(host, router, 3, 121);
    EXPECT_TRUE(InOrder(key.takeSent(), {"RR 90 41 41", "RP 90 41 41", "TP 'RemoteDest=41' '1' 'Queue_State'",
                                         "IR 91 17 17", "IP 91 17 17"}));
    EXPECT_TRUE(InOrder(lamp.received(), {"RemoteDest=41", "RemoteCFQinstance=rq1", "RemoteCFQslot=3"}));

    // The remote router moves another source onto the highway; its package has no first slot,
    // so the slot two items on is taken, with the second queue instance.
    host.setSlot(remotePackages, 18, "0,0,0,0,0,0,4,9");
    route(host, remoteRouter, 41, 18);
    EXPECT_TRUE(InOrder(lamp.received(), {"RemoteCFQinstance=rq2", "RemoteCFQslot=9"}));

    key.takeSent();
    // Source 119 is in no highway list. The key lets go of the remote router and sets the lamp's
    // remote slot and destination to 0, so nothing of the last highway stays visible.
    route(host, router, 3, 119);
    EXPECT_TRUE(InOrder(key.takeSent(), {"RU 90", "TP 'RemoteCFQslot=0' '1' 'Queue_State'",
                                         "TP 'RemoteDest=0' '1' 'Queue_State'"}));
    EXPECT_THAT(key.debug(), Contains("bayXptOutKey:: >>>>>>> Q7 Sce on iDest=3 is NOT a highway\n"));
}

TEST(bayXptOutKeyHighway, AHighwayManagerGivenAfterStartIsStillRead) {
    TestHost host(highwaySite().build());
    Component& key = host.create(KELM_PLUGIN_PATH, folder);
    // The lists are first loaded one millisecond after the key is built. By now that has happened
    // without a highway manager, so no name has been read.
    host.advance(5);
    EXPECT_THAT(WithPrefix(key.sent(), "RN "), IsEmpty());
    // Naming the manager starts the load again. Without that the lists would stay empty, and
    // source 122 would not lead to remote destination 42 below.
    key.parent("RemHwyMgrInstance=hwymgr");
    key.parent("RemCombinerInstance=mrm");
    key.parent("RemCFQlevel=6");
    key.parent("instance=rtr");
    key.parent("buttonIndex=3");
    host.advance(20);
    route(host, router, 3, 122);
    EXPECT_THAT(key.sent(), Contains("RR 90 42 42"));
}

TEST(bayXptOutKeyHighway, OffWithoutLevelOrWithoutStudioSetting) {
    TestHost host(highwaySite().build());
    // Everything else about the highway is set up, so a level of -1 is the one thing that keeps
    // the key from following it. Both a highway and an ordinary source are tried, since the second
    // would otherwise unregister the remote router.
    Component& key = highwayKey(host, "RemCFQlevel=-1");
    key.takeSent();
    route(host, router, 3, 121);
    route(host, router, 3, 119);
    for (const std::string& text : key.takeSent()) {
        EXPECT_THAT(text, Not(HasSubstr("Remote"))) << text;
        EXPECT_THAT(text, Not(HasSubstr(" 90 "))) << text;
    }

    // The same parameters without the studio setting: the manager is named and resolves, but its
    // names are never read.
    TestHost plain(keySite().build());
    Component& other = highwayKey(plain);
    EXPECT_THAT(WithPrefix(other.sent(), "RN 92"), IsEmpty());
}

TEST(bayXptOutKeyHighway, RemoteRouterThatIsTheOwnRouterKeepsTheOwnTally) {
    // The name "mrm" now leads to the key's own router 5, so destinations 3 and 41 are watched on
    // the same device.
    TestHost host(highwaySite().instance("mrm", router).crosspoint(router, 41, 17).build());
    Component& key = highwayKey(host);
    key.takeSent();
    route(host, router, 3, 121);
    // ADD keeps destination 3 registered beside 41. A plain registration would replace it and the
    // key's tally would stop changing.
    EXPECT_THAT(key.takeSent(), Contains("RR 5 41 41 'ADD'"));
    route(host, router, 3, 119);
    // Leaving the highway must not unregister router 5, because that would drop destination 3 as
    // well. The route to source 8 afterwards shows that the tally still follows.
    EXPECT_THAT(key.takeSent(), Not(Contains("RU 5")));
    route(host, router, 3, 8);
    EXPECT_EQ(tallyText(key), " SRC 8 ");
}

// ---------------------------------------------------------------------------------------------

TEST(bayXptOutKeyParameters, SubComponentParametersAndQueries) {
    TestHost host(keySite().build());
    // The prefix is accepted in any case, and a tilde in the value stands for an equals sign when
    // it is sent on. Panel 2 is not shown by this key, so nothing goes to its control.
    Component& key = keyOnDestination3(host, {"SubComponent.1.Queue_State.colour=red",
                                               "subcomponent.1.tally.text=a~b", "subcomponent.2.x.y=1"});
    EXPECT_THAT(key.child("Queue_State").received(), Contains("colour=red"));
    EXPECT_THAT(key.sent(), Contains("TP 'text=a=b' '1' 'tally'"));
    EXPECT_THAT(key.sent(), Not(Contains(HasSubstr("'x'"))));

    key.parent("CFQinstance=cfq");
    key.parent("CFQinstance=cfq");
    // The second, identical instance is not passed to the lamp again.
    EXPECT_EQ(WithPrefix(key.sent(), "TP 'instance=cfq'").size(), 1u);
    key.parent("SDHDlevel=15");

    // The order of the lines is part of the check. SDHDlevel shows 14 after 15 was given, because
    // the key keeps and prints the item position counted from 0, and the tilde is printed as it
    // was given.
    EXPECT_EQ(key.parent("return=all"),
              "layout=bayXptOutKey_CF\nbuttonIndex=3\ntallyStyle=bayXptOutTally\nTally_Changed=\nTally_InHwy=\n"
              "Tally_Normal=\nTally_Park=\ndestButtonStyle=bayXptKey\ndestUnselectedState=bayXptOutKey_Unselected\n"
              "destSelectedState=bayXptOutKey_Selected\nParkSource=0\nParkSource2=0\nCFQinstance=cfq\n"
              "CFQinstance2=\nCFQlevel=0\nSDHDlevel=14\nAudiolevel=2\nScePkgInstance=\nScePkgTitleInstance=\n"
              "DestPkgInstance=\nHwyMgrinstance=\nChangedinstance=\nRemCombinerInstance=\nRemScePkgInstance=\n"
              "RemHwyMgrInstance=\nRemCFQinstance=\nRemCFQinstance2=\nRemCFQlevel=-1\n"
              "---------------------------\n"
              "subComponent.1.Queue_State.colour=red\nsubComponent.1.tally.text=a~b");
    EXPECT_EQ(key.parent("return=buttonIndex"), "");
    EXPECT_EQ(key.parent("return=_events"), "_events=index=*\ndestTally=*\ndestWithTally=*");
    EXPECT_EQ(key.parent("_commands"), "buttonIndex=[value]\nselectedIndex=[value]\npressed=pressed");
    // Parameter names depend on case: "Instance" is not "instance", so no device is looked up and
    // the router stays as it was.
    EXPECT_EQ(key.parent("Instance=rtr2"), "");
    EXPECT_THAT(key.sent(), Not(Contains("SD 'rtr2'")));
}

TEST(bayXptOutKeyParameters, LevelsAndPagesPastTheIntRangeAreRefusedNotWrapped) {
    // "99999999999" reads as the largest int, "-99999999999" as the smallest.
    const struct {
        const char* parameter;
        const char* refusal;  // the debug line; null where the level simply names no item
    } cases[] = {
        {"pageindex=99999999999", "bayXptOutKey:: >>>>>>> page index 99999999999 has no page data: ignored"},
        {"SDHDlevel=-99999999999", "bayXptOutKey:: >>>>>>> level -99999999999 is no level: ignored"},
        {"Audiolevel=-99999999999", "bayXptOutKey:: >>>>>>> level -99999999999 is no level: ignored"},
        {"SDHDlevel=99999999999", nullptr},
        {"CFQlevel=-99999999999", nullptr},
        {"CFQlevel=99999999999", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameter);
        TestHost host(onAirSite("1", "-1|-1")
                          .info(sourcePackages, 7, "0,0,0,0,0,3,4")
                          .info(destPackages, 3, "0,0,0,0,0,12,0,0,0,0,0,0,0,0,5,6")
                          .build());
        Component& key = keyOnDestination3(host, {"ScePkgInstance=scepkg", "DestPkgInstance=dstpkg", c.parameter});
        // The parameter is given once before the first registration and again after a good page. A
        // refused page index must therefore leave page 2 in force.
        key.parent("pageindex=2");
        key.parent(c.parameter);
        host.advance(60);
        ASSERT_TRUE(key.press("1", "dest"));
        host.runUntilIdle();
        // A sum or difference that wrapped would show up as a device or slot number starting with
        // -2147, so no command may contain that.
        for (const std::string& command : key.sent()) EXPECT_THAT(command, Not(HasSubstr("-2147"))) << command;
        if (c.refusal) {
            EXPECT_THAT(key.debug(), Contains(c.refusal));
        }
    }
}

TEST(bayXptOutKeyParameters, StylesAndLayoutRestyleTheKey) {
    TestHost host(keySite().build());
    Component& key = keyOnDestination3(host, {"destButtonStyle=bigButton", "subcomponent.1.tally.colour=blue"});
    key.parent("selectedIndex=3");
    key.parent("tallyStyle=bigTally");
    // The new tally style comes after the key is already set up, and the wait lets it be applied.
    // The selected look of the key must survive the restyling.
    host.advance(10);
    EXPECT_EQ(key.property("1", "tally", "stylesheet"), "bigTally");
    EXPECT_EQ(key.property("1", "dest", "stylesheet"), "bigButton");
    EXPECT_EQ(key.property("1", "dest", "statesheet"), "bayXptOutKey_Selected");

    key.takeSent();
    key.parent("layout=bayXptOutKey_CF");
    // Naming the layout that is already shown must not rebuild the panel, since that would clear
    // and redraw the controls for nothing.
    EXPECT_THAT(key.takeSent(), IsEmpty());
    key.parent("layout=bayXptOutKey_Plain");
    host.advance(10);
    EXPECT_EQ(key.panelFile("1"), "components/Studios/bayXptOutKey/layouts/bayXptOutKey_Plain.kelm_ui");
    // A new layout starts with bare controls, so the styles and then the stored subcomponent
    // values have to be sent again. The values come last so that they win over the style.
    EXPECT_TRUE(InOrder(key.takeSent(), {"PD '1'", "TP 'stylesheet=bigButton' '1' 'dest'",
                                         "TP 'colour=blue' '1' 'tally'"}));
}

}  // namespace
