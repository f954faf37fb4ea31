// The desk monitor panel, driven as a desk's panel drives it: the monitoring position names the
// monitor destinations and IP monitor inputs; a router, highway and Changed infodrivers, a
// package infodriver and an IP monitor infodriver answer; the waveform monitor is a stub child.
#include "panel_host/testing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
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

// The folder is both where the panel is created from and the prefix of its panel files:
// SettingsAndLayout expects p1.kelm_ui directly under it and a chosen layout under its layouts
// folder.
const char* const folder = "components/mcrRouter/hubXptConsoleWatch";
// The device numbers all differ, so an expected command identifies its device by number alone: "RP
// 5 11 11" can only be the router and "IP 61 11 11" only the Changed infodriver.
const int router = 5;
const int otherRouter = 7;
const int highways = 60;
const int changes = 61;
const int packages = 70;
const int ipMonitor = 80;

const int fixedDesk = 1;  // a third monitor with one destination, no IP monitors
const int ipDesk = 2;     // IP third monitor and sidecar
const int wideDesk = 3;   // monitors beyond the router's destinations and the flag slots

using Entries = std::vector<std::pair<std::string, std::string>>;

// Builds one site that holds all three monitoring positions; the workstation number passed in
// picks the one the panel finds. The result is still a builder, so a test can add crosspoints and
// infodriver slots for its own case before calling build().
SiteBuilder deskSite(int workstation) {
    SiteBuilder site;
    // DeskDelec2 repeats the 11 of DeskPackage1. The set-up test depends on that shared
    // destination, so changing either number alone removes the case of two positions on one
    // destination.
    const Entries fixed = {{"DeskPackage1", "11"},  {"DeskPackage2", "12"},   {"DeskPackage3", "13"},
                           {"DeskVRDPackage", "14"}, {"DeskVRDSource", "9"},   {"StackPackage_L", "15"},
                           {"StackPackage_R", "16"}, {"DeskDelec1", "17"},     {"DeskDelec2", "11"}};
    // DeskPackage3 is 0 here, and the third monitor takes destination 21 or 22 from DeskPackage3.1
    // and 3.2 instead. IPmon_Pixmon and IPmon_Sidecar are slots 1 and 2 of the IP monitor device;
    // 101, 102, 111 and 112 are the input values written into those slots.
    const Entries ip = {{"DeskPackage1", "11"},         {"DeskPackage3", "0"},          {"DeskPackage3.1", "21"},
                        {"DeskPackage3.2", "22"},       {"DeskVRDPackage", "14"},       {"DeskVRDSource", "9"},
                        {"IPmon_Pixmon", "1"},          {"IPmon_Sidecar", "2"},         {"IPmon_Pixmon_SDHD1", "101"},
                        {"IPmon_Pixmon_SDHD2", "102"},  {"IPmon_Sidecar_SDHD1", "111"}, {"IPmon_Sidecar_SDHD2", "112"},
                        {"SidecarPackage_SDHD1", "23"}, {"SidecarPackage_SDHD2", "24"}};
    for (const auto& [id, value] : fixed) {
        site.configChild("monitoring_positions.FIXED", {{"id", id}, {"value", value}});
    }
    for (const auto& [id, value] : ip) {
        site.configChild("monitoring_positions.IP", {{"id", id}, {"value", value}});
    }
    // Destination 40 is beyond the router's 32 destinations but within the 4096 flag slots, while
    // 5000 is beyond both. The two numbers therefore give different sets of unanswered polls.
    const Entries wide = {{"DeskPackage1", "11"}, {"DeskDelec1", "40"}, {"DeskDelec2", "5000"}};
    for (const auto& [id, value] : wide) {
        site.configChild("monitoring_positions.WIDE", {{"id", id}, {"value", value}});
    }
    // Destination 40 of the second router starts on source 6, which is why its tally first reads
    // "SMR 6". Inputs 103 and 113 name the same destination number on routers 7 and 8, so a panel
    // that compared destinations without the router would mix them up.
    site.workstation(workstation)
        .workstationSetting(fixedDesk, "monitoring_position", "FIXED")
        .workstationSetting(ipDesk, "monitoring_position", "IP")
        .workstationSetting(wideDesk, "monitoring_position", "WIDE")
        .router(router, 32, 32)
        .router(otherRouter, 8, 48, "SMR ", "SMRD ")
        .name(router, 3, 14, "VR MONITOR")
        .crosspoint(otherRouter, 40, 6)
        .instance("rtr", router)
        .instance("hwy", highways)
        .instance("chg", changes)
        .instance("pkg", packages)
        .instance("ipmon", ipMonitor)
        // The IP monitor's inputs: where each input value takes its picture from.
        .name(ipMonitor, 4, 101, "200,21")
        .name(ipMonitor, 4, 102, "200,22")
        .name(ipMonitor, 4, 111, "200,23")
        .name(ipMonitor, 4, 112, "200,24")
        .name(ipMonitor, 4, 103, "7,40")
        .name(ipMonitor, 4, 113, "8,40")
        .name(ipMonitor, 0, 103, "QTR 3")
        .name(190, 0, 2, "SCOPE 2");
    return site;
}

// Creates the panel, hands it its instances and lets the registration timer run, so a test starts
// with registrations and first polls behind it. Those commands are still in the sent list: a test
// that looks only at later traffic has to call takeSent() first.
Component& deskPanel(TestHost& host) {
    Component& desk = host.create(KELM_PLUGIN_PATH, folder);
    for (const char* text : {"ScePkgIDinstance=pkg", "HwyMgrinstance=hwy", "Changedinstance=chg",
                             "IPMoninstance=ipmon", "instance=rtr"}) {
        desk.parent(text);
    }
    host.advance(200);
    return desk;
}

// Takes the whole sent list and keeps the crosspoint commands, so a second call sees only newer
// ones. Other commands sent in between are gone as well; a test that needs them must hold the
// taken list itself, as the SD/HD level test does.
std::vector<std::string> crosspoints(Component& desk) { return WithPrefix(desk.takeSent(), "RC "); }
std::string background(const Component& desk, const std::string& control) {
    return desk.property("1", control, "colour.background");
}

// Covers a desk with fixed destinations and no IP monitor: what is registered and polled, which
// controls stay enabled or go, and which tallies fill in from the two crosspoints set here.
TEST(hubXptConsoleWatchSetup, RegistersAndPreparesThePositionsTheDeskHas) {
    TestHost host(deskSite(fixedDesk).crosspoint(router, 11, 3).crosspoint(router, 13, 4).build());
    Component& desk = deskPanel(host);

    // The order matters as much as the content: the router and both flag infodrivers are
    // registered before the first position is polled, because the host leaves a poll without a
    // registration unanswered.
    EXPECT_TRUE(InOrder(desk.sent(), {"RR 5 1 32", "IR 60 1 4096", "IR 61 1 4096", "RP 5 11 11", "IP 60 11 11",
                                      "IP 61 11 11", "CE '1' 'CONSOLEWATCH_1'", "RP 5 17 17"}));
    EXPECT_THAT(WithPrefix(desk.sent(), "IR 80"), IsEmpty());
    for (const char* position : {"CONSOLEWATCH_1", "CONSOLEWATCH_2", "CONSOLEWATCH_3", "CONSOLEWATCH_3VR", "STACK_L",
                                 "STACK_R", "DELEC_1", "DELEC_2"}) {
        EXPECT_TRUE(desk.enabled("1", position)) << position;
    }
    // No IP inputs: the IP monitor controls go.
    for (const char* control : {"IPSDHD1", "IPSDHD2", "WFM", "SIDECAR", "SIDECAR_TALLY", "SWAP", "WFM_ADJUST"}) {
        EXPECT_FALSE(desk.visible("1", control)) << control;
    }
    // The VR monitor is labelled with the name of its own destination, 14 from DeskVRDPackage,
    // whereas the third monitor's tally shows the source on destination 13, which is source 4
    // here.
    EXPECT_EQ(desk.property("1", "CONSOLEWATCH_3VR", "text"), "VR MONITOR");
    EXPECT_EQ(desk.property("1", "CONSOLEWATCH_3_TALLY", "text"), "SRC 4");
    // DELEC_2 shares the first monitor's destination: only the first position shows it.
    EXPECT_EQ(desk.property("1", "CONSOLEWATCH_1_TALLY", "text"), "SRC 3");
    EXPECT_EQ(desk.property("1", "DELEC_2_TALLY", "text"), "");
    // Both texts are compared whole, so the double space after the component name in the first one
    // counts. The list ends with DeskDelec1's 17; the 11 of DeskDelec2 is not in it.
    EXPECT_THAT(desk.debug(), Contains("hubXptConsoleWatch  >>>>>> Desk Mon Pkgs are 11, 12, 13, 14, 9, 15, 16, 17"));
    EXPECT_THAT(desk.debug(), Contains("hubXptConsoleWatch >>>>>> Workstation number is 1"));
}

// Every position is polled on the router and both flag infodrivers, also where the registrations
// do not reach (the host then answers nothing) and before they are made.
TEST(hubXptConsoleWatchSetup, PollsEveryPositionRegisteredOrNot) {
    TestHost host(deskSite(wideDesk).build());
    Component& desk = deskPanel(host);
    // Each position's three polls come before the command that enables it, and they go out for 40
    // and 5000 just as for 11. An InOrder match leaves room for other commands in between.
    EXPECT_TRUE(InOrder(desk.sent(), {"RR 5 1 32", "IR 60 1 4096", "IR 61 1 4096", "RP 5 11 11", "IP 60 11 11",
                                      "IP 61 11 11", "CE '1' 'CONSOLEWATCH_1'", "RP 5 40 40", "IP 60 40 40",
                                      "IP 61 40 40", "CE '1' 'DELEC_1'", "RP 5 5000 5000", "IP 60 5000 5000",
                                      "IP 61 5000 5000", "CE '1' 'DELEC_2'"}));
    const std::string unanswered = desk.path() + ": ";
    // The exact list shows where the two limits lie: destination 40 fails on the router only, as
    // slots 60/40 and 61/40 exist, while 5000 fails on the router and on both flag infodrivers.
    EXPECT_THAT(host.unansweredPolls(), ElementsAre(unanswered + "RP 5 40 40", unanswered + "RP 5 5000 5000",
                                                    unanswered + "IP 60 5000 5000", unanswered + "IP 61 5000 5000"));
    EXPECT_TRUE(desk.enabled("1", "DELEC_2"));

    // An SD/HD choice before the registration timer prepares the third monitor at once.
    TestHost early(deskSite(ipDesk).crosspoint(router, 22, 6).build());
    Component& ipPanel = early.create(KELM_PLUGIN_PATH, folder);
    for (const char* text : {"HwyMgrinstance=hwy", "Changedinstance=chg", "IPMoninstance=ipmon", "instance=rtr"}) {
        ipPanel.parent(text);
    }
    ipPanel.takeSent();
    // No time has passed since the instances were given, so nothing is registered yet. The click
    // must still poll destination 22 and enable the third monitor, although the router poll goes
    // unanswered; the registration follows once the timer has run.
    ASSERT_TRUE(ipPanel.click("1", "IPSDHD2"));
    EXPECT_TRUE(InOrder(ipPanel.takeSent(), {"RP 5 22 22", "IP 60 22 22", "IP 61 22 22", "CE '1' 'CONSOLEWATCH_3'"}));
    EXPECT_THAT(early.unansweredPolls(), Contains(ipPanel.path() + ": RP 5 22 22"));
    early.advance(200);
    EXPECT_THAT(ipPanel.sent(), Contains("RR 5 1 32"));
}

TEST(hubXptConsoleWatchPress, AQuickTriplePressMakesAMonitorFollowTheSource) {
    TestHost host(deskSite(fixedDesk).build());
    Component& desk = deskPanel(host);
    desk.parent("source=3");
    desk.takeSent();

    ASSERT_TRUE(desk.click("1", "CONSOLEWATCH_1"));
    // Each press routes the current source, the first one included: source 3 goes to destination
    // 11. The count of presses decides only whether the monitor goes on to follow.
    EXPECT_THAT(crosspoints(desk), ElementsAre("RC 5 3 11 ',FULL' 0"));
    EXPECT_EQ(background(desk, "CONSOLEWATCH_1"), "#cfcbc0");
    ASSERT_TRUE(desk.click("1", "CONSOLEWATCH_1"));
    ASSERT_TRUE(desk.click("1", "CONSOLEWATCH_1"));
    EXPECT_EQ(background(desk, "CONSOLEWATCH_1"), "red");

    // The routes made by the presses are dropped here, so what is checked next comes from the
    // source change alone. Giving the same source a second time must route nothing.
    desk.takeSent();
    desk.parent("source=4");
    EXPECT_THAT(crosspoints(desk), ElementsAre("RC 5 4 11 ',FULL' 0"));
    desk.parent("source=4");
    EXPECT_THAT(crosspoints(desk), IsEmpty());

    // One press more clears the follow, and the red.
    ASSERT_TRUE(desk.click("1", "CONSOLEWATCH_1"));
    EXPECT_EQ(background(desk, "CONSOLEWATCH_1"), "#cfcbc0");
    desk.takeSent();
    desk.parent("source=5");
    EXPECT_THAT(crosspoints(desk), IsEmpty());
}

// Each case presses its buttons on a fresh panel and checks two independent results: how many
// routes went out, and whether the watched monitor turned red. The case without a source shows
// they are separate, as it follows with no route made.
TEST(hubXptConsoleWatchPress, WhatStartsFollowing) {
    const struct {
        const char* name;
        std::vector<std::string> presses;  // "wait" lets the press count run out
        int source;
        const char* watched;
        bool follows;
        size_t routes;
    } cases[] = {
        {"stack monitors cannot follow", {"STACK_L", "STACK_L", "STACK_L"}, 3, "STACK_L", false, 3},
        {"without a source nothing is routed", {"CONSOLEWATCH_2", "CONSOLEWATCH_2", "CONSOLEWATCH_2"}, 0,
         "CONSOLEWATCH_2", true, 0},
        {"slow presses", {"CONSOLEWATCH_1", "CONSOLEWATCH_1", "wait", "CONSOLEWATCH_1"}, 3, "CONSOLEWATCH_1",
         false, 3},
        {"presses of another monitor do not count",
         {"CONSOLEWATCH_1", "CONSOLEWATCH_1", "CONSOLEWATCH_2", "CONSOLEWATCH_2"}, 3, "CONSOLEWATCH_2", false, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestHost host(deskSite(fixedDesk).build());
        Component& desk = deskPanel(host);
        desk.parent("source=" + std::to_string(c.source));
        desk.takeSent();
        for (const std::string& press : c.presses) {
            if (press == "wait") {
                // Advancing by 500 is long enough for the press count to run out; a shorter step
                // could leave the count alive and turn the case into a triple press.
                host.advance(500);
            } else {
                ASSERT_TRUE(desk.click("1", press));
            }
        }
        EXPECT_EQ(crosspoints(desk).size(), c.routes);
        EXPECT_EQ(background(desk, c.watched), c.follows ? "red" : "#cfcbc0");
    }
}

TEST(hubXptConsoleWatchPress, TheVrMonitorPutsItsSourceOnTheThirdMonitor) {
    TestHost host(deskSite(fixedDesk).build());
    Component& desk = deskPanel(host);
    desk.parent("source=3");
    desk.takeSent();
    ASSERT_TRUE(desk.click("1", "CONSOLEWATCH_3VR"));
    // One press makes two routes in this order: the desk's source 3 to the VR monitor's
    // destination 14, then the VR monitor's own source, 9 from DeskVRDSource, to the third
    // monitor's destination 13.
    EXPECT_THAT(crosspoints(desk), ElementsAre("RC 5 3 14 ',FULL' 0", "RC 5 9 13 ',FULL' 0"));
}

// Slot 12 in both flag infodrivers belongs to destination 12, the second monitor. The highway
// value has priority: 2 gives the highway look even with Changed at 1, Changed counts when the
// highway is 0, and -1 leaves the tally without a sheet whatever Changed says.
TEST(hubXptConsoleWatchTally, HighwayAndChangedStyleTheTally) {
    const struct {
        const char* highway;
        const char* changed;
        const char* sheet;  // "" when the tally keeps no look
    } cases[] = {
        {"0", "1", "mcrMRtrTally_Changed"},
        {"2", "1", "mcrMRtrTally_InHwy"},
        {"0", "0", "mcrMRtrMonTally_Normal"},
        {"-1", "1", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.highway) + "/" + c.changed);
        TestHost host(deskSite(fixedDesk).info(highways, 12, c.highway).info(changes, 12, c.changed).build());
        Component& desk = deskPanel(host);
        EXPECT_EQ(desk.property("1", "CONSOLEWATCH_2_TALLY", "statesheet"), c.sheet);
    }
}

TEST(hubXptConsoleWatchTally, TallyPressesAndTheWaveformMonitorAdjustTellThePanel) {
    TestHost host(deskSite(ipDesk).info(ipMonitor, 2, "111").build());
    Component& desk = deskPanel(host);

    ASSERT_TRUE(desk.click("1", "CONSOLEWATCH_1_TALLY"));
    ASSERT_TRUE(desk.click("1", "SIDECAR_TALLY"));
    // The sidecar's tally reports destination 23 because slot 2 holds input 111, whose name entry
    // is "200,23". The exact list also shows that set-up sent the parent no notification of its
    // own.
    EXPECT_THAT(desk.notifications(), ElementsAre("dest=11", "dest=23"));

    Component& wfm = desk.child("WFM");
    // The adjust button depends on the device last reported by the waveform monitor: disabled
    // before any report, enabled for a name the site knows, and disabled again when an unknown
    // name follows.
    EXPECT_FALSE(desk.enabled("1", "WFM_ADJUST"));
    wfm.emit("measurementDevice=SCOPE 2");
    EXPECT_TRUE(desk.enabled("1", "WFM_ADJUST"));
    ASSERT_TRUE(desk.click("1", "WFM_ADJUST"));
    EXPECT_EQ(desk.notifications().back(), "ADJUST=SCOPE 2");
    EXPECT_THAT(desk.debug(), Contains("hostNotify from WFM component >> Command is measurementDevice"));
    wfm.emit("measurementDevice=NOT A SCOPE");
    EXPECT_FALSE(desk.enabled("1", "WFM_ADJUST"));
}

TEST(hubXptConsoleWatchIp, TheIpMonitorsInputsMoveTheThirdMonitorAndTheSidecar) {
    TestHost host(deskSite(ipDesk)
                      .info(ipMonitor, 1, "101")
                      .info(ipMonitor, 2, "111")
                      .crosspoint(router, 21, 5)
                      .crosspoint(router, 22, 6)
                      .crosspoint(router, 23, 7)
                      .build());
    Component& desk = deskPanel(host);
    // The two IP monitor slots are registered separately, and the second carries 'ADD' so that it
    // joins the first on the same device. Each poll follows its own registration.
    EXPECT_TRUE(InOrder(desk.sent(), {"IR 80 1 1", "IP 80 1 1", "IR 80 2 2 'ADD'", "IP 80 2 2"}));

    // Input 101 is destination 21 of the desk's own router: the first SD/HD choice.
    EXPECT_EQ(desk.property("1", "CONSOLEWATCH_3_TALLY", "text"), "SRC 5");
    EXPECT_EQ(desk.property("1", "IPSDHD1", "statesheet"), "mcrMenubutton_selected");
    EXPECT_EQ(desk.property("1", "IPSDHD2", "statesheet"), "mcrMenubutton_deselected");
    EXPECT_TRUE(desk.enabled("1", "CONSOLEWATCH_3"));
    EXPECT_EQ(desk.property("1", "SIDECAR_TALLY", "text"), "SRC 7");

    // The operator picks the second choice: the IP monitor takes its input and answers.
    ASSERT_TRUE(desk.click("1", "IPSDHD2"));
    // The click writes input 102 into slot 1, and the tally moves to destination 22, source 6,
    // once the IP monitor has answered. The same path serves a change made elsewhere, as the
    // setSlot calls below show.
    EXPECT_THAT(desk.sent(), Contains("IW 80 '102' 1 0"));
    EXPECT_EQ(desk.property("1", "CONSOLEWATCH_3_TALLY", "text"), "SRC 6");
    EXPECT_EQ(desk.property("1", "IPSDHD2", "statesheet"), "mcrMenubutton_selected");

    // Input 103 shows a destination of another router: its own tally follows that router.
    host.setSlot(ipMonitor, 1, "103");
    host.runUntilIdle();
    EXPECT_THAT(desk.sent(), Contains("RR 7 40 40 'ADD'"));
    EXPECT_TRUE(desk.visible("1", "DESKSMR_3_TALLY"));
    EXPECT_FALSE(desk.visible("1", "CONSOLEWATCH_3_TALLY"));
    EXPECT_EQ(desk.property("1", "DESKSMR_3_TALLY", "text"), "SMR 6");
    host.setCrosspoint(otherRouter, 40, 2);
    host.runUntilIdle();
    EXPECT_EQ(desk.property("1", "DESKSMR_3_TALLY", "text"), "SMR 2");

    // The sidecar on another router shows the input's name; that router's destinations are not
    // the third monitor's.
    host.setSlot(ipMonitor, 2, "113");
    host.runUntilIdle();
    EXPECT_TRUE(desk.visible("1", "SIDECARSMR_TALLY"));
    EXPECT_FALSE(desk.visible("1", "SIDECAR_TALLY"));
    // Router 8 reports on destination 40, the number the third monitor watches on router 7. The
    // tally must stay at "SMR 2", which fails if revertives are matched by destination alone.
    host.injectRevertive(DeviceKind::Router, 8, 40, 1, "ELSEWHERE");
    host.runUntilIdle();
    EXPECT_EQ(desk.property("1", "DESKSMR_3_TALLY", "text"), "SMR 2");

    // An input that names no router destination changes nothing.
    host.setSlot(ipMonitor, 1, "999");
    host.runUntilIdle();
    EXPECT_TRUE(desk.visible("1", "DESKSMR_3_TALLY"));
}

// The last two levels of the source's package decide. With 30 and 0 the first SD/HD choice is
// used, with 0 and 31 the second, and with 30 and 31 the first wins. With both at 0 the third
// monitor keeps input 101, and the sidecar has nothing to show.
TEST(hubXptConsoleWatchIp, TheSourcePackagesSdHdLevelsChooseTheSidecarAndTheMeasurement) {
    const struct {
        const char* levels;
        const char* measureSource;  // nullptr: the package changes nothing
        const char* sidecarRoute;
        const char* sidecarInput;
        const char* thirdMonitorInput;  // mode 3 and no mode keep the IP monitor's own choice
    } cases[] = {
        {"0,0,0,0,0,0,0,0,0,0,0,0,0,0,30,0", "measureSource=router=KRV_DRN_RTR_SDHD1;port=30", "RC 5 4 23 ',FULL' 0",
         "IW 80 '111' 2 0", "IW 80 '101' 1 0"},
        {"0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,31", "measureSource=router=KRV_DRN_RTR_SDHD2;port=31", "RC 5 4 24 ',FULL' 0",
         "IW 80 '112' 2 0", "IW 80 '102' 1 0"},
        {"0,0,0,0,0,0,0,0,0,0,0,0,0,0,30,31", "measureSource=router=KRV_DRN_RTR_SDHD1;port=30", "RC 5 4 23 ',FULL' 0",
         "IW 80 '111' 2 0", "IW 80 '101' 1 0"},
        {"0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0", nullptr, nullptr, nullptr, "IW 80 '101' 1 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.levels);
        // The IP monitor shows the first choice on the third monitor; the sidecar has no input yet.
        TestHost host(deskSite(ipDesk).info(packages, 4, c.levels).info(ipMonitor, 1, "101").build());
        Component& desk = deskPanel(host);
        desk.parent("source=4");
        EXPECT_THAT(desk.sent(), Contains("IR 70 4 4"));
        Component& wfm = desk.child("WFM");
        if (c.measureSource) {
            EXPECT_THAT(wfm.received(), Contains(c.measureSource));
        } else {
            EXPECT_THAT(wfm.received(), IsEmpty());
        }

        desk.takeSent();
        ASSERT_TRUE(desk.click("1", "SIDECAR"));
        // The list is taken once and searched several times, because a second takeSent() would
        // find the route and the input write already removed.
        const std::vector<std::string> sidecarSent = desk.takeSent();
        if (c.sidecarRoute) {
            EXPECT_THAT(sidecarSent, Contains(c.sidecarRoute));
            EXPECT_THAT(sidecarSent, Contains(c.sidecarInput));
            EXPECT_THAT(wfm.received(), Contains("poolActive=false"));
        } else {
            // No destination and no input chosen yet: nothing to route, nothing to write.
            EXPECT_THAT(WithPrefix(sidecarSent, "RC "), IsEmpty());
            EXPECT_THAT(WithPrefix(sidecarSent, "IW "), IsEmpty());
        }

        ASSERT_TRUE(desk.click("1", "CONSOLEWATCH_3"));
        // Exactly one input write is expected: in the second case 102 replaces the 101 the IP
        // monitor was showing, and in the others 101 is written again.
        EXPECT_THAT(WithPrefix(desk.takeSent(), "IW "), ElementsAre(c.thirdMonitorInput));
        EXPECT_THAT(wfm.received(), Contains("measure=now"));
    }
}

// The slots start as 101 and 111. The first half puts 111 in slot 1, and the IP monitor answers
// before the second half runs; a panel that read slot 1 again at that point would write 111 into
// slot 2 too, and 101 would be lost.
TEST(hubXptConsoleWatchIp, SwapExchangesTheTwoInputsAsTheyWereAtThePress) {
    TestHost host(deskSite(ipDesk).info(ipMonitor, 1, "101").info(ipMonitor, 2, "111").build());
    Component& desk = deskPanel(host);
    desk.takeSent();

    ASSERT_TRUE(desk.click("1", "SWAP"));
    EXPECT_THAT(WithPrefix(desk.takeSent(), "IW "), ElementsAre("IW 80 '111' 1 0"));
    // The IP monitor has answered the first write long before the second half runs.
    host.advance(150);
    EXPECT_THAT(WithPrefix(desk.takeSent(), "IW "), ElementsAre("IW 80 '101' 2 0"));
    std::string slot;
    host.devices().slot(ipMonitor, 1, &slot);
    EXPECT_EQ(slot, "111");
    host.devices().slot(ipMonitor, 2, &slot);
    EXPECT_EQ(slot, "101");
}

TEST(hubXptConsoleWatchIp, AWaveformMonitorTakeOnTheQtrRouterFeedsTheSidecar) {
    TestHost host(deskSite(ipDesk).build());
    Component& desk = deskPanel(host);
    Component& wfm = desk.child("WFM");
    desk.takeSent();

    // Of the three takes only the one on UK_RTR_QTR reaches the sidecar, with its port 5 written
    // unchanged into slot 2. A take on another router, or one that names no router, writes
    // nothing.
    wfm.emit("monTake=router=UK_RTR_QTR;port=5");
    wfm.emit("monTake=router=KRV_DRN_RTR_SDHD1;port=6");
    wfm.emit("monTake=port=7");
    EXPECT_THAT(WithPrefix(desk.takeSent(), "IW "), ElementsAre("IW 80 '5' 2 0"));
    EXPECT_THAT(desk.debug(), Contains("hostNotify from WFM component >> Command is monTake"));
}

TEST(hubXptConsoleWatchParameters, SettingsAndLayout) {
    TestHost host(deskSite(fixedDesk).build());
    Component& desk = deskPanel(host);
    EXPECT_EQ(desk.sent().front(), "PS '1' 'components/mcrRouter/hubXptConsoleWatch/p1.kelm_ui'");

    desk.parent("source=6");
    desk.takeSent();
    // Repeating an instance the panel already has must send nothing, so a parent can give its
    // settings again without causing a new registration and poll.
    desk.parent("instance=rtr");
    EXPECT_THAT(desk.takeSent(), IsEmpty());
    desk.parent("layout=p1");
    EXPECT_THAT(desk.takeSent(), ElementsAre("PD '1'", "PS '1' 'components/mcrRouter/hubXptConsoleWatch/layouts/p1.kelm_ui'"));

    // "return=all" lists every setting with its current value in a fixed order, and the whole
    // string is compared, so a new setting or a changed order shows up here. Asking for a single
    // setting by name returns an empty string.
    EXPECT_EQ(desk.parent("return=all"),
              "instance=rtr\nScePkgIDinstance=pkg\nHwyMgrinstance=hwy\nChangedinstance=chg\nIPMoninstance=ipmon\n"
              "source=6\nlayout=p1");
    EXPECT_EQ(desk.parent("return=source"), "");
    EXPECT_EQ(desk.parent("_events"), "notify=*");
    EXPECT_EQ(desk.parent("_commands"), "myParam=[value]");
    EXPECT_THAT(desk.notifications(), Not(Contains("dest=0")));
}

}  // namespace
