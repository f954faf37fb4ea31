// The audio monitor selector, driven as a desk panel drives it: two monitoring-position entries
// name its destinations on a monitor "router" that is a real router or an infodriver standing
// for one.
#include "panel_host/testing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace panel_host;
using panel_host::testing::InOrder;
using panel_host::testing::TestHost;
using panel_host::testing::WithPrefix;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

const char* const folder = "components/mcrRouter/hubXptSoundWatch";
const int workstation = 4;
// Expected command strings below spell these two numbers out as 30 and 31, so a change here has to
// be made there too.
const int monitorDevice = 30;
const int upperMonitorDevice = 31;

// A desk whose monitoring position holds the two audio monitor destinations, on a monitor device
// pair of the given type ("Router" or "Infodriver").
SiteBuilder deskSite(const std::string& type, int left, int right) {
    // Only "mon" gets a configured type: the component reads the type of its first instance and
    // applies it to both devices. The Spare entries let a test rename the destinations of a
    // running panel. Names count from 1 in database 0, so source 2 reads "MIC 2".
    SiteBuilder site;
    site.workstation(workstation)
        .workstationSetting(workstation, "monitoring_position", "MCR4")
        .configChild("monitoring_positions.MCR4", {{"id", "AudioMon_L"}, {"value", std::to_string(left)}})
        .configChild("monitoring_positions.MCR4", {{"id", "AudioMon_R"}, {"value", std::to_string(right)}})
        .configChild("monitoring_positions.MCR4", {{"id", "Spare_L"}, {"value", "21"}})
        .configChild("monitoring_positions.MCR4", {{"id", "Spare_R"}, {"value", "22"}})
        .config("instances.mon", {{"type", type}})
        .instance("mon", monitorDevice)
        .instance("mon2", upperMonitorDevice)
        .names(monitorDevice, 0, 1, {"MIC 1", "MIC 2", "MIC 3", "MIC 4"})
        .names(upperMonitorDevice, 0, 1, {"TAPE 1", "TAPE 2"});
    return site;
}

Component& monitorOn(TestHost& host, const std::string& first = "AudioMon_L",
                     const std::string& second = "AudioMon_R") {
    // Of these parameters only dest1param starts the initialise timer; a dest2param on its own
    // would leave the monitors unread. The 50 ms match the component's delay, and until they pass
    // nothing is registered or polled.
    Component& monitor = host.create(KELM_PLUGIN_PATH, folder);
    monitor.parent("instance=mon");
    monitor.parent("instance2=mon2");
    monitor.parent("dest2param=" + second);
    monitor.parent("dest1param=" + first);
    host.advance(50);
    return monitor;
}

// Covers the split of a destination over the device pair. A number above 4096 lands on device 31
// at the number less 4096, so 5000 becomes slot 904. The second monitor registers with 'ADD' even
// when the first has no device, as in the 8193 case, where 8192 is the last number the pair can
// hold.
TEST(hubXptSoundWatchDestinations, EachDestinationLivesOnItsDeviceOfThePair) {
    const struct {
        int left;
        int right;
        std::vector<std::string> registrations;
        std::string stereo;  // the crosspoint of the right leg for source 3
    } cases[] = {
        {100, 200, {"RR 30 100 100", "RR 30 200 200 'ADD'"}, "RC 30 4 200 ',' 0"},
        // 4096 is the last destination of the first device, not slot 0 of the second.
        {4096, 5000, {"RR 30 4096 4096", "RR 31 904 904 'ADD'"}, "RC 31 4 904 ',' 0"},
        // A pair that straddles the split: each half on its own device.
        {5000, 100, {"RR 31 904 904", "RR 30 100 100 'ADD'"}, "RC 30 4 100 ',' 0"},
        // Beyond the pair: no monitor there, nothing registered or routed.
        {8193, 7, {"RR 30 7 7 'ADD'"}, "RC 30 4 7 ',' 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + "/" + std::to_string(c.right));
        // A new host for each case keeps the registrations of one pair out of the list compared
        // for the next.
        TestHost host(deskSite("Router", c.left, c.right).build());
        Component& monitor = monitorOn(host);
        EXPECT_THAT(WithPrefix(monitor.sent(), "RR "), ElementsAreArray(c.registrations));

        monitor.parent("source=3");
        ASSERT_TRUE(monitor.click("1", "stereo"));
        // The left leg is routed before the right, so the last crosspoint is the right leg. With
        // 8193 on the left it is the only one.
        EXPECT_EQ(WithPrefix(monitor.sent(), "RC ").back(), c.stereo);
    }
}

// Follows a router from the first poll to the tallies. Source 3 goes to destination 11 for mono,
// to 11 and 12 for dual, and for stereo 3 goes to 11 and 4 to 12. Each click must give one set of
// crosspoints, which fails if the release routes again.
TEST(hubXptSoundWatchRouter, MonoDualAndStereoRouteOncePerClickAndTalliesFollow) {
    TestHost host(deskSite("Router", 11, 12).crosspoint(monitorDevice, 11, 2).build());
    Component& monitor = monitorOn(host);
    // Nothing has been clicked yet: this text comes from the answer to the poll that initialise
    // sends after registering.
    EXPECT_EQ(monitor.property("1", "tally1", "text"), "MIC 2");

    monitor.parent("source=3");
    // Drops the commands sent so far, so the lists below hold only what the next click causes.
    monitor.takeSent();
    ASSERT_TRUE(monitor.click("1", "mono"));
    EXPECT_THAT(WithPrefix(monitor.takeSent(), "RC "), ElementsAre("RC 30 3 11 ',' 0"));
    ASSERT_TRUE(monitor.click("1", "dual"));
    EXPECT_THAT(WithPrefix(monitor.takeSent(), "RC "), ElementsAre("RC 30 3 11 ',' 0", "RC 30 3 12 ',' 0"));
    ASSERT_TRUE(monitor.click("1", "stereo"));
    EXPECT_THAT(WithPrefix(monitor.takeSent(), "RC "), ElementsAre("RC 30 3 11 ',' 0", "RC 30 4 12 ',' 0"));
    EXPECT_EQ(monitor.property("1", "tally1", "text"), "MIC 3");
    EXPECT_EQ(monitor.property("1", "tally2", "text"), "MIC 4");

    // A button that reports only one event still routes, once.
    ASSERT_TRUE(monitor.release("1", "mono"));
    EXPECT_THAT(WithPrefix(monitor.takeSent(), "RC "), ElementsAre("RC 30 3 11 ',' 0"));

    // Source 0 is a source like any other on a router: its right leg is 1.
    monitor.parent("source=0");
    // The right leg comes from adding 1 to the source, giving 1 here. Keeping 0 on both legs is
    // reserved for the infodriver type.
    ASSERT_TRUE(monitor.click("1", "stereo"));
    EXPECT_THAT(WithPrefix(monitor.takeSent(), "RC "), ElementsAre("RC 30 0 11 ',' 0", "RC 30 1 12 ',' 0"));
}

// Covers the time between naming new entries and reading them. The monitors held still point at 11
// and 12, so a press then must route nothing, neither to the old destinations nor later on its
// own.
TEST(hubXptSoundWatchRouter, APressWhileTheDestinationEntriesAreReadRoutesNothing) {
    TestHost host(deskSite("Router", 11, 12).build());
    Component& monitor = monitorOn(host);
    monitor.parent("source=3");
    monitor.parent("dest2param=Spare_R");
    // The timer starts here, and as host time does not move before the click, the read stays
    // pending while the entry names differ from those last read.
    monitor.parent("dest1param=Spare_L");
    monitor.takeSent();
    ASSERT_TRUE(monitor.click("1", "dual"));
    EXPECT_THAT(WithPrefix(monitor.takeSent(), "RC "), IsEmpty());
    EXPECT_THAT(monitor.debug(), Contains("hubXptSoundWatch  dual refused: waits for the monitor destinations "
                                          "'Spare_L' and 'Spare_R' to be read, nothing routed"));

    // The timer fires and the entries are read as 21 and 22. The refused press is not made up for;
    // a new click is needed.
    host.advance(50);
    monitor.takeSent();
    ASSERT_TRUE(monitor.click("1", "dual"));
    EXPECT_THAT(WithPrefix(monitor.takeSent(), "RC "), ElementsAre("RC 30 3 21 ',' 0", "RC 30 3 22 ',' 0"));

    // The same entries again, or the same entry after another, leave the monitors held theirs:
    // a press routes at once.
    for (const std::vector<std::string>& entries :
         {std::vector<std::string>{"dest1param=Spare_L"}, std::vector<std::string>{"dest2param=Spare_R", "dest1param=Spare_L"},
          std::vector<std::string>{"dest1param=Other", "dest1param=Spare_L"}}) {
        // The press compares the entry names as they are now with those last read, not how they
        // got there. That is why passing through "Other" and back to "Spare_L" does not hold it
        // up, although the timer is running.
        SCOPED_TRACE(entries.front());
        for (const std::string& entry : entries) {
            monitor.parent(entry);
        }
        monitor.takeSent();
        ASSERT_TRUE(monitor.click("1", "dual"));
        EXPECT_THAT(WithPrefix(monitor.takeSent(), "RC "), ElementsAre("RC 30 3 21 ',' 0", "RC 30 3 22 ',' 0"));
        // Lets the pending read finish, so the next round starts with no timer running.
        host.advance(50);
    }
}

// An infodriver slot holds the source number as text, so slot 12 with "4" must show as "MIC 4"
// through the source names of the device. Registering comes before polling for each monitor, and
// 'ADD' on the second keeps the first registration.
TEST(hubXptSoundWatchInfodriver, WritesSourceNumbersAndNamesTheTallies) {
    TestHost host(deskSite("Infodriver", 11, 12).info(monitorDevice, 12, "4").build());
    Component& monitor = monitorOn(host);
    EXPECT_TRUE(InOrder(monitor.sent(), {"IR 30 11 11", "IP 30 11 11", "IR 30 12 12 'ADD'", "IP 30 12 12"}));
    EXPECT_EQ(monitor.property("1", "tally2", "text"), "MIC 4");

    monitor.parent("source=2");
    ASSERT_TRUE(monitor.click("1", "stereo"));
    // Source 2 is written to slot 11 and the next source, 3, to slot 12. The tallies then change
    // through the revertives of these writes.
    EXPECT_TRUE(InOrder(monitor.sent(), {"IW 30 '2' 11 0", "IW 30 '3' 12 0"}));
    EXPECT_EQ(monitor.property("1", "tally1", "text"), "MIC 2");
    EXPECT_EQ(monitor.property("1", "tally2", "text"), "MIC 3");

    // No source stays no source on both legs.
    monitor.parent("source=0");
    monitor.takeSent();
    ASSERT_TRUE(monitor.click("1", "stereo"));
    // Adding 1 here would put the first source on the right leg while the left has none.
    EXPECT_THAT(WithPrefix(monitor.takeSent(), "IW "), ElementsAre("IW 30 '0' 11 0", "IW 30 '0' 12 0"));
}

// The source text is beyond the int range and ends up as 2147483647, so adding 1 would overflow.
// The left leg is routed before that sum is tried, which is why one command is still expected
// together with the debug line.
TEST(hubXptSoundWatchStereo, TheLastSourceHasNoRightLeg) {
    // A source too large for a number reads as the largest; there is no source after it.
    const struct {
        const char* type;
        const char* verb;
        std::string leftLeg;
    } cases[] = {
        {"Router", "RC ", "RC 30 2147483647 11 ',' 0"},
        {"Infodriver", "IW ", "IW 30 '2147483647' 11 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        TestHost host(deskSite(c.type, 11, 12).build());
        Component& monitor = monitorOn(host);
        monitor.parent("source=99999999999");
        monitor.takeSent();
        ASSERT_TRUE(monitor.click("1", "stereo"));
        EXPECT_THAT(WithPrefix(monitor.takeSent(), c.verb), ElementsAre(c.leftLeg));
        EXPECT_THAT(monitor.debug(),
                    Contains("hubXptSoundWatch  source 2147483647 has no next source: right leg not routed"));
    }
}

// Entries missing from the monitoring position read as destination 0. The controls are hidden only
// when both are 0; a desk with one destination keeps them all.
TEST(hubXptSoundWatchConfiguration, ADeskWithoutTheNamedEntriesHidesEverything) {
    TestHost host(deskSite("Router", 11, 12).build());
    Component& monitor = monitorOn(host, "Nothing_L", "Nothing_R");

    for (const char* control : {"mono", "dual", "stereo", "tally1", "tally2", "label"}) {
        EXPECT_FALSE(monitor.visible("1", control)) << control;
    }
    EXPECT_THAT(WithPrefix(monitor.sent(), "RR "), IsEmpty());
    EXPECT_THAT(monitor.debug(),
                Contains("hubXptSoundWatch  instance=mon, dest1param=Nothing_L, dest2param=Nothing_R dest1=0 dest2=0"));
}

// The two paths treat an unknown type differently. Registration matches "infodriver" and "router"
// by name and does nothing for "gpi", so the tallies get no updates, while routing takes every
// type other than "infodriver" as a router.
TEST(hubXptSoundWatchConfiguration, AnUnknownTypeRegistersNothingButStillRoutesOnTheRouter) {
    TestHost host(deskSite("gpi", 11, 12).build());
    Component& monitor = monitorOn(host);
    EXPECT_THAT(WithPrefix(monitor.sent(), "RR "), IsEmpty());
    EXPECT_THAT(WithPrefix(monitor.sent(), "IR "), IsEmpty());
    monitor.parent("source=5");
    ASSERT_TRUE(monitor.click("1", "mono"));
    EXPECT_THAT(monitor.sent(), Contains("RC 30 5 11 ',' 0"));
}

TEST(hubXptSoundWatchParameters, LabelLayoutAndSettings) {
    TestHost host(deskSite("Router", 11, 12).build());
    Component& monitor = monitorOn(host);
    // The constructor shows this panel before any parameter arrives, so a label sent without a
    // layout has a control to go to.
    EXPECT_TRUE(InOrder(monitor.sent(), {"PS '1' 'components/mcrRouter/hubXptSoundWatch/p1.kelm_ui'"}));

    monitor.parent("label=DESK AUDIO");
    monitor.parent("source=7");
    EXPECT_EQ(monitor.property("1", "label", "text"), "DESK AUDIO");

    monitor.takeSent();
    // Changing the layout replaces the panel and its texts, so the label must be put again. Naming
    // the layout already shown sends nothing at all, not even the label.
    monitor.parent("layout=p1");
    EXPECT_TRUE(InOrder(monitor.takeSent(),
                        {"PD '1'", "PS '1' 'components/mcrRouter/hubXptSoundWatch/layouts/p1.kelm_ui'"}));
    EXPECT_EQ(monitor.property("1", "label", "text"), "DESK AUDIO");
    monitor.parent("layout=p1");
    EXPECT_THAT(monitor.takeSent(), IsEmpty());

    // The settings come in the order the constructor declares them. The first instance is not
    // declared there and so is missing from the answer.
    EXPECT_EQ(monitor.parent("return=all"),
              "instance2=mon2\ndest1param=AudioMon_L\ndest2param=AudioMon_R\nlayout=p1\nlabel=DESK AUDIO\nsource=7");
    EXPECT_EQ(monitor.parent("return=source"), "");
    EXPECT_EQ(monitor.parent("_events"), "notify=*");
    EXPECT_EQ(monitor.parent("_commands"), "");
}

}  // namespace
