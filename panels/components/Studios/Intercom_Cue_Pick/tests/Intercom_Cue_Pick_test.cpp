// One IFB row of the intercom screen, driven as the screen drives it: intercom instance, IFB
// slot, source map and label, then presses and the slot's revertives.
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

const char* const folder = "components/Studios/Intercom_Cue_Pick";
const int intercom = 70;
const int mapDb = 8;
const int ifbSlot = 31;

SiteBuilder intercomSite() {
    SiteBuilder site;
    site.instance("ifb", intercom)
        .name(intercom, mapDb, 3, "12,14,0,-1,20,22")
        .name(intercom, mapDb, 4, "7,8")
        .name(intercom, 0, 7, "CAM 7")
        .name(intercom, 0, 8, "CAM 8")
        .name(intercom, 0, 12, "PRES")
        .name(intercom, 0, 14, "DIR")
        .name(intercom, 0, 20, "FLOOR")
        .name(intercom, 0, 22, "VT");
    return site;
}

// The screen's parameters for one row, then the set-up.
Component& configuredRow(TestHost& host, int sourceMap = 3, int dest = ifbSlot) {
    Component& row = host.create(KELM_PLUGIN_PATH, folder);
    row.parent("db=" + std::to_string(mapDb));
    row.parent("sourceMap=" + std::to_string(sourceMap));
    row.parent("label=STUDIO 1");
    row.parent("instance=ifb");
    row.parent("dest=" + std::to_string(dest));
    host.advance(300);
    return row;
}

std::string slotText(const Host& host, int slot) {
    std::string text;
    host.devices().slot(intercom, slot, &text);
    return text;
}

std::string look(const Component& row, int button) { return row.property("1", std::to_string(button), "statesheet"); }

TEST(IntercomCuePick, NamesTheSourcesOfItsMapAndWatchesTheSlot) {
    TestHost host(intercomSite().build());
    Component& row = configuredRow(host);

    EXPECT_TRUE(InOrder(row.sent(), {"IR 70 31 31", "IP 70 31 31", "TP 'text=STUDIO 1' '1' 'Label'", "RN 70 8 3"}));
    const char* const texts[] = {"PRES", "DIR", "None", "", "FLOOR", "VT"};
    for (int button = 1; button <= 6; ++button) {
        SCOPED_TRACE(button);
        EXPECT_EQ(row.property("1", std::to_string(button), "text"), texts[button - 1]);
        EXPECT_EQ(row.enabled("1", std::to_string(button)), button != 4);
    }
    EXPECT_EQ(row.property("1", "Label", "text"), "STUDIO 1");

    // A short map leaves the missing keys as "None", enabled.
    Component& shortRow = configuredRow(host, 4, 32);
    EXPECT_EQ(shortRow.property("1", "2", "text"), "CAM 8");
    EXPECT_EQ(shortRow.property("1", "3", "text"), "None");
    EXPECT_TRUE(shortRow.enabled("1", "6"));
}

TEST(IntercomCuePick, HighlightsTheRoutedSourceByItsPlaceInTheRow) {
    TestHost host(intercomSite().info(intercom, ifbSlot, "14").build());
    Component& row = configuredRow(host);
    EXPECT_EQ(look(row, 2), "IFB_Alt1_Selected");
    EXPECT_EQ(look(row, 1), "IFB_Deselected");

    struct Step {
        const char* slot;
        int button;
        const char* look;
    };
    const Step steps[] = {
        {"12", 1, "IFB_Normal_Selected"},
        {"22", 6, "IFB_Alt2_Selected"},
        {"0", 3, "IFB_Alt1_Selected"},   // the "None" key
        {"99", 3, "IFB_Alt1_Selected"},  // not in the row: the highlight stays
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.slot);
        host.setSlot(intercom, ifbSlot, step.slot);
        host.runUntilIdle();
        for (int button = 1; button <= 6; ++button) {
            EXPECT_EQ(look(row, button), button == step.button ? step.look : "IFB_Deselected") << button;
        }
    }
}

TEST(IntercomCuePick, APressRoutesTheKeysSourceToTheIfbSlot) {
    TestHost host(intercomSite().build());
    Component& row = configuredRow(host);
    row.takeSent();

    row.click("1", "2");
    EXPECT_EQ(slotText(host, ifbSlot), "14");
    row.click("1", "3");  // "None" clears the output
    EXPECT_EQ(slotText(host, ifbSlot), "0");
    EXPECT_EQ(look(row, 3), "IFB_Alt1_Selected");
    row.click("1", "Label");
    EXPECT_THAT(WithPrefix(row.takeSent(), "IW "), Contains("IW 70 '0' 31 0"));
}

TEST(IntercomCuePick, WithoutAnIfbSlotNothingIsRegisteredOrWritten) {
    TestHost host(intercomSite().build());
    Component& row = configuredRow(host, 3, 0);
    EXPECT_THAT(WithPrefix(row.sent(), "IR "), IsEmpty());
    row.click("1", "1");
    EXPECT_THAT(WithPrefix(row.sent(), "IW "), IsEmpty());

    // An intercom instance the site does not know resolves to no device: no write either.
    Component& unknown = host.create(KELM_PLUGIN_PATH, folder);
    unknown.parent("instance=nowhere");
    unknown.parent("dest=31");
    host.advance(300);
    unknown.click("1", "1");
    EXPECT_THAT(WithPrefix(unknown.sent(), "IW "), IsEmpty());
}

TEST(IntercomCuePick, ALabelAloneWaitsForTheNextSetUp) {
    TestHost host(intercomSite().build());
    Component& row = configuredRow(host);
    row.takeSent();

    row.parent("label=STUDIO 2");
    row.parent("dest=031");  // the same slot, written differently: no set-up
    host.advance(500);
    EXPECT_THAT(row.takeSent(), IsEmpty());
    EXPECT_EQ(row.property("1", "Label", "text"), "STUDIO 1");

    row.parent("dest=32");
    host.advance(300);
    EXPECT_EQ(row.property("1", "Label", "text"), "STUDIO 2");
    EXPECT_FALSE(row.timerRunning(1));
}

TEST(IntercomCuePick, AKeyWaitsForTheSourcesOfTheRowThePageTurnedTo) {
    TestHost host(intercomSite().info(intercom, 102, "8").build());
    Component& row = configuredRow(host);
    row.takeSent();

    // Every event of a key routes (press and release alike); one press is enough here.
    // The screen turns the page: another output with sources of its own. Until they are read,
    // a key would route the old row's source into the new output.
    row.parent("dest=102");
    row.parent("label=STUDIO 2");
    row.parent("sourceMap=4");
    row.press("1", "1");
    host.advance(299);
    row.press("1", "2");
    EXPECT_THAT(WithPrefix(row.takeSent(), "IW "), IsEmpty());
    EXPECT_THAT(row.debug(), Contains("Intercom_Cue_Pick:: key 1 refused: waits for the sources of map 4 for IFB "
                                      "slot 102, nothing written"));
    host.advance(1);
    EXPECT_EQ(row.property("1", "1", "text"), "CAM 7");
    EXPECT_EQ(look(row, 2), "IFB_Alt1_Selected");
    row.press("1", "1");
    EXPECT_THAT(WithPrefix(row.takeSent(), "IW "), ElementsAre("IW 70 '7' 102 0"));

    // The same output under another map: the map's own sources are read and shown, and no key
    // routes one of the old map's in between.
    row.parent("sourceMap=3");
    row.press("1", "1");
    EXPECT_THAT(WithPrefix(row.takeSent(), "IW "), IsEmpty());
    host.advance(300);
    EXPECT_EQ(row.property("1", "1", "text"), "PRES");
    EXPECT_EQ(row.property("1", "Label", "text"), "STUDIO 2");
    row.press("1", "1");
    EXPECT_THAT(WithPrefix(row.takeSent(), "IW "), ElementsAre("IW 70 '12' 102 0"));
}

TEST(IntercomCuePick, ARowAimedElsewhereKeepsNoRegistrationOfTheOldIntercom) {
    const int otherIntercom = 71;
    TestHost host(intercomSite().instance("ifb2", otherIntercom).name(otherIntercom, mapDb, 3, "5").build());
    Component& row = configuredRow(host);
    row.takeSent();

    row.parent("instance=ifb2");
    host.advance(200);
    EXPECT_TRUE(InOrder(row.takeSent(), {"IU 70", "IR 71 31 31", "IP 71 31 31"}));
    host.setSlot(intercom, ifbSlot, "12");
    host.runUntilIdle();
    EXPECT_EQ(look(row, 1), "IFB_Deselected");

    // No output: the slot's registration goes with it.
    row.parent("dest=0");
    host.advance(300);
    EXPECT_THAT(WithPrefix(row.takeSent(), "I"), ElementsAre("IU 71"));
}

TEST(IntercomCuePick, AnswersItsParent) {
    TestHost host(intercomSite().build());
    Component& row = configuredRow(host);
    EXPECT_EQ(row.parent("return=all"), "instance=ifb\ndb=8\ndest=31\nsourceMap=3\nlabel=STUDIO 1");
    EXPECT_EQ(row.parent("return=label"), "label=STUDIO 1");
    EXPECT_EQ(row.parent("return=dest"), "");
    EXPECT_EQ(row.parent("_events"), "notify=*");
    EXPECT_EQ(row.parent("_commands"), "Label=[value]");
    EXPECT_EQ(row.parent("db=9"), "");
    EXPECT_THAT(row.notifications(), IsEmpty());
}

}  // namespace
