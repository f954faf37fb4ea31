// The master-control destination key, driven as a grid drives it, against a small router with
// highway, Changed, package and queue infodrivers.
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

const char* const folder = "components/mcrRouter/hubXptOutKey";
const int router = 5;
const int otherRouter = 6;
// The device numbers differ from one another, so an expected message such as "IR 60 3 3" shows
// which device was registered.
const int highways = 60;
const int changes = 61;
const int sourcePackages = 70;
const int destPackages = 71;

// Both routers have a source on destination 3, but with different numbers and name prefixes, so a
// tally text alone tells which router it came from. The infodrivers start without slot values; a
// test adds those it needs.
SiteBuilder keySite() {
    SiteBuilder site;
    site.router(router, 16, 16)
        .router(otherRouter, 16, 16, "ALT ", "ALTDST ")
        .crosspoint(router, 3, 7)
        .crosspoint(otherRouter, 3, 9)
        .instance("rtr", router)
        .instance("rtr2", otherRouter)
        .instance("hwy", highways)
        .instance("chg", changes)
        .instance("scepkg", sourcePackages)
        .instance("dstpkg", destPackages)
        .instance("cfq", 40);
    return site;
}

// A key given its router and destination 3, as its grid would, and left to initialise.
Component& keyOnDestination3(TestHost& host, const std::vector<std::string>& before = {}) {
    Component& key = host.create(KELM_PLUGIN_PATH, folder);
    // The extra parameters go in ahead of the instance and destination, so they are in place when
    // the registration runs.
    for (const std::string& text : before) {
        key.parent(text);
    }
    key.parent("instance=rtr");
    key.parent("buttonIndex=3");
    // The registration waits for a timer, so without this advance the key would have neither names
    // nor a tally.
    host.advance(10);
    return key;
}

std::vector<std::string> notificationsSince(const Component& key, size_t from) {
    // The copy lets both iterators come from one vector, and the min keeps the start from passing
    // the end when there are fewer notifications than expected.
    const std::vector<std::string> all = key.notifications();
    return std::vector<std::string>(all.begin() + static_cast<long>(std::min(from, all.size())), all.end());
}

std::string tallyText(const Component& key) { return key.property("1", "tally", "text"); }
// The state sheet is a property apart from the stylesheet: park sources change the stylesheet,
// while loopback and flag looks change the state sheet.
std::string tallySheet(const Component& key) { return key.property("1", "tally", "statesheet"); }

TEST(hubXptOutKeyTally, ShowsDestinationAndRoutedSourceAndTellsThePressToItsPanel) {
    TestHost host(keySite().build());
    Component& key = keyOnDestination3(host);

    // The destination is registered before it is polled, because the host leaves a poll of an
    // unregistered destination unanswered.
    EXPECT_TRUE(InOrder(key.sent(), {"PS '1' 'components/mcrRouter/hubXptOutKey/p1.kelm_ui'", "PD '1'",
                                      "PS '1' 'components/mcrRouter/hubXptOutKey/layouts/hubXptOutKey1.kelm_ui'",
                                      "RR 5 3 3", "RP 5 3 3"}));
    EXPECT_EQ(key.property("1", "dest", "text"), " DST 3 ");
    EXPECT_EQ(tallyText(key), " SRC 7 ");
    EXPECT_EQ(key.property("1", "tally", "stylesheet"), "mcrRtrDestTally");
    EXPECT_EQ(key.child("vesklabel").received().back(), "instance=rtr_DstLabels");

    const size_t beforePress = key.notifications().size();
    ASSERT_TRUE(key.press("1", "dest"));
    EXPECT_EQ(key.property("1", "dest", "statesheet"), "hubXptOutKey_Selected");
    // ElementsAre fixes both the order and the absence of extras. The last two values are 0
    // because no package instance was given, so there is no list to read.
    EXPECT_THAT(notificationsSince(key, beforePress),
                ElementsAre("index=3", "destTally=7", "destWithTally=dest=3,destTally=7", "monFollowTally=7",
                            "CFQslot=0", "CFallowed=0"));
    EXPECT_THAT(key.child("Queue_State").received(), Contains("rePollQ=0"));

    // A new source on the selected destination goes up at once.
    host.setCrosspoint(router, 3, 8);
    host.runUntilIdle();
    EXPECT_EQ(tallyText(key), " SRC 8 ");
    // The press already sent "index=3", so the sequence begins with "CFallowed=0", the press's
    // last message, to match the one that comes with the new source.
    EXPECT_TRUE(InOrder(key.notifications(), {"CFallowed=0", "index=3", "destTally=8", "destWithTally=dest=3,destTally=8"}));
    // The monitor follows the press, not each later source change on the same destination.
    EXPECT_THAT(key.notifications(), Not(Contains("monFollowTally=8")));
}

TEST(hubXptOutKeyTally, ParkAndLoopbackLooks) {
    TestHost host(keySite().build());
    Component& key = keyOnDestination3(host, {"tallyLoopbackState=loopLook", "ParkSource2=12"});

    // Source 0 parks the key although only ParkSource2 was given.
    host.setCrosspoint(router, 3, 0);
    host.runUntilIdle();
    EXPECT_EQ(tallyText(key), " [Park] ");
    EXPECT_EQ(key.property("1", "tally", "stylesheet"), "mcrRtrDestTally_Park");

    host.setCrosspoint(router, 3, 12);
    host.runUntilIdle();
    EXPECT_EQ(key.property("1", "tally", "stylesheet"), "mcrRtrDestTally_Park");
    // Source 12 is a park source but not the destination's own number, so the stylesheet shows
    // park while the state sheet falls back to the tally style.
    EXPECT_EQ(tallySheet(key), "mcrRtrDestTally");

    // Source 3 on destination 3 is the loopback case, and it must also take the park stylesheet
    // off again.
    host.setCrosspoint(router, 3, 3);
    host.runUntilIdle();
    EXPECT_EQ(key.property("1", "tally", "stylesheet"), "mcrRtrDestTally");
    EXPECT_EQ(tallySheet(key), "loopLook");
}

TEST(hubXptOutKeyTally, HighwayOverChangedOverNormalWithParkLast) {
    // Each row sets both flags and the source: highway "2" wins over changed "1", changed wins
    // over normal, and source 0 wins even over highway "3".
    const struct {
        const char* highway;
        const char* changed;
        int source;
        const char* sheet;
    } cases[] = {
        {"2", "1", 7, "mcrMRtrTally_InHwy"},
        {"0", "1", 7, "mcrMRtrTally_Changed"},
        {"0", "0", 7, "mcrMRtrTally_Normal"},
        {"-1", "0", 7, "okLook"},  // no flag look: the look of the init stays
        {"0", "0", 0, "mcrRtrDestTally_Park"},
        {"3", "0", 0, "mcrRtrDestTally_Park"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.highway) + "/" + c.changed + "/" + std::to_string(c.source));
        // A fresh host for each row puts the flags in place before the key reads them, and keeps
        // one row's look from carrying over into the next.
        TestHost host(keySite().crosspoint(router, 3, c.source).info(highways, 3, c.highway).info(changes, 3, c.changed).build());
        // A named OK look makes the "-1" row checkable, since the sheet would otherwise just be
        // empty.
        Component& key = keyOnDestination3(host, {"HwyMgrinstance=hwy", "Changedinstance=chg", "tallyOKState=okLook"});
        EXPECT_THAT(key.sent(), Contains("IR 60 3 3"));
        EXPECT_THAT(key.sent(), Contains("IR 61 3 3"));
        EXPECT_EQ(tallySheet(key), c.sheet);
    }
}

TEST(hubXptOutKeyTally, MonitorFollowsOnlyTheFirstTallyOfTheSelectedKey) {
    TestHost host(keySite().build());
    // The selection is given before the destination, so the first tally already finds the key
    // selected.
    Component& key = keyOnDestination3(host, {"selectedIndex=3"});
    EXPECT_THAT(key.notifications(), Contains("monFollowTally=7"));

    // Grid-wide selection (-2) passes tallies on, but does not make the key the followed one.
    TestHost host2(keySite().build());
    Component& unselected = keyOnDestination3(host2);
    // No selectedIndex was sent to this key, so it still has the grid-wide selection and reports
    // its tally, yet keeps the unselected look.
    EXPECT_THAT(unselected.notifications(), Contains("destTally=7"));
    EXPECT_THAT(unselected.notifications(), Not(Contains("monFollowTally=7")));
    EXPECT_EQ(unselected.property("1", "dest", "statesheet"), "hubXptOutKey_Unselected");

    // Another key selected: nothing goes up.
    unselected.parent("selectedIndex=4");
    // Counting from here leaves out what the key sent before the selection moved to 4; an equal
    // count afterwards means the change to source 9 sent nothing.
    const size_t before = unselected.notifications().size();
    host2.setCrosspoint(router, 3, 9);
    host2.runUntilIdle();
    EXPECT_EQ(unselected.notifications().size(), before);
}

TEST(hubXptOutKeyDestination, ZeroEmptiesAndDisablesTheKey) {
    TestHost host(keySite().build());
    Component& key = host.create(KELM_PLUGIN_PATH, folder);
    key.parent("instance=rtr");
    key.parent("buttonIndex=0");
    // The mode arrives after the zero destination, so this also covers a parameter that could
    // start a registration for a key without one.
    key.parent("deviceMode=router");
    host.advance(10);

    for (const char* control : {"dest", "tally", "vesklabel", "Queue_State"}) {
        EXPECT_FALSE(key.enabled("1", control)) << control;
    }
    EXPECT_EQ(key.property("1", "dest", "text"), "");
    EXPECT_EQ(tallyText(key), "");
    EXPECT_THAT(key.child("vesklabel").received(), Contains("index=0"));
    EXPECT_THAT(key.child("Queue_State").received(), Contains("index=0"));
    // Neither kind of registration may go out, as 0 stands for no destination and is not a slot to
    // watch.
    EXPECT_THAT(WithPrefix(key.sent(), "RR "), IsEmpty());
    EXPECT_THAT(WithPrefix(key.sent(), "IR "), IsEmpty());
    // The press is refused by the disabled button, so the key does not get to report destination
    // 0.
    EXPECT_FALSE(key.press("1", "dest"));
}

TEST(hubXptOutKeyDestination, ANewInstanceRegistersTheDestinationOnTheNewRouter) {
    TestHost host(keySite().build());
    Component& key = keyOnDestination3(host);
    // Emptying the record leaves only the messages of the switch for the check below, not those of
    // the first registration.
    key.takeSent();

    key.parent("instance=rtr2");
    host.advance(10);
    // The old router is let go before the new one is registered, so a change on router 5 can no
    // longer reach the tally.
    EXPECT_TRUE(InOrder(key.takeSent(), {"RU 5", "SD 'rtr2'", "RR 6 3 3", "RP 6 3 3"}));
    EXPECT_EQ(key.property("1", "dest", "text"), " ALTDST 3 ");
    EXPECT_EQ(tallyText(key), " ALT 9 ");

    // The first text could have come from the poll alone; a later change that shows up proves the
    // new registration works.
    host.setCrosspoint(otherRouter, 3, 4);
    host.runUntilIdle();
    EXPECT_EQ(tallyText(key), " ALT 4 ");
}

TEST(hubXptOutKeyDestination, NamesFollowDatabaseChanges) {
    TestHost host(keySite().build());
    Component& key = keyOnDestination3(host);

    // Database 1 holds destination names and database 0 source names. The third change names
    // destination 4, which this key does not show, and must leave its text alone.
    host.setName(router, 1, 3, "STUDIO A");
    host.setName(router, 0, 7, "CAM 1");
    host.setName(router, 1, 4, "ELSEWHERE");
    host.runUntilIdle();
    EXPECT_EQ(key.property("1", "dest", "text"), " STUDIO A ");
    EXPECT_EQ(tallyText(key), " CAM 1 ");
}

TEST(hubXptOutKeyDestination, InfodriverModeRegistersTheSlotButShowsNoTally) {
    // The slot holds a value, so the "---" below comes from the mode and not from an empty slot.
    TestHost host(keySite().info(router, 3, "11").build());
    Component& key = keyOnDestination3(host, {"deviceMode=Infodriver"});
    EXPECT_THAT(key.sent(), Contains("IR 5 3 3"));
    EXPECT_THAT(key.sent(), Contains("IP 5 3 3"));
    EXPECT_EQ(tallyText(key), "---");
    EXPECT_THAT(key.parent("return=all"), ::testing::HasSubstr("deviceMode=Infodriver"));
}

// A press asks the router for the destination in either mode; in infodriver mode the key never
// registered the router there, so the host answers nothing and the tally keeps its look.
TEST(hubXptOutKeyPress, PollsTheRouterForTheDestinationInBothModes) {
    for (const std::string mode : {"router", "Infodriver"}) {
        SCOPED_TRACE(mode);
        TestHost host(keySite().info(router, 3, "11").build());
        Component& key = keyOnDestination3(host, {"deviceMode=" + mode});
        // The text differs by mode, a source name for the router and "---" for the infodriver, so
        // it is read here instead of being written into the check.
        const std::string tallyBefore = tallyText(key);
        key.takeSent();
        ASSERT_TRUE(key.press("1", "dest"));
        const std::vector<std::string> sent = key.takeSent();
        // The router is polled first, then the label gets the index, the panel the queue slot and
        // the lamp its poll request.
        EXPECT_TRUE(InOrder(sent, {"RP 5 3 3", "TP 'index=3' '1' 'vesklabel'", "HN 'CFQslot=0'",
                                   "TP 'rePollQ=0' '1' 'Queue_State'"}));
        EXPECT_THAT(WithPrefix(sent, "IP "), IsEmpty());
        EXPECT_EQ(tallyText(key), tallyBefore);
        if (mode == "router") {
            EXPECT_THAT(host.unansweredPolls(), IsEmpty());
        } else {
            // The poll goes out but nothing is registered on the router in this mode, so the host
            // lists it as unanswered under the key's path.
            EXPECT_THAT(host.unansweredPolls(), ElementsAre(key.path() + ": RP 5 3 3"));
        }
    }
}

TEST(hubXptOutKeyPress, APressBeforeTheRegistrationPollsAllTheSame) {
    TestHost host(keySite().build());
    Component& key = host.create(KELM_PLUGIN_PATH, folder);
    key.parent("instance=rtr");
    key.parent("buttonIndex=3");
    // No time has passed since the parameters came, so the registration is still waiting when the
    // press arrives.
    ASSERT_TRUE(key.press("1", "dest"));
    EXPECT_THAT(WithPrefix(key.takeSent(), "RP "), ElementsAre("RP 5 3 3"));
    EXPECT_THAT(host.unansweredPolls(), ElementsAre(key.path() + ": RP 5 3 3"));

    host.advance(10);
    // The early press does not use up the delayed registration: the key still registers and polls
    // again, and this poll brings the tally.
    EXPECT_TRUE(InOrder(key.takeSent(), {"RR 5 3 3", "RP 5 3 3"}));
    EXPECT_EQ(tallyText(key), " SRC 7 ");
}

TEST(hubXptOutKeyPackages, QueueSlotAndCleanFeedFromThePackageLists) {
    // Level 6 picks the sixth item of each list: 44 for source 7, and 12 for destination 3, which
    // counts as clean feed allowed. The neighbouring 45 and 0 would show a position that is off by
    // one.
    TestHost host(keySite()
                      .info(sourcePackages, 7, "0,0,0,0,0,44,45")
                      .info(destPackages, 3, "0,0,0,0,0,12,0")
                      .build());
    Component& key = keyOnDestination3(
        host, {"CFQinstance=cfq", "CFQlevel=6", "ScePkgInstance=scepkg", "DestPkgInstance=dstpkg", "selectedIndex=3"});

    // The source package slot is numbered by the routed source, so this registration can follow
    // only once the tally has named source 7.
    EXPECT_THAT(key.sent(), Contains("IR 70 7 7"));
    EXPECT_THAT(key.notifications(), Contains("CFQslot=44"));
    Component& lamp = key.child("Queue_State");
    // The lamp needs its instance and destination before the queue slot, so the order is checked
    // and not just the presence.
    EXPECT_TRUE(InOrder(lamp.received(), {"instance=cfq", "Dest=3", "CFQslot=44"}));
    // The package list gets exactly these two, in the order in which the parameters reached the
    // key.
    EXPECT_THAT(key.child("SCE_PTI").received(), ElementsAre("ScePkgInstance=scepkg", "rtrinstance=rtr"));

    ASSERT_TRUE(key.press("1", "dest"));
    EXPECT_THAT(key.sent(), Contains("IR 71 3 3"));
    EXPECT_EQ(key.notifications().back(), "CFallowed=1");

    // A new source's package: the lamp follows, and the selected key tells its panel.
    host.setSlot(sourcePackages, 8, "0,0,0,0,0,46,0");
    host.setCrosspoint(router, 3, 8);
    host.runUntilIdle();
    EXPECT_THAT(lamp.received(), Contains("CFQslot=46"));
    EXPECT_THAT(key.notifications(), Contains("CFQslot=46"));
}

TEST(hubXptOutKeyPackages, ParkAndANewDestinationKeepNoQueueSlotOfTheOldSource) {
    TestHost host(keySite().info(sourcePackages, 7, "0,0,0,0,0,44,45").info(destPackages, 3, "0,0,0,0,0,12,0").build());
    Component& key = keyOnDestination3(
        host, {"CFQinstance=cfq", "CFQlevel=6", "ScePkgInstance=scepkg", "DestPkgInstance=dstpkg", "selectedIndex=3"});
    ASSERT_TRUE(key.press("1", "dest"));
    ASSERT_EQ(key.notifications().back(), "CFallowed=1");
    Component& lamp = key.child("Queue_State");

    // Park registers no package: the lamp and the panel are told there is no queue slot.
    host.setCrosspoint(router, 3, 0);
    host.runUntilIdle();
    EXPECT_EQ(lamp.received().back(), "CFQslot=0");
    EXPECT_EQ(key.notifications().back(), "CFQslot=0");

    // A new destination: until its own source and package are read, a press names neither the
    // old queue slot nor the old clean-feed right.
    host.setCrosspoint(router, 3, 7);
    host.runUntilIdle();
    ASSERT_EQ(lamp.received().back(), "CFQslot=44");
    // No time is advanced between the new destination and the press, so nothing has been read for
    // destination 4 yet.
    key.parent("buttonIndex=4");
    key.parent("selectedIndex=4");
    // The count is taken after both parameters, so only what the press itself sends is judged.
    const size_t before = key.notifications().size();
    ASSERT_TRUE(key.press("1", "dest"));
    EXPECT_THAT(notificationsSince(key, before), Contains("CFQslot=0"));
    EXPECT_THAT(notificationsSince(key, before), Contains("CFallowed=0"));
    EXPECT_THAT(notificationsSince(key, before), Not(Contains("CFQslot=44")));
}

TEST(hubXptOutKeyPackages, OnlyTheSelectedKeySpeaksForItsPackages) {
    TestHost host(keySite().info(sourcePackages, 7, "0,0,0,0,0,44,45").build());
    // Destination 9 is selected elsewhere in the grid: this key's lamp still gets slot 44, while
    // its panel hears nothing, not even the first tally.
    Component& key = keyOnDestination3(host, {"CFQlevel=6", "ScePkgInstance=scepkg", "selectedIndex=9"});

    EXPECT_THAT(key.child("Queue_State").received(), Contains("CFQslot=44"));
    EXPECT_THAT(key.notifications(), IsEmpty());
}

TEST(hubXptOutKeyChildren, PassesChildEventsUpWhileSelected) {
    // The values chain together: source 7 has 44 as its sixth item, and slot 44 of infodriver 40
    // holds the "3,9" that comes back as the queue.
    TestHost host(keySite().info(40, 44, "3,9").info(sourcePackages, 7, "0,0,0,0,0,44").build());
    Component& key = keyOnDestination3(host, {"CFQinstance=cfq", "CFQlevel=6", "ScePkgInstance=scepkg"});
    // The lamp has its own reading to do after the key's registration, so it gets extra time
    // before its events are expected.
    host.advance(100);
    // The real lamp below the key: its status reaches the key's panel.
    EXPECT_THAT(key.notifications(), Contains("CFStatus=Top"));
    EXPECT_THAT(key.notifications(), Contains("Queue=3,9"));

    Component& label = key.child("vesklabel");
    label.emit("VESKState=Active");
    // This event is the one the key must swallow; passed on, it would tell the panel that
    // destination 4 was selected.
    label.emit("index=4");
    host.runUntilIdle();
    EXPECT_THAT(key.notifications(), Contains("VESKState=Active"));
    EXPECT_THAT(key.notifications(), Not(Contains("index=4")));

    // The same label keeps sending, so only the changed selection can explain why the title stops
    // here.
    key.parent("selectedIndex=5");
    label.emit("VESKTitle=News");
    host.runUntilIdle();
    EXPECT_THAT(key.notifications(), Not(Contains("VESKTitle=News")));
}

TEST(hubXptOutKeyParameters, ForwardsSubComponentParametersAndAnswersQueries) {
    TestHost host(keySite().build());
    // The three cover a prefix in either letter case, a "~" that reaches the control as "=", and a
    // panel 2 whose entry does not appear in the settings below.
    Component& key = keyOnDestination3(host, {"SubComponent.1.Queue_State.RemoteDest=6",
                                               "subcomponent.1.tally.text=a~b", "subcomponent.2.x.y=1"});
    EXPECT_THAT(key.child("Queue_State").received(), Contains("RemoteDest=6"));
    EXPECT_THAT(key.sent(), Contains("TP 'text=a=b' '1' 'tally'"));

    key.parent("CFQinstance=cfq");
    // The repeat is deliberate: an unchanged instance must be forwarded to the lamp just once.
    key.parent("CFQinstance=cfq");
    EXPECT_EQ(WithPrefix(key.sent(), "TP 'instance=cfq'").size(), 1u);

    // The whole text is compared, so the order of the settings counts too. Forwarded parameters
    // follow the dashes with one spelling of the prefix and the "~" still in place.
    EXPECT_EQ(key.parent("return=all"),
              "layout=hubXptOutKey1\nbuttonIndex=3\ntallyStyle=mcrRtrDestTally\ndestButtonStyle=mcrRtrButton\n"
              "destUnselectedState=hubXptOutKey_Unselected\ndestSelectedState=hubXptOutKey_Selected\n"
              "tallyOKState=\nHwyMgrinstance=\nChangedinstance=\nParkSource=0\nParkSource2=0\n"
              "---------------------------\n"
              "subComponent.1.Queue_State.RemoteDest=6\nsubComponent.1.tally.text=a~b");
    EXPECT_EQ(key.parent("return=instance"), "");
    EXPECT_EQ(key.parent("_commands"), "buttonIndex=[value]\nselectedIndex=[value]\npressed=pressed");
    // Asked for through "return=", the same list comes back with its name in front; asked for
    // directly, it comes without.
    EXPECT_EQ(key.parent("return=_commands"), "_commands=buttonIndex=[value]\nselectedIndex=[value]\npressed=pressed");
    EXPECT_THAT(key.parent("_events"), ::testing::StartsWith("index=*\ndestTally=*\n"));
}

TEST(hubXptOutKeyParameters, StylesAndLayoutRestyleTheKey) {
    TestHost host(keySite().build());
    // One style comes before the initialisation and the other after it, so both ways of restyling
    // are covered.
    Component& key = keyOnDestination3(host, {"destButtonStyle=bigButton"});
    key.parent("tallyStyle=bigTally");
    host.advance(10);
    EXPECT_EQ(key.property("1", "tally", "stylesheet"), "bigTally");
    EXPECT_EQ(key.property("1", "dest", "stylesheet"), "bigButton");

    key.takeSent();
    // Naming the layout already shown must send nothing, or the panel would be rebuilt for no
    // change.
    key.parent("layout=hubXptOutKey1");
    EXPECT_THAT(key.takeSent(), IsEmpty());
}

}  // namespace
