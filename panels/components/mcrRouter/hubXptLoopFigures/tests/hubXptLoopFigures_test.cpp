// Four-wire port statistics in a small site: a package infodriver whose level lists carry the
// four-wire port in item 7, a conference infodriver with member texts, the combiner that names
// the conferences, the four-wire router that names the ports, and device 200 naming packages.
#include "panel_host/testing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace panel_host;
using panel_host::testing::TestHost;
using panel_host::testing::WithPrefix;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

const char* const folder = "components/mcrRouter/hubXptLoopFigures";
const int packages = 70;
const int conferences = 71;
const int combiner = 72;
const int fourWire = 73;
// Has to equal packageNamesDevice in the component, which is fixed there and not given by the
// parent.
const int packageNames = 200;
// Becomes the size of the package device's database 0, from which the component takes its slot
// range.
const int slots = 12;

// A package level list of nineteen items whose four-wire level (item 7) is port.
std::string levels(int port) {
    std::string list;
    for (int item = 0; item < 19; ++item) {
        // Items count from 0 and every one but the first is preceded by a comma, so levels(5)
        // starts "0,0,0,0,0,0,0,5,0".
        list += (item ? "," : "") + std::to_string(item == 7 ? port : 0);
    }
    return list;
}

// Port 5 is carried by packages 1 and 3 and is a member of conferences 2 and 4. Port 6 has package
// 2 and conference 3. Conference 1 holds only numbers that contain the digit 5.
SiteBuilder fourWireSite() {
    SiteBuilder site;
    site.instance("pkgs", packages).instance("confs", conferences).instance("comb", combiner).instance("4w", fourWire);
    site.databaseSize(packages, 0, slots);
    std::vector<std::string> packageNamesList, combinerNames;
    for (int n = 1; n <= slots; ++n) {
        packageNamesList.push_back("PKG " + std::to_string(n));
        combinerNames.push_back("CONF " + std::to_string(n));
    }
    site.names(packageNames, 0, 1, packageNamesList);
    site.names(combiner, 0, 1, combinerNames);
    // One conference name is the start of another: "ISO 1" must not hide behind "ISO 12".
    site.name(combiner, 0, 2, "ISO 12").name(combiner, 0, 4, "ISO 1");
    // The list starts at index 5, so only ports 5 and 6 have names here.
    site.names(fourWire, 0, 5, {"4W 5", "4W 6"});
    site.info(packages, 1, levels(5)).info(packages, 2, levels(6)).info(packages, 3, levels(5));
    site.info(conferences, 1, "15,25").info(conferences, 2, "3,5").info(conferences, 3, "6").info(conferences, 4, "5");
    return site;
}

// Gives the settings as an enclosing panel would and returns once the lists are built.
Component& placed(TestHost& host, const std::string& port = "5") {
    Component& figures = host.create(KELM_PLUGIN_PATH, folder);
    figures.parent("instance=pkgs");
    figures.parent("confInstance=confs");
    figures.parent("combinerInstance=comb");
    figures.parent("4wrtrInstance=4w");
    figures.parent("port=" + port);
    // Long enough for both timers: registration runs after 5 ms and the rebuild after 400 ms.
    host.advance(400);
    return figures;
}

std::vector<std::string> items(const Component& figures, const char* list) {
    return figures.control("1", list)->items;
}

TEST(hubXptLoopFigures, ListsThePackagesAndConferencesOfThePort) {
    TestHost host(fourWireSite().build());
    Component& figures = placed(host);

    // The numbers are the device, the first slot and the last slot.
    EXPECT_THAT(figures.sent(), Contains("IR 70 1 12"));
    EXPECT_THAT(figures.sent(), Contains("IP 70 1 12"));
    // The conference infodriver is registered over the package infodriver's slots.
    EXPECT_THAT(figures.sent(), Contains("IR 71 1 12"));
    EXPECT_THAT(figures.sent(), Contains("IP 71 1 12"));

    // The port's name "4W 5" replaces %1 in "s%1", which gives the "s4W 5" in the middle.
    EXPECT_EQ(figures.property("1", "LBL_PKG", "text"), "Source Pkgs|with|s4W 5|set as 4W level");
    EXPECT_EQ(figures.property("1", "LBL_CONF", "text"), "4W 5|is a member|of these|conferences");
    EXPECT_THAT(items(figures, "PKGS"), ElementsAre("PKG 1", "PKG 3"));
    // Conference 1 holds 15 and 25, not port 5.
    EXPECT_THAT(items(figures, "CONFS"), ElementsAre("ISO 12", "ISO 1"));

    // Only the port changes, so the new lists come from what the maps already hold.
    figures.parent("port=6");
    host.advance(400);
    EXPECT_THAT(items(figures, "PKGS"), ElementsAre("PKG 2"));
    EXPECT_THAT(items(figures, "CONFS"), ElementsAre("CONF 3"));
}

TEST(hubXptLoopFigures, PortZeroEmptiesListsAndLabels) {
    TestHost host(fourWireSite().build());
    Component& figures = placed(host);
    // Makes sure there is something to clear, or the checks below would pass without any effect of
    // port 0.
    ASSERT_FALSE(items(figures, "PKGS").empty());

    figures.parent("port=0");
    host.advance(400);
    EXPECT_THAT(items(figures, "PKGS"), IsEmpty());
    EXPECT_THAT(items(figures, "CONFS"), IsEmpty());
    EXPECT_EQ(figures.property("1", "LBL_PKG", "text"), "");
    EXPECT_EQ(figures.property("1", "LBL_CONF", "text"), "");
}

TEST(hubXptLoopFigures, FollowsPackagesThatTakeOrLeaveThePort) {
    TestHost host(fourWireSite().build());
    Component& figures = placed(host);
    ASSERT_THAT(items(figures, "PKGS"), ElementsAre("PKG 1", "PKG 3"));

    // Package 1 goes from port 5 to 6, so only its own entry is removed, without a rebuild.
    host.setSlot(packages, 1, levels(6));
    host.runUntilIdle();
    EXPECT_THAT(items(figures, "PKGS"), ElementsAre("PKG 3"));

    // Both packages now take port 5 and are appended in the order of their revertives, after PKG
    // 3, which never left.
    host.setSlot(packages, 1, levels(5));
    host.setSlot(packages, 2, levels(5));
    host.runUntilIdle();
    // The same names as the full refresh gives, so the next removal finds them.
    EXPECT_THAT(items(figures, "PKGS"), ElementsAre("PKG 3", "PKG 1", "PKG 2"));

    // Another item of the level list changing leaves the list alone.
    figures.takeSent();
    std::string otherLevel = levels(5);
    // Changes item 0 from 0 to 9 and leaves item 7 at 5, so the old and new port are equal and
    // packageChanged returns before it writes to the panel.
    otherLevel[0] = '9';
    host.setSlot(packages, 2, otherLevel);
    host.runUntilIdle();
    EXPECT_THAT(WithPrefix(figures.takeSent(), "TP "), IsEmpty());

    host.setSlot(packages, 2, levels(6));
    host.runUntilIdle();
    EXPECT_THAT(items(figures, "PKGS"), ElementsAre("PKG 3", "PKG 1"));
}

TEST(hubXptLoopFigures, FollowsConferencesThatTakeOrLeaveThePort) {
    TestHost host(fourWireSite().build());
    Component& figures = placed(host);
    ASSERT_THAT(items(figures, "CONFS"), ElementsAre("ISO 12", "ISO 1"));

    // Port 5 is found neither before nor after, so conferenceChanged leaves the list as it is.
    host.setSlot(conferences, 1, "15,25,35");  // still no 5 in it
    host.setSlot(conferences, 3, "6,5");
    host.runUntilIdle();
    EXPECT_THAT(items(figures, "CONFS"), ElementsAre("ISO 12", "ISO 1", "CONF 3"));

    // Takes out "ISO 12" while "ISO 1", the start of that name, has to stay.
    host.setSlot(conferences, 2, "3");
    host.runUntilIdle();
    EXPECT_THAT(items(figures, "CONFS"), ElementsAre("ISO 1", "CONF 3"));

    // The port moving within the member text keeps the conference listed once.
    host.setSlot(conferences, 3, "5,6,7");
    host.runUntilIdle();
    // The position goes from 2 in "6,5" to 0 in "5,6,7", so the entry is removed and added again;
    // it was last already, so the order does not change.
    EXPECT_THAT(items(figures, "CONFS"), ElementsAre("ISO 1", "CONF 3"));
}

TEST(hubXptLoopFigures, WithoutAPortRevertivesOnlyUpdateWhatItKnows) {
    TestHost host(fourWireSite().build());
    Component& figures = placed(host, "0");
    // Drops the traffic of registration and of the first refresh, so that the next check sees only
    // what the two slot changes cause.
    figures.takeSent();

    host.setSlot(packages, 2, levels(5));
    host.setSlot(conferences, 3, "5");
    host.runUntilIdle();
    // With port 0 both change handlers store the new value and return before they write to the
    // panel.
    EXPECT_THAT(figures.takeSent(), IsEmpty());

    figures.parent("port=5");
    host.advance(400);
    // PKG 2 was stored while no port was selected. It stands in number order because the rebuild
    // walks the map; an edit by revertive would have put it last.
    EXPECT_THAT(items(figures, "PKGS"), ElementsAre("PKG 1", "PKG 2", "PKG 3"));
    EXPECT_THAT(items(figures, "CONFS"), ElementsAre("ISO 12", "CONF 3", "ISO 1"));
}

TEST(hubXptLoopFigures, ANewConferenceInstanceIsRegisteredOnItsOwn) {
    // Port 5 is the only member of conference 5 on the second device.
    TestHost host(fourWireSite().instance("confs2", 74).info(74, 5, "5").build());
    Component& figures = placed(host);
    figures.takeSent();

    figures.parent("confInstance=confs2");
    // Past the 5 ms of the register timer; the package instance is not given again.
    host.advance(10);
    EXPECT_THAT(figures.takeSent(), Contains("IR 74 1 12"));
    host.advance(400);
    // The port did not change, so no rebuild runs: the entry comes from the revertive of slot 5,
    // through conferenceChanged.
    EXPECT_THAT(items(figures, "CONFS"), Contains("CONF 5"));
}

TEST(hubXptLoopFigures, UnknownInstancesRegisterNothing) {
    TestHost host(fourWireSite().build());
    Component& figures = host.create(KELM_PLUGIN_PATH, folder);
    // The lookup yields no device, so registerDevices reports it and returns before it registers
    // anything.
    figures.parent("instance=nowhere");
    figures.parent("port=5");
    // The refresh for port 5 still runs, but over empty maps, so it adds nothing.
    host.advance(400);
    EXPECT_THAT(WithPrefix(figures.sent(), "IR "), IsEmpty());
    EXPECT_THAT(figures.debug(), Contains(HasSubstr("hubXptLoopFigures:: no package slots")));
    EXPECT_THAT(items(figures, "PKGS"), IsEmpty());
}

TEST(hubXptLoopFigures, AnswersItsQueries) {
    TestHost host(fourWireSite().build());
    Component& figures = placed(host);
    // The settings come in the order in which the constructor declares them; the package instance
    // is not among them.
    EXPECT_EQ(figures.parent("return=all"), "confInstance=confs\ncombinerInstance=comb\n4wrtrInstance=4w\nport=5");
    EXPECT_EQ(figures.parent("return=port"), "");
    EXPECT_EQ(figures.parent("_events"), "notify=*");
    EXPECT_EQ(figures.parent("_commands"), "");
    EXPECT_THAT(WithPrefix(figures.sent(), "HN "), IsEmpty());
}

}  // namespace
