// The highway request pop-up against a remote main router, a button-map device that names the
// studio destinations and a highway manager with four highways.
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
using ::testing::IsEmpty;

const char* const folder = "components/Studios/bayXptTrunkRoute";
// These ids reappear as the first number in the expected host commands: RR 30 goes to the main
// router, while RN 32, IR 32 and IW 32 go to the highway manager.
const int mainRouter = 30;
const int buttonMap = 31;
const int highwayManager = 32;

// Builds the site the tests share. Database 6 of the manager holds the count at index 4000 and
// three blocks per highway: name from 1, type from 101, destination from 201. Highway 2 is thus
// "HWY B", type 1, destination 311. The count is text so that a test can pass one that is no
// number.
SiteBuilder highwaySite(const std::string& count = "4") {
    SiteBuilder site;
    site.router(mainRouter, 1300, 500)
        .instance("mrm", mainRouter)
        .instance("btnmap", buttonMap)
        .instance("hwymgr", highwayManager)
        .name(buttonMap, 1, 405, "STUDIO MON 3")
        .name(highwayManager, 6, 4000, count)
        .names(highwayManager, 6, 1, {"HWY A", "HWY B", "HWY C", "HWY D"})
        .names(highwayManager, 6, 101, {"1", "1", "2", "1"})
        .names(highwayManager, 6, 201, {"310", "311", "0", "310"})
        .crosspoint(mainRouter, 310, 1201)
        .crosspoint(mainRouter, 311, 77)
        .info(highwayManager, 4001, "1");
    return site;
}

// Sends the manager, button map, type and destination first and the router instance last, then
// advances virtual time so that the start-up can run before a test looks at the panel.
Component& requestPanel(TestHost& host, const std::string& type = "V") {
    Component& panel = host.create(KELM_PLUGIN_PATH, folder);
    panel.parent("hwymgrinstance=hwymgr");
    panel.parent("btnmapinstance=btnmap");
    panel.parent("type=" + type);
    panel.parent("dest=405");
    panel.parent("instance=mrm");
    host.advance(10);
    return panel;
}

TEST(bayXptTrunkRouteStartUp, ListsTheHighwaysAndWhatTheyCarry) {
    TestHost host(highwaySite().build());
    Component& panel = requestPanel(host);

    EXPECT_EQ(panel.sent().front(), "PS '1' 'components/Studios/bayXptTrunkRoute/bayXptTrunkRoute.kelm_ui'");
    // The group picker works on the button map alone, while the grid takes its sources from the
    // main router and only its layout mapping from the button map.
    EXPECT_THAT(panel.child("Sce_Groups").received(), ElementsAre("instance=btnmap", "instance.map=btnmap"));
    EXPECT_THAT(panel.child("Sce_Grid").received(), ElementsAre("instance=mrm", "instance.map=btnmap"));
    EXPECT_THAT(panel.child("SCE_AZ_LIST").received(), ElementsAre("instance=mrm"));
    EXPECT_EQ(panel.property("1", "Dest_Index", "text"), "405");
    EXPECT_EQ(panel.property("1", "Dest_Selected", "text"), "STUDIO MON 3");

    EXPECT_EQ(panel.property("1", "Hwy_2", "text"), "HWY B");
    // Highways 1 and 4 share destination 310, so the tally of that one destination has to fill
    // both rows.
    EXPECT_EQ(panel.property("1", "Hwy_Tally_1", "text"), "SRC 1201");
    EXPECT_EQ(panel.property("1", "Hwy_Tally_2", "text"), "SRC 77");
    EXPECT_EQ(panel.property("1", "Hwy_Tally_4", "text"), "SRC 1201");
    // Highway C has no destination: nothing registered for it.
    EXPECT_THAT(WithPrefix(panel.sent(), "RR "), ElementsAre("RR 30 310 310 'ADD'", "RR 30 311 311 'ADD'",
                                                             "RR 30 310 310 'ADD'"));
    // Slot 4001 carries the number of first-type highways in use, which the free count is worked
    // out from.
    EXPECT_THAT(panel.sent(), Contains("IR 32 4001 4001"));

    // A route changed after start-up must reach the row too, which shows that the panel stays
    // registered and doesn't just read once.
    host.setCrosspoint(mainRouter, 311, 5);
    host.runUntilIdle();
    EXPECT_EQ(panel.property("1", "Hwy_Tally_2", "text"), "SRC 5");
}

// Free is the number of type 1 highways less the number in use. A, B and D are type 1, so 1 in use
// leaves 2, 2 leave 1 and 0 leave 3.
TEST(bayXptTrunkRouteStartUp, FreeCountOfTheFirstType) {
    TestHost host(highwaySite().build());
    Component& panel = requestPanel(host);
    // Three first-type highways, one in use.
    EXPECT_EQ(panel.property("1", "Highway_Total_1", "text"), "2");
    EXPECT_EQ(panel.property("1", "Highway_Total_1", "colour.text"), "green");
    host.setSlot(highwayManager, 4001, "2");
    host.runUntilIdle();
    EXPECT_EQ(panel.property("1", "Highway_Total_1", "text"), "1");
    EXPECT_EQ(panel.property("1", "Highway_Total_1", "colour.text"), "yellow");

    // A new router starts the count again rather than adding to it.
    panel.parent("instance=mrm2");
    host.advance(10);
    // With none in use the label shows the bare total: a count added to the earlier one would give
    // 6 here, not 3.
    host.setSlot(highwayManager, 4001, "0");
    host.runUntilIdle();
    EXPECT_EQ(panel.property("1", "Highway_Total_1", "text"), "3");
}

// A count of zero, a negative one or junk lists no highways, and a huge one stops at 99, which
// makes 1 + 3 * 99 = 298 name requests.
TEST(bayXptTrunkRouteStartUp, CountsThatCannotBeRead) {
    const struct {
        const char* count;
        size_t highways;
        const char* free;
    } cases[] = {{"0", 0, "-1"}, {"junk", 0, "-1"}, {"-4", 0, "-1"}, {"100000", 99, "2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        TestHost host(highwaySite(c.count).build());
        Component& panel = requestPanel(host);
        // The count, then name, destination and type of each highway.
        EXPECT_EQ(WithPrefix(panel.sent(), "RN 32 6 ").size(), 1 + 3 * c.highways);
        // The result isn't held at zero: no highways less 1 in use shows -1. In the capped case
        // only the four filled entries matter, so 3 - 1 = 2.
        EXPECT_EQ(panel.property("1", "Highway_Total_1", "text"), c.free);
    }
}

TEST(bayXptTrunkRouteRequest, PickedSourceAndDestinationMakeOneRequestPerStroke) {
    TestHost host(highwaySite().build());
    Component& panel = requestPanel(host);

    panel.child("SCE_AZ_LIST").emit("index=1201");
    host.runUntilIdle();
    EXPECT_EQ(panel.property("1", "Sce_Index", "text"), "1201");
    EXPECT_EQ(panel.property("1", "Sce_Selected", "text"), "SRC 1201");
    // A pick in one picker is passed to the other, so both show the same source.
    EXPECT_EQ(panel.child("Sce_Grid").received().back(), "index=1201");

    // Empties the record of sent commands, so the next check sees only what this click causes.
    panel.takeSent();
    ASSERT_TRUE(panel.click("1", "Request"));
    // The request text is type, source and destination, written to slot 4000 of the manager. A
    // click is a press and a release, yet only one request may go out.
    EXPECT_THAT(WithPrefix(panel.takeSent(), "IW "), ElementsAre("IW 32 'V 1201 405' 4000 0"));

    // A picker's event, not a plain key, asks at once.
    panel.event("1", "Request", "index=1");
    EXPECT_THAT(WithPrefix(panel.takeSent(), "IW "), ElementsAre("IW 32 'V 1201 405' 4000 0"));

    // A pick by name on the grid.
    panel.child("Sce_Grid").emit("name=SRC 12");
    // The grid reports a name, not an index, so the source is known only once the host has
    // answered the lookup.
    host.runUntilIdle();
    EXPECT_EQ(panel.property("1", "Sce_Index", "text"), "12");
    EXPECT_EQ(panel.child("SCE_AZ_LIST").received().back(), "index=12");
    ASSERT_TRUE(panel.click("1", "Request"));
    EXPECT_THAT(WithPrefix(panel.takeSent(), "IW "), ElementsAre("IW 32 'V 12 405' 4000 0"));

    // A new group clears the labels; the pick stays.
    panel.child("Sce_Groups").emit("index=3");
    host.runUntilIdle();
    EXPECT_EQ(panel.child("Sce_Grid").received().back(), "page=3");
    EXPECT_EQ(panel.property("1", "Sce_Index", "text"), "");
    EXPECT_EQ(panel.property("1", "Sce_Selected", "text"), "");
    panel.takeSent();
    ASSERT_TRUE(panel.click("1", "Request"));
    // The labels are blank, but the request still carries source 12 from the last pick.
    EXPECT_THAT(WithPrefix(panel.takeSent(), "IW "), ElementsAre("IW 32 'V 12 405' 4000 0"));
}

TEST(bayXptTrunkRouteRequest, NothingWithoutTypeSourceOrDestination) {
    const struct {
        const char* title;
        const char* type;
        const char* source;
        const char* dest;
    } cases[] = {
        {"type H", "H", "index=1201", "dest=405"},
        {"no type", "", "index=1201", "dest=405"},
        {"no source", "V", nullptr, "dest=405"},
        {"no destination", "V", "index=1201", "dest=0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        TestHost host(highwaySite().build());
        Component& panel = requestPanel(host, c.type);
        // The helper has already set 405. The first three cases repeat it, and the last replaces
        // it with 0, which counts as no destination.
        panel.parent(c.dest);
        if (c.source) {
            panel.child("SCE_AZ_LIST").emit(c.source);
            host.runUntilIdle();
        }
        // The click itself must succeed, so an empty result means the panel held the request back
        // and not that the button was missing.
        ASSERT_TRUE(panel.click("1", "Request"));
        EXPECT_THAT(WithPrefix(panel.sent(), "IW "), IsEmpty());
    }
}

TEST(bayXptTrunkRouteParent, LabelsSettingsAndClose) {
    TestHost host(highwaySite().build());
    Component& panel = requestPanel(host, "O");
    panel.parent("highwayprefix=NORTH");
    panel.parent("highwaylabel1=VIDEO");
    panel.parent("highwaylabel2=AUDIO");
    EXPECT_EQ(panel.property("1", "Site_Highway_Title", "text"), "NORTH HIGHWAY STATUS");
    EXPECT_EQ(panel.property("1", "Highway_Type_1", "text"), "VIDEO");
    EXPECT_EQ(panel.property("1", "Highway_Type_2", "text"), "AUDIO");
    EXPECT_EQ(panel.parent("return=all"),
              "btnmapinstance=btnmap\nhwymgrinstance=hwymgr\ndest=405\ntype=O\nhighwayprefix=NORTH\n"
              "highwaylabel1=VIDEO\nhighwaylabel2=AUDIO");
    // The destination is listed by "return=all" but can't be asked for by name.
    EXPECT_EQ(panel.parent("return=dest"), "");
    EXPECT_EQ(panel.parent("_events"), "notify=*");
    EXPECT_EQ(panel.parent("_commands"), "myParam=[value]");

    // BACK acts on the release: the press alone must tell the parent nothing.
    ASSERT_TRUE(panel.press("1", "BACK"));
    EXPECT_THAT(panel.notifications(), IsEmpty());
    ASSERT_TRUE(panel.release("1", "BACK"));
    EXPECT_THAT(panel.notifications(), ElementsAre("close"));
}

}  // namespace
