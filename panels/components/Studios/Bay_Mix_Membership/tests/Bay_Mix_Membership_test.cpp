// The mix membership keys of the intercom screen, on a site whose studio has an intercom mapping
// offset and an intercom whose owner applies membership edits.
#include "panel_host/mix_owner.h"
#include "panel_host/test_helpers.h"
#include "panel_host/testing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace panel_host;
using panel_host::testing::DeskSite;
using panel_host::testing::InOrder;
using panel_host::testing::TestHost;
using panel_host::testing::WithPrefix;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The grid takes its mapping offset from the ops-area setting, its name database from the db
// message and its device from the instance message, so the site below and the messages have to
// agree on these numbers.
const char* const folder = "components/Studios/Bay_Mix_Membership";
const int intercom = 80;
const int mixDb = 9;
const int mixSlot = 40;

// With the default mapping of 200 the source list is entry 200 + 51 = 251 and the mix slot entry
// is 200 + 1051 = 1251. Names in database 0 are the key texts of the sources. Slot 40 starts with
// members 5 and 9, so key 1 (source 5) is the one highlighted key. A different mapping moves the
// entries the grid reads but not the ones stored here.
SiteBuilder studioSite(const std::string& mapping = "200") {
    DeskSite site(3, "ST1", {{"Delec_Mapping", mapping}});
    site.instance("delec", intercom)
        .name(intercom, mixDb, 251, "5,6,0,-1,7")
        .name(intercom, mixDb, 1251, "40")
        .name(intercom, 0, 5, "PRES")
        .name(intercom, 0, 6, "DIR")
        .name(intercom, 0, 7, "FLOOR")
        .info(intercom, mixSlot, "5,9");
    return site;
}

// Only the instance message starts the 100 ms set-up timer, while db is merely stored. Advancing
// by 100 therefore runs the set-up once, with both values in place.
Component& configuredGrid(TestHost& host) {
    Component& grid = host.create(KELM_PLUGIN_PATH, folder);
    grid.parent("db=" + std::to_string(mixDb));
    grid.parent("instance=delec");
    host.advance(100);
    return grid;
}

std::string look(const Component& grid, int button) {
    return grid.property("1", "MIX_" + std::to_string(button), "statesheet");
}

TEST(BayMixMembership, ReadsItsSourcesAndMixSlotFromTheMappingOffset) {
    TestHost host(studioSite().build());
    Component& grid = configuredGrid(host);

    // The two name reads must come before the registration, because entry 1251 supplies the slot
    // number 40 used in it. The registration carries no 'ADD', so it replaces an earlier one on
    // that device.
    EXPECT_TRUE(InOrder(grid.sent(), {"RN 80 9 251", "RN 80 9 1251", "IR 80 40 40", "IP 80 40 40"}));
    EXPECT_THAT(grid.debug(), Contains("Bay_Mix_Membership >>>>>> Mapping offset=200"));
    // Source 0 reads "None" and stays enabled, -1 gives an empty and disabled key, and key 6 lies
    // past the five listed items and so behaves like source 0.
    const char* const texts[] = {"PRES", "DIR", "None", "", "FLOOR", "None"};
    for (int button = 1; button <= 6; ++button) {
        SCOPED_TRACE(button);
        EXPECT_EQ(grid.property("1", "MIX_" + std::to_string(button), "text"), texts[button - 1]);
        EXPECT_EQ(grid.enabled("1", "MIX_" + std::to_string(button)), button != 4);
    }
    EXPECT_EQ(look(grid, 1), "IFB_Normal_Selected");
    EXPECT_EQ(look(grid, 2), "IFB_Deselected");
    // Key 16 has source 0, and "0" is not in the list "5,9".
    EXPECT_EQ(look(grid, 16), "IFB_Deselected");
}

TEST(BayMixMembership, APressTogglesTheSourceThroughTheMixOwner) {
    TestHost host(studioSite().build());
    host.attachModel(intercom, std::make_shared<MixOwnerModel>());
    Component& grid = configuredGrid(host);
    grid.takeSent();

    // The write is '-5'. The look changes because the owner model answers with a new list, not
    // because of the press itself.
    grid.click("1", "MIX_1");  // 5 is a member
    EXPECT_EQ(look(grid, 1), "IFB_Deselected");
    grid.click("1", "MIX_1");
    EXPECT_EQ(look(grid, 1), "IFB_Normal_Selected");
    grid.click("1", "MIX_2");
    EXPECT_EQ(look(grid, 2), "IFB_Normal_Selected");
    // One edit a press, never one for the release as well; "None" keys name no source.
    grid.click("1", "MIX_3");
    grid.click("1", "MIX_16");
    // Exact matching proves both the count and the direction: 5 is removed and put back, 6 is
    // added, and the two "None" keys add nothing.
    EXPECT_THAT(WithPrefix(grid.takeSent(), "IW "),
                ElementsAre("IW 80 '-5' 40 0", "IW 80 '+5' 40 0", "IW 80 '+6' 40 0"));
}

TEST(BayMixMembership, AnotherIntercomWritesNothingUntilItsOwnListsAreRead) {
    const int otherIntercom = 81;
    SiteBuilder site = studioSite();
    // The second intercom uses the same mapping and database, so entries 251 and 1251 are read
    // again, now giving sources 8 and 6 and slot 41. Source 6 is a member here but not on the
    // first intercom, which makes leftover data visible.
    site.instance("delec2", otherIntercom)
        .name(otherIntercom, mixDb, 251, "8,6")
        .name(otherIntercom, mixDb, 1251, "41")
        .name(otherIntercom, 0, 6, "DIR")
        .name(otherIntercom, 0, 8, "GUEST")
        .info(otherIntercom, 41, "6");
    TestHost host(site.build());
    Component& grid = configuredGrid(host);
    ASSERT_EQ(look(grid, 1), "IFB_Normal_Selected");
    grid.takeSent();

    // The first intercom's sources, slot and members are not the second's: in the 100 ms before
    // its set-up a press would write "-5" into slot 40 of the second intercom, and the first
    // intercom's members would show as its own.
    grid.parent("instance=delec2");
    // No time has passed, so this repaint comes from the instance message itself, which empties
    // the keys and the member list.
    EXPECT_EQ(look(grid, 1), "IFB_Deselected");
    grid.click("1", "MIX_1");
    EXPECT_THAT(WithPrefix(grid.takeSent(), "IW "), IsEmpty());
    EXPECT_THAT(grid.debug(), Contains("Bay_Mix_Membership >>>>>> MIX_1 refused: waits for the sources of intercom "
                                       "delec2, nothing written"));

    host.advance(100);
    // The old device is unregistered before the new one is registered, since the registration
    // without 'ADD' replaces nothing on another device.
    EXPECT_TRUE(InOrder(grid.sent(), {"IU 80", "IR 81 41 41", "IP 81 41 41"}));
    EXPECT_EQ(grid.property("1", "MIX_1", "text"), "GUEST");
    EXPECT_EQ(look(grid, 1), "IFB_Deselected");
    EXPECT_EQ(look(grid, 2), "IFB_Normal_Selected");
    grid.takeSent();
    grid.click("1", "MIX_2");
    EXPECT_THAT(WithPrefix(grid.takeSent(), "IW "), ElementsAre("IW 81 '-6' 41 0"));
}

TEST(BayMixMembership, TheHighlightComparesTheMemberListAsText) {
    // Sources 5, 6, 0 ("None"), -1 (closed), 7, then missing items that read as 0.
    TestHost host(studioSite().info(intercom, mixSlot, "05,6,0").build());
    // The expected looks follow from comparing "05", "6" and "0" with each source written in
    // decimal: 5 does not match "05", 6 matches, and both the listed 0 and the missing sixth item
    // match "0".
    Component& grid = configuredGrid(host);
    const char* const looks[] = {"IFB_Deselected", "IFB_Normal_Selected", "IFB_Normal_Selected",
                                 "IFB_Deselected", "IFB_Deselected", "IFB_Normal_Selected"};
    for (int button = 1; button <= 6; ++button) {
        EXPECT_EQ(look(grid, button), looks[button - 1]) << "MIX_" << button;
    }
    // The press follows what the key shows: "05" does not make source 5 a member.
    grid.takeSent();
    grid.click("1", "MIX_1");
    EXPECT_THAT(WithPrefix(grid.takeSent(), "IW "), ElementsAre("IW 80 '+5' 40 0"));
}

TEST(BayMixMembership, WithoutMappingOrInstanceThePanelGoes) {
    {
        // An offset of 0 counts as not configured, so the set-up destroys the panel and returns
        // before it reads a slot or registers.
        TestHost host(studioSite("0").build());
        Component& grid = configuredGrid(host);
        EXPECT_THAT(grid.sent(), Contains("PD '1'"));
        EXPECT_THAT(WithPrefix(grid.sent(), "IR "), IsEmpty());
    }
    {
        // Taken back to NOTSET and then given an intercom again, the keys come back.
        TestHost host(studioSite().build());
        Component& grid = configuredGrid(host);
        // The panel goes at the set-up 100 ms later, not at the message, which is why the time is
        // advanced before the check.
        grid.parent("instance=NOTSET");
        host.advance(100);
        EXPECT_FALSE(grid.panelShown("1"));
        grid.parent("instance=delec");
        host.advance(100);
        EXPECT_TRUE(grid.panelShown("1"));
        EXPECT_EQ(grid.property("1", "MIX_2", "text"), "DIR");
    }
}

TEST(BayMixMembership, AMixEntryThatIsNoSlotIsNeitherWatchedNorWritten) {
    // "spare" gives no positive slot number. The keys are still read, so the press on source 6
    // gets past the check for sources and is stopped by the missing slot.
    TestHost host(studioSite().name(intercom, mixDb, 1251, "spare").build());
    Component& grid = configuredGrid(host);
    grid.click("1", "MIX_2");
    EXPECT_THAT(WithPrefix(grid.sent(), "IR "), IsEmpty());
    EXPECT_THAT(WithPrefix(grid.sent(), "IW "), IsEmpty());
}

TEST(BayMixMembership, ANewListTakesEffectAtTheNextInstance) {
    TestHost host(studioSite().name(intercom, 0, 3, "VT").build());
    Component& grid = configuredGrid(host);
    // The fourth item changes from -1 to 3, but the grid reads its source list only during a
    // set-up, and neither the changed name nor the db message starts one.
    host.setName(intercom, mixDb, 251, "5,6,0,3");
    host.runUntilIdle();
    grid.parent("db=9");
    host.advance(200);
    EXPECT_FALSE(grid.enabled("1", "MIX_4"));
    EXPECT_EQ(grid.parent("return=all"), "db=9");

    // Going through NOTSET makes the second message a change of instance. Both arrive before the
    // 100 ms are over, so the set-up finds delec and the panel is not removed in between.
    grid.parent("instance=NOTSET");
    grid.parent("instance=delec");
    host.advance(100);
    EXPECT_TRUE(grid.enabled("1", "MIX_4"));
    EXPECT_EQ(grid.property("1", "MIX_4", "text"), "VT");
    EXPECT_EQ(grid.parent("_commands"), "myParam=[value]");
}

}  // namespace
