// The audio desk status screen with its real input strips and a stub cue source list.
#include "panel_host/test_helpers.h"
#include "panel_host/testing.h"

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

const char* const folder = "Bay_MixerHealth_Desk";
// The device number behind the instance "desk"; it is the first number in the recorded reads,
// polls and writes.
const int desk = 30;

// Twelve inputs; the fifth has no status slot. Input n has status slot 1000 + n.
SiteBuilder deskSite() {
    // The lists in database 8 are destinations (1001), status slots (1002) and aliases (1003). The
    // alias list covers the cases without an alias: "!!!", "-1" and an empty entry for inputs 2 to
    // 4. The "X" belongs to input 5, which is hidden for its slot 0. Databases 2 and 0 name the
    // same two sources by the same index. Only slots 1001 and 1012 hold an input status, which
    // lets input 3 stand for one whose status has not arrived.
    DeskSite site(7, "StudioA", {{"Studer", "desk"}});
    site.instance("desk", desk)
        .name(desk, 8, 1001, "101,102,103,104,105,106,107,108,109,110,111,112")
        .name(desk, 8, 1002, "1001,1002,1003,1004,0,1006,1007,1008,1009,1010,1011,1012")
        .name(desk, 8, 1003, "PRES,!!!,-1,,X")
        .names(desk, 2, 1, {"MIC 1", "CD 1"})
        .names(desk, 0, 1, {"Microphone 1", "CD Player"})
        .info(desk, 1261, "MIC 1")
        .info(desk, 1262, "CD 1")
        .info(desk, 1012, "0,1,0,1,0,1")
        .info(desk, 1001, "0,0,0,0,0,0");
    return site;
}

// Keeps only the info writes, so a test can demand the exact commands and ignore reads, polls and
// panel traffic.
std::vector<std::string> deskWrites(const Component& screen) { return WithPrefix(screen.sent(), "IW "); }

// The order matters in the first check: the panels exist before the lists are read, and the cue
// slots are registered before they are polled.
TEST(MixerHealthDesk, StartUpPlacesTheInputsAndWatchesTheCueSources) {
    TestHost host(deskSite().build());
    Component& screen = host.create(KELM_PLUGIN_PATH, folder);
    host.runUntilIdle();

    EXPECT_TRUE(InOrder(screen.sent(), {"PS '1' 'Bay_MixerHealth_Desk/Bay_MixerHealth_Desk.kelm_ui'",
                                        "PI '2' 'Bay_MixerHealth_Desk/Studio_Studer_CFTB_Select.kelm_ui'",
                                        "PI '3' 'Bay_MixerHealth_Desk/Studio_Studer_CueSce_Select.kelm_ui'", "ES 1280 960", "ES 1",
                                        "RN 30 8 1001", "RN 30 8 1002", "RN 30 8 1003", "IR 30 1261 1262",
                                        "IP 30 1261 1262"}));
    EXPECT_THAT(screen.child("CUE_LIST", "3").received(), ElementsAre("instance=desk"));
    // The exact list also fixes the order in which a strip gets its values. Each comes from the
    // first entry of its list.
    EXPECT_THAT(screen.child("Input_1").received(), ElementsAre("instance=desk", "cuecftb=1001", "dest=101", "alias=PRES"));
    for (const char* noAlias : {"Input_2", "Input_3", "Input_4"}) {
        EXPECT_THAT(screen.child(noAlias).received(), Not(Contains(::testing::StartsWith("alias")))) << noAlias;
    }
    EXPECT_FALSE(screen.visible("1", "Input_5"));
    // startUp skips the rest of its loop for a hidden strip, so not even the instance may reach
    // it.
    EXPECT_THAT(screen.child("Input_5").received(), IsEmpty());
    EXPECT_TRUE(screen.visible("1", "Input_12"));
    // Strips 13 to 48 lie past the end of the twelve-entry lists and are hidden like a strip with
    // slot 0.
    EXPECT_FALSE(screen.visible("1", "Input_13"));
    EXPECT_FALSE(screen.visible("1", "Input_48"));
    EXPECT_THAT(screen.debug(), Contains("Bay_MixerHealth_Desk >>>>>> instance=desk, CFTB=1001, dest=101, alias=PRES"));
    // The start-up poll answers "MIC 1", which is index 1 in database 2; the tally shows entry 1
    // of database 0. Cue 2 goes the same way from "CD 1" at index 2.
    EXPECT_EQ(screen.property("1", "Tally_Cue1", "text"), "Microphone 1");
    EXPECT_EQ(screen.property("1", "Tally_Cue2", "text"), "CD Player");

    EXPECT_EQ(screen.parent("_events"), "notify=*");
    EXPECT_EQ(screen.parent("_commands"), "myParam=[value]");
    EXPECT_EQ(screen.parent("return=all"), "");
}

TEST(MixerHealthDesk, InputPopupShowsTheStatusAndSendsOneCommandPerClick) {
    TestHost host(deskSite().build());
    Component& screen = host.create(KELM_PLUGIN_PATH, folder);
    host.runUntilIdle();

    // Drops the start-up traffic, so the exact list below holds only what selecting the input
    // causes.
    screen.takeSent();
    ASSERT_TRUE(screen.event("1", "Input_12", "cuecftb=1012"));
    ASSERT_TRUE(screen.event("1", "Input_12", "name=VT 3"));
    host.runUntilIdle();
    // The status revertive of the poll is queued before the strip's name event.
    EXPECT_THAT(screen.takeSent(),
                ElementsAre("IR 30 1012 1012 'ADD'", "IP 30 1012 1012",
                            "PS '2' 'Bay_MixerHealth_Desk/Studio_Studer_CFTB_Select.kelm_ui'",
                            "TP 'statesheet=StudioStuder_CueLock_Selected' '2' 'Cue_Lock'",
                            "TP 'statesheet=StudioStuder_Inhibit_Selected' '2' 'CFTB_Inhibit'",
                            "TP 'statesheet=StudioStuder_Cue_Deselected' '2' 'Silence'",
                            "TP 'statesheet=StudioStuder_Cue_Deselected' '2' 'CF'",
                            "TP 'statesheet=StudioStuder_Cue2_Selected' '2' 'Cue_2'",
                            "TP 'statesheet=StudioStuder_Cue_Deselected' '2' 'Cue_1'", "TP 'text=VT 3' '2' 'Channel'"));
    EXPECT_TRUE(screen.panelShown("2"));
    EXPECT_EQ(screen.property("2", "Channel", "text"), "VT 3");
    // Silence field "1" toggles to 0; a click (press and release) writes once and closes the pop-up.
    ASSERT_TRUE(screen.click("2", "Silence"));
    host.runUntilIdle();
    EXPECT_THAT(deskWrites(screen), ElementsAre("IW 30 '12,4,0' 1000 0"));
    EXPECT_FALSE(screen.panelShown("2"));

    struct CommandCase {
        const char* control;
        const char* write;
    };
    // The status is "0,1,0,1,0,1" in each round, as nothing here writes slot 1012. Inhibit is
    // field 4 with "0", so its toggle sends 1; cue lock is field 5 with "1", so it sends 0.
    const CommandCase cases[] = {{"Cue_1", "IW 30 '12,1,1' 1000 0"},  // always state 1, even when on
                                 {"Cue_2", "IW 30 '12,2,1' 1000 0"},
                                 {"CF", "IW 30 '12,3,1' 1000 0"},
                                 {"CFTB_Inhibit", "IW 30 '12,5,1' 1000 0"},
                                 {"Cue_Lock", "IW 30 '12,6,0' 1000 0"}};
    for (const CommandCase& c : cases) {
        screen.takeSent();
        // The previous command closed the pop-up, so the input is selected again, and its status
        // must arrive before the click for the toggles to be right.
        ASSERT_TRUE(screen.event("1", "Input_12", "cuecftb=1012"));
        host.runUntilIdle();
        ASSERT_TRUE(screen.click("2", c.control));
        host.runUntilIdle();
        EXPECT_THAT(WithPrefix(screen.takeSent(), "IW "), ElementsAre(c.write)) << c.control;
    }
}

TEST(MixerHealthDesk, ToggleOfANewInputDoesNotUseThePreviousInputsStatus) {
    TestHost host(deskSite().build());
    Component& screen = host.create(KELM_PLUGIN_PATH, folder);
    ASSERT_TRUE(screen.event("1", "Input_12", "cuecftb=1012"));  // silence field "1"
    host.runUntilIdle();
    // Input 3's status slot holds nothing yet: its missing fields count as 0.
    ASSERT_TRUE(screen.event("1", "Input_3", "cuecftb=1003"));
    host.runUntilIdle();
    ASSERT_TRUE(screen.click("2", "Silence"));
    host.runUntilIdle();
    // State 1 is the proof: 1 minus a missing field is 1, while the silence field "1" left over
    // from input 12 would have given 0.
    EXPECT_THAT(deskWrites(screen), ElementsAre("IW 30 '3,4,1' 1000 0"));
    // A late status of the old input no longer reaches the pop-up.
    host.setSlot(desk, 1012, "1,1,1,1,1,1");
    host.runUntilIdle();
    // The late text has "1" in the cue 1 field, so Cue_1 would show its selected sheet if the text
    // of slot 1012 were still accepted.
    EXPECT_EQ(screen.property("2", "Cue_1", "statesheet"), "StudioStuder_Cue_Deselected");
}

TEST(MixerHealthDesk, AllInputKeysWriteForEveryInputAndCloseThePopup) {
    const std::pair<const char*, const char*> cases[] = {
        {"All_Cue1", "IW 30 '999,1,1' 1000 0"}, {"All_Cue2", "IW 30 '999,2,1' 1000 0"}, {"All_CF", "IW 30 '999,3,1' 1000 0"}};
    for (const auto& c : cases) {
        // A new host for each key keeps the record to a single write, which the exact match relies
        // on.
        TestHost host(deskSite().build());
        Component& screen = host.create(KELM_PLUGIN_PATH, folder);
        host.runUntilIdle();
        ASSERT_TRUE(screen.click("1", c.first));
        host.runUntilIdle();
        EXPECT_THAT(deskWrites(screen), ElementsAre(c.second)) << c.first;
        // The pop-up was not opened here: the removal is sent with every command, whichever panel
        // it came from.
        EXPECT_THAT(screen.sent(), Contains("PR '2'"));
    }
}

TEST(MixerHealthDesk, CueSourcePopupChoosesAndFollowsItsCue) {
    TestHost host(deskSite().build());
    Component& screen = host.create(KELM_PLUGIN_PATH, folder);
    host.runUntilIdle();

    ASSERT_TRUE(screen.click("1", "Cue1_Change"));
    host.runUntilIdle();
    EXPECT_TRUE(screen.panelShown("3"));
    EXPECT_EQ(screen.property("3", "Lbl_Cue_Now", "text"), "Cue1 Source Now");
    EXPECT_EQ(screen.property("3", "Tally_Cue_Now", "text"), "Microphone 1");

    // The list reports only an index; entry 2 of database 2 is "CD 1", the text written to the cue
    // slot below.
    screen.child("CUE_LIST", "3").emit("index=2");
    host.runUntilIdle();
    ASSERT_TRUE(screen.click("3", "Take_Cue"));
    host.runUntilIdle();
    EXPECT_THAT(deskWrites(screen), ElementsAre("IW 30 'CD 1' 1261 0"));
    EXPECT_TRUE(screen.panelShown("3"));
    // Both tallies changed through the text that came back from slot 1261, not through the click:
    // "CD 1" is index 2, shown as "CD Player".
    EXPECT_EQ(screen.property("1", "Tally_Cue1", "text"), "CD Player");
    EXPECT_EQ(screen.property("3", "Tally_Cue_Now", "text"), "CD Player");

    // Cue 2 changing while the cue 1 pop-up is open touches only its own tally.
    host.setSlot(desk, 1262, "MIC 1");
    host.runUntilIdle();
    EXPECT_EQ(screen.property("1", "Tally_Cue2", "text"), "Microphone 1");
    EXPECT_EQ(screen.property("3", "Tally_Cue_Now", "text"), "CD Player");

    ASSERT_TRUE(screen.click("3", "Exit"));
    host.runUntilIdle();
    EXPECT_FALSE(screen.panelShown("3"));
}

// The list may still highlight a source picked for the other cue: Take_Cue is lit only while
// it has a pick of its own cue to write, so a lit key always writes.
TEST(MixerHealthDesk, TakeCueIsLitOnlyWithASourcePickedForItsCue) {
    TestHost host(deskSite().build());
    Component& screen = host.create(KELM_PLUGIN_PATH, folder);
    host.runUntilIdle();

    // Nothing picked yet: Take_Cue has nothing to write.
    ASSERT_TRUE(screen.click("1", "Cue2_Change"));
    EXPECT_FALSE(screen.enabled("3", "Take_Cue"));
    // A click on a disabled key is not delivered, so the result is false and the handler's own
    // refusal is not reached.
    EXPECT_FALSE(screen.click("3", "Take_Cue"));

    ASSERT_TRUE(screen.click("1", "Cue1_Change"));
    screen.child("CUE_LIST", "3").emit("index=2");
    host.runUntilIdle();
    EXPECT_TRUE(screen.enabled("3", "Take_Cue"));

    // A switch to cue 2 forgets the pick, with or without closing the pop-up between.
    for (const char* closeFirst : {"", "Exit"}) {
        SCOPED_TRACE(closeFirst);
        // Opening cue 1 and picking a source gives each round a valid pick that the switch to cue
        // 2 has to drop.
        ASSERT_TRUE(screen.click("1", "Cue1_Change"));
        screen.child("CUE_LIST", "3").emit("index=2");
        host.runUntilIdle();
        if (*closeFirst) {
            ASSERT_TRUE(screen.click("3", closeFirst));
        }
        ASSERT_TRUE(screen.click("1", "Cue2_Change"));
        EXPECT_FALSE(screen.enabled("3", "Take_Cue"));
        EXPECT_FALSE(screen.click("3", "Take_Cue"));
        host.runUntilIdle();
        // The record has not been cleared since the screen was created, so this covers all the
        // steps so far.
        EXPECT_THAT(deskWrites(screen), IsEmpty());
    }

    // A pick for cue 2 lights the key and is taken; reopening the same cue keeps both.
    screen.child("CUE_LIST", "3").emit("index=2");
    host.runUntilIdle();
    EXPECT_TRUE(screen.enabled("3", "Take_Cue"));
    ASSERT_TRUE(screen.click("1", "Cue2_Change"));
    EXPECT_TRUE(screen.enabled("3", "Take_Cue"));
    ASSERT_TRUE(screen.click("3", "Take_Cue"));
    host.runUntilIdle();
    // One write in the whole record, to slot 1262: the earlier picks for cue 1 never reached slot
    // 1261.
    EXPECT_THAT(deskWrites(screen), ElementsAre("IW 30 'CD 1' 1262 0"));
}

// The cue slot is read back by name: a name that could not come back whole is not taken.
TEST(MixerHealthDesk, ACueSourceNameTooLongToComeBackIsNotTaken) {
    // Adds a third source whose name of 256 characters is over revertiveTextLimit; the other two
    // stay as they were.
    TestHost host(deskSite().name(desk, 2, 3, std::string(256, 'X')).build());
    Component& screen = host.create(KELM_PLUGIN_PATH, folder);
    host.runUntilIdle();
    ASSERT_TRUE(screen.click("1", "Cue1_Change"));
    screen.child("CUE_LIST", "3").emit("index=3");
    host.runUntilIdle();
    // The click goes through because a pick exists and the key is lit; the refusal comes from the
    // length check in the handler, which the debug text below confirms.
    ASSERT_TRUE(screen.click("3", "Take_Cue"));
    host.runUntilIdle();
    EXPECT_THAT(deskWrites(screen), IsEmpty());
    EXPECT_THAT(screen.debug(), Contains(::testing::HasSubstr("not taken")));
    // Slot 1261 was left alone, so the tally still shows the source from start-up.
    EXPECT_EQ(screen.property("1", "Tally_Cue1", "text"), "Microphone 1");
}

TEST(MixerHealthDesk, WithoutTheDeskSettingEverythingGoesToDeviceZero) {
    // An empty site has no Studer setting, no instance and no name lists.
    TestHost host(SiteBuilder().build());
    Component& screen = host.create(KELM_PLUGIN_PATH, folder);
    host.runUntilIdle();
    EXPECT_THAT(screen.sent(), Contains("RN 0 8 1002"));
    EXPECT_THAT(screen.sent(), Contains("IR 0 1261 1262"));
    // Without a slot list every strip reads a slot below 1 and is hidden, yet the all-input keys
    // still write, to device 0.
    EXPECT_FALSE(screen.visible("1", "Input_1"));
    ASSERT_TRUE(screen.click("1", "All_CF"));
    host.runUntilIdle();
    EXPECT_THAT(deskWrites(screen), ElementsAre("IW 0 '999,3,1' 1000 0"));
}

}  // namespace
