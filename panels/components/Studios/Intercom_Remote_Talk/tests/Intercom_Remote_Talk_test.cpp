// Intercom comms keys of a studio router screen, against an intercom whose room, port and
// route devices sit beside its instance device, a studio router and a source package infodriver.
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
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::Not;

const char* const folder = "components/Studios/Intercom_Remote_Talk";
// The four device numbers after the intercom's are 100 plus the component's fixed offsets 12, 13,
// 14 and 18.
const int intercom = 100;
const int roomDevice = 112;
const int portDevice = 113;
const int portRoutes = 114;
const int groupValues = 118;
const int router = 5;
const int packages = 70;
const int park = 15;

// A port of the room: its number, its name (key field third) and its type.
struct Port {
    int number;
    std::string name;
    std::string type;
};

// Stores each port's name and type under its number and joins the numbers into the list of room 2,
// "STUDIO A", for example "16,17,18,19".
SiteBuilder intercomSite(const std::vector<Port>& ports) {
    SiteBuilder site;
    std::string list;
    for (const Port& port : ports) {
        list += (list.empty() ? "" : ",") + std::to_string(port.number);
        site.name(portDevice, 0, port.number, port.name).name(portDevice, 4, port.number, port.type);
    }
    // Entry 9004 serves destgroup 4: its third value is 6, its eleventh 9, and the others are 0.
    // Package 12 has its comms item set and package 13 has not, while the park source's package is
    // empty.
    site.router(router, 16, 16)
        .instance("ic", intercom)
        .instance("rtr", router)
        .instance("scepkg", packages)
        .name(roomDevice, 0, 1, "LOBBY")
        .name(roomDevice, 0, 2, "STUDIO A")
        .name(roomDevice, 8, 2, list)
        .name(router, 8, 9004, "0,0,6,0,0,0,0,0,0,0,9")
        .info(portRoutes, 17, "7")
        .info(packages, 12, "0,0,0,0,0,0,0,1")
        .info(packages, 13, "0,0,0,0,0,0,0,0")
        .info(packages, park, "");
    return site;
}

// Ports 18 and 19 both point at key 2, one by number and one by the letter B. Only 19 has the
// comms type, so the text of COMMS_2 shows which one was accepted.
const std::vector<Port> threePorts = {
    {16, "IC_STA_1", "3"}, {17, "IC_STA_3", "3"}, {18, "IC_STA_2", "1"}, {19, "IC_STA_B", "3"}};

// Brings a component up to the end of its start. No source is sent, so each test picks its own.
Component& commsFor(TestHost& host, const std::string& room = "STUDIO A") {
    Component& comms = host.create(KELM_PLUGIN_PATH, folder);
    comms.parent("combinerinstance=rtr");
    comms.parent("scepkginstance=scepkg");
    comms.parent("room=" + room);
    comms.parent("destgroup=4");
    comms.parent("park=" + std::to_string(park));
    comms.parent("instance=ic");
    // Runs out the start-up delay that the instance command began; before this no port is
    // registered.
    host.advance(200);
    return comms;
}

TEST(Intercom_Remote_TalkStartUp, GivesEachCommsPortItsKeyAndTally) {
    TestHost host(intercomSite(threePorts).build());
    Component& comms = commsFor(host);

    EXPECT_EQ(comms.sent().front(), "PS '1' 'components/Studios/Intercom_Remote_Talk/Intercom_Remote_Talk.kelm_ui'");
    // Each port must be registered and then polled, in the order of the room's list.
    EXPECT_TRUE(InOrder(comms.sent(), {"IR 114 16 16 'ADD'", "IP 114 16 16", "IR 114 17 17 'ADD'", "IP 114 17 17",
                                       "IR 114 19 19 'ADD'"}));
    // Port 18 is not a comms port.
    EXPECT_THAT(comms.sent(), Not(Contains("IR 114 18 18 'ADD'")));
    EXPECT_EQ(comms.property("1", "COMMS_1", "text"), "IC_STA_1");
    EXPECT_EQ(comms.property("1", "COMMS_3", "text"), "IC_STA_3");
    EXPECT_EQ(comms.property("1", "COMMS_2", "text"), "IC_STA_B");
    // Slot 17 of the route device starts with "7", and the start-up poll turns it into the
    // router's source name.
    EXPECT_EQ(comms.property("1", "TALLY_3", "text"), "SRC 7");
    // Four ports fit on one page, so the page key stays hidden.
    EXPECT_FALSE(comms.visible("1", "GROUP"));
    // The room's list is read once.
    EXPECT_EQ(WithPrefix(comms.sent(), "RN 112 8 ").size(), 1u);

    // The route changes from outside the panel, so only the registration can bring the new tally.
    host.setSlot(portRoutes, 17, "9");
    host.runUntilIdle();
    EXPECT_EQ(comms.property("1", "TALLY_3", "text"), "SRC 9");
}

// One release and the writes it must cause, each given as device, text, slot and a closing 0. An
// empty parkParam keeps the park source that commsFor sent.
struct ConnectCase {
    const char* title;
    int source;
    std::string parkParam;
    const char* key;
    std::vector<std::string> writes;
};

TEST(Intercom_Remote_TalkConnect, ReleaseConnectsOrClearsThePort) {
    // COMMS_3 carries port 17 with group value 6, and COMMS_1 carries port 16 with group value 0,
    // so the pairs cover both sides of the group value check.
    const ConnectCase cases[] = {
        {"source with a group value", 12, "", "COMMS_3", {"IW 114 '12' 17 0", "IW 118 '6' 12 0"}},
        {"source without a group value", 12, "", "COMMS_1", {"IW 114 '12' 16 0"}},
        {"park clears the port", park, "", "COMMS_3", {"IW 114 '0' 17 0", "IW 118 '-6' 15 0"}},
        {"park with group value 0", park, "", "COMMS_1", {"IW 114 '0' 16 0", "IW 118 '-0' 15 0"}},
        {"no source", 0, "", "COMMS_3", {}},
        // With neither park nor source known, 0 is no source rather than the park source.
        {"no park and no source", 0, "park=0", "COMMS_3", {}},
        // A letter key carries no port until a page is shown, so nothing is written to slot 0.
        {"letter key before a page turn", 12, "", "COMMS_2", {}},
    };
    for (const ConnectCase& c : cases) {
        SCOPED_TRACE(c.title);
        // A new host for each case keeps routes and sources from carrying over.
        TestHost host(intercomSite(threePorts).build());
        Component& comms = commsFor(host);
        if (!c.parkParam.empty()) {
            comms.parent(c.parkParam);
        }
        comms.parent("source=" + std::to_string(c.source));
        host.runUntilIdle();
        // Empties the record of start-up traffic, so that what follows the release stands alone.
        comms.takeSent();
        ASSERT_TRUE(comms.release("1", c.key));
        EXPECT_THAT(WithPrefix(comms.takeSent(), "IW "), ElementsAreArray(c.writes));
    }
}

// Follows the whole loop: the click writes slot 17, the device reports the change, and the
// revertive sets the tally. The component never sets the tally from the click itself.
TEST(Intercom_Remote_TalkConnect, TallyFollowsTheWrite) {
    TestHost host(intercomSite(threePorts).build());
    Component& comms = commsFor(host);
    comms.parent("source=12");
    host.runUntilIdle();
    ASSERT_TRUE(comms.click("1", "COMMS_3"));
    host.runUntilIdle();
    EXPECT_EQ(comms.property("1", "TALLY_3", "text"), "SRC 12");
    std::string routed;
    ASSERT_TRUE(host.devices().slot(portRoutes, 17, &routed));
    EXPECT_EQ(routed, "12");
}

TEST(Intercom_Remote_TalkKeys, PackageDecidesWhetherKeysAreLive) {
    TestHost host(intercomSite(threePorts).build());
    Component& comms = commsFor(host);

    // Sources 13, 12, 13 and park in turn check that the keys switch off, on, off again and on, so
    // no result can be left over from the step before.
    comms.parent("source=13");
    host.runUntilIdle();
    EXPECT_THAT(comms.sent(), Contains("IR 70 13 13"));
    // All ten keys are switched together, including those that carry no port.
    for (int n = 1; n <= 10; ++n) {
        EXPECT_FALSE(comms.enabled("1", "COMMS_" + std::to_string(n))) << n;
    }
    comms.parent("source=12");
    host.runUntilIdle();
    EXPECT_TRUE(comms.enabled("1", "COMMS_1"));
    EXPECT_TRUE(comms.enabled("1", "COMMS_10"));
    comms.parent("source=13");
    host.runUntilIdle();
    EXPECT_FALSE(comms.enabled("1", "COMMS_3"));
    // The park source has no comms level of its own but may always clear a port.
    comms.parent("source=" + std::to_string(park));
    host.runUntilIdle();
    EXPECT_TRUE(comms.enabled("1", "COMMS_3"));
}

TEST(Intercom_Remote_TalkPages, GroupTurnsBetweenTheTwoPages) {
    std::vector<Port> ports;
    // Positions 1 to 11 get ports 21 to 31. With port 40 the list has twelve entries, more than
    // one page holds, so the page key appears.
    for (int position = 1; position <= 11; ++position) {
        ports.push_back({20 + position, "IC_STA_" + std::to_string(position), "3"});
    }
    ports.push_back({40, "IC_STA_B", "3"});  // position 2, taken by the letter
    TestHost host(intercomSite(ports).build());
    Component& comms = commsFor(host);
    EXPECT_TRUE(comms.visible("1", "GROUP"));
    comms.parent("source=12");
    host.runUntilIdle();

    // On the second page key 1 stands for position 11, port 31. Position 12 has no port, so key 2
    // and its tally are hidden.
    ASSERT_TRUE(comms.click("1", "GROUP"));
    EXPECT_EQ(comms.property("1", "GROUP", "text"), "GO TO|COMMS|1-10");
    EXPECT_EQ(comms.property("1", "COMMS_1", "text"), "IC_STA_11");
    EXPECT_TRUE(comms.visible("1", "TALLY_1"));
    EXPECT_FALSE(comms.visible("1", "COMMS_2"));
    EXPECT_FALSE(comms.visible("1", "TALLY_2"));
    comms.takeSent();
    // Position 11's group value is the list's eleventh item.
    ASSERT_TRUE(comms.release("1", "COMMS_1"));
    EXPECT_THAT(WithPrefix(comms.takeSent(), "IW "), ElementsAre("IW 114 '12' 31 0", "IW 118 '9' 12 0"));

    // Turning back must also show again the controls that the second page hid.
    ASSERT_TRUE(comms.click("1", "GROUP"));
    EXPECT_EQ(comms.property("1", "GROUP", "text"), "GO TO|COMMS|11-20");
    EXPECT_TRUE(comms.visible("1", "COMMS_2"));
    EXPECT_EQ(comms.property("1", "COMMS_2", "text"), "IC_STA_B");
    comms.takeSent();
    // Once shown, the letter key carries its port.
    ASSERT_TRUE(comms.release("1", "COMMS_2"));
    // Position 2 has group value 0, so the route to port 40 is the only write.
    EXPECT_THAT(WithPrefix(comms.takeSent(), "IW "), ElementsAre("IW 114 '12' 40 0"));
}

// Three ways to end up without keys: a room that was never sent, an intercom instance nobody
// knows, and a room name missing from the intercom's list.
TEST(Intercom_Remote_TalkFailures, UnconfiguredRoomOrIntercomShowsNoKeys) {
    {
        TestHost host(intercomSite(threePorts).build());
        Component& comms = host.create(KELM_PLUGIN_PATH, folder);
        comms.parent("instance=ic");
        host.advance(200);
        // With the room still unset, the start-up ends by destroying the panel.
        EXPECT_EQ(comms.sent().back(), "PD '1'");
        EXPECT_FALSE(comms.panelShown("1"));
    }
    {
        TestHost host(intercomSite(threePorts).build());
        Component& comms = host.create(KELM_PLUGIN_PATH, folder);
        comms.parent("room=STUDIO A");
        comms.parent("instance=nowhere");
        host.advance(200);
        EXPECT_THAT(WithPrefix(comms.sent(), "IR "), IsEmpty());
        // A valid source is set so that the unresolved intercom, and not a missing source, is what
        // stops the write.
        comms.parent("source=12");
        ASSERT_TRUE(comms.release("1", "COMMS_1"));
        EXPECT_THAT(WithPrefix(comms.sent(), "IW "), IsEmpty());
    }
    {
        TestHost host(intercomSite(threePorts).build());
        // The intercom itself resolves here, but "CELLAR" has no index, so the port list stays
        // empty and nothing is registered.
        Component& comms = commsFor(host, "CELLAR");
        EXPECT_THAT(WithPrefix(comms.sent(), "IR "), IsEmpty());
        EXPECT_EQ(comms.property("1", "COMMS_1", "text"), "");
    }
}

TEST(Intercom_Remote_TalkParent, ReportsItsSettings) {
    TestHost host(intercomSite(threePorts).build());
    Component& comms = commsFor(host);
    EXPECT_EQ(comms.parent("return=all"),
              "instance=ic\ncombinerinstance=rtr\nscepkginstance=scepkg\nroom=STUDIO A\npark=15\ndestgroup=4");
    EXPECT_EQ(comms.parent("return=room"), "");
    EXPECT_EQ(comms.parent("_events"), "notify=*");
    EXPECT_EQ(comms.parent("_commands"), "myParam=[value]");
    // The component reports nothing to its parent by itself, neither during the start nor when
    // asked for its settings.
    EXPECT_THAT(comms.notifications(), IsEmpty());
}

}  // namespace
