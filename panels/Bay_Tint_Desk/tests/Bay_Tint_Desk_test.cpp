// The colour correctors screen with its own layout: the adjustment controls are recording stubs
// whose "all" answer holds the default and parameter lines the layout gives them.
#include "panel_host/test_helpers.h"
#include "panel_host/testing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace panel_host;
using panel_host::testing::DeskSite;
using panel_host::testing::TestHost;
using panel_host::testing::WithPrefix;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

const char* const folder = "Bay_Tint_Desk";
const int cardDevice = 61;

DeskSite studio(const DeskSite::AreaSettings& settings = {}) { return DeskSite(4, "ST2", settings); }

// Cards 2, 4 and 5 stay without a setting, so a mix-up between a card's number and its position
// among the configured cards would show.
DeskSite studioWithCards1And3() { return studio({{"ColCorrector1", "cc_a"}, {"ColCorrector3", "cc_c"}}); }

// Returns the instance adjustment n was given last: a later text replaces an earlier one, and 9 is
// the length of "instance=". The result is empty both when no instance came and when an empty one
// was sent.
std::string instanceOf(const Component& screen, int n) {
    const std::vector<std::string> got = screen.child("ADJUST_" + std::to_string(n)).received();
    std::string last;
    for (const std::string& text : got) {
        if (text.rfind("instance=", 0) == 0) last = text.substr(9);
    }
    return last;
}

TEST(BayTintDesk, ShowsConfiguredCardsAndPointsEveryAdjustmentAtCardOne) {
    TestHost host(studioWithCards1And3().build());
    Component& screen = host.create(KELM_PLUGIN_PATH, folder);

    EXPECT_EQ(screen.width(), 1280);
    EXPECT_EQ(screen.height(), 1024);
    EXPECT_TRUE(screen.visible("1", "CARD_1"));
    EXPECT_FALSE(screen.visible("1", "CARD_2"));
    EXPECT_TRUE(screen.visible("1", "CARD_3"));
    EXPECT_FALSE(screen.visible("1", "CARD_5"));
    EXPECT_EQ(screen.property("1", "CARD_1", "statesheet"), "ColCorrector_selected");
    for (int n = 1; n <= 29; ++n) {
        EXPECT_EQ(instanceOf(screen, n), "cc_a") << n;
    }
    // Cards without a setting stay as empty places between the commas, so cc_c remains third.
    EXPECT_THAT(screen.debug(), Contains("Bay_Tint_Desk >>>>>> cards=cc_a,,cc_c,,"));
}

TEST(BayTintDesk, CardKeySelectsOnPressAndAgainOnRelease) {
    TestHost host(studioWithCards1And3().build());
    Component& screen = host.create(KELM_PLUGIN_PATH, folder);
    // Drops the start-up commands, so that the positions checked below count from the key press.
    screen.takeSent();

    ASSERT_TRUE(screen.press("1", "CARD_3"));
    const std::vector<std::string> pressed = screen.takeSent();
    // The old key is unmarked before the new one is marked; the 29 instance texts follow.
    EXPECT_EQ(pressed.front(), "TP 'statesheet=ColCorrector_deselected' '1' 'CARD_1'");
    EXPECT_EQ(pressed[1], "TP 'statesheet=ColCorrector_selected' '1' 'CARD_3'");
    EXPECT_EQ(WithPrefix(pressed, "TP 'instance=cc_c'").size(), 29u);
    for (int n = 1; n <= 29; ++n) {
        EXPECT_EQ(instanceOf(screen, n), "cc_c") << n;
    }

    ASSERT_TRUE(screen.release("1", "CARD_3"));
    const std::vector<std::string> released = screen.takeSent();
    // By now CARD_3 is itself the selected key, so the release unmarks it, marks it again and
    // sends all the instances a second time.
    EXPECT_EQ(released.front(), "TP 'statesheet=ColCorrector_deselected' '1' 'CARD_3'");
    EXPECT_EQ(WithPrefix(released, "TP 'instance=cc_c'").size(), 29u);
}

TEST(BayTintDesk, UnconfiguredOrUnknownCardKeys) {
    // An unconfigured card the layout shows points the controls at an empty instance; numbers
    // outside 1 to 5 do nothing.
    TestHost host(studioWithCards1And3().build());
    Component& screen = host.create(KELM_PLUGIN_PATH, folder);
    screen.takeSent();
    for (const char* id : {"CARD_0", "CARD_6", "CARD_x", "CARD_2x"}) {
        SCOPED_TRACE(id);
        // The ids cover both sides of the range, a suffix that is no number and one that only
        // starts with a digit. None may cause a command.
        screen.forceEvent("1", id, "button=released");
        EXPECT_THAT(screen.takeSent(), IsEmpty());
    }
    screen.forceEvent("1", "CARD_2", "button=released");
    // Start-up had given this control cc_a, so an empty result means that an empty instance really
    // was sent afterwards.
    EXPECT_EQ(instanceOf(screen, 7), "");
    EXPECT_EQ(screen.property("1", "CARD_2", "statesheet"), "ColCorrector_selected");
}

TEST(BayTintDesk, SetFlatWritesTheDefaultsOfAdjustments14To26) {
    SiteBuilder site = studioWithCards1And3();
    // The thirteen names stand in the order of adjustments 14 to 26, and the loop below gives them
    // slots 200 to 212.
    const char* params[] = {"Lift_R", "Lift_G", "Lift_B", "Gamma_R", "Gamma_G", "Gamma_B", "Gain_R",
                            "Gain_G", "Gain_B", "Black", "White", "Saturation", "Hue"};
    int slot = 200;
    for (const char* param : params) {
        site.slotLookup("cc_c", param, SlotEntry{cardDevice, slot++, 0, 1, param});
    }
    TestHost host(site.build());
    Component& screen = host.create(KELM_PLUGIN_PATH, folder);
    // Only cc_c has slots in this site, so card 3 must be selected before the defaults can be
    // written.
    screen.click("1", "CARD_3");
    screen.takeSent();

    ASSERT_TRUE(screen.press("1", "SET_FLAT"));
    const std::vector<std::string> writes = WithPrefix(screen.takeSent(), "IW ");
    ASSERT_EQ(writes.size(), 13u);
    // Adjustment 14 has slot 200. Index 6 is adjustment 20, which is Gain_R with default 100 at
    // slot 206, and the last write is adjustment 26, Hue, at slot 212.
    EXPECT_EQ(writes.front(), "IW 61 '0' 200 0");
    EXPECT_EQ(writes[6], "IW 61 '100' 206 0");
    EXPECT_EQ(writes.back(), "IW 61 '0' 212 0");
    EXPECT_THAT(screen.sent(), Contains("TG '1' 'ADJUST_14' 'all'"));
    // The neighbours on both sides of the range, 13 and 27, must not even be asked for their
    // defaults.
    EXPECT_THAT(WithPrefix(screen.sent(), "TG '1' 'ADJUST_13'"), IsEmpty());
    EXPECT_THAT(WithPrefix(screen.sent(), "TG '1' 'ADJUST_27'"), IsEmpty());

    // The release acts as well: a click writes every default twice.
    ASSERT_TRUE(screen.release("1", "SET_FLAT"));
    EXPECT_EQ(WithPrefix(screen.takeSent(), "IW ").size(), 13u);
}

TEST(BayTintDesk, SetFlatSkipsParametersWithoutASlot) {
    // Card 1 has a slot for Gain_R only: nothing may be written to device 0, slot 0.
    SiteBuilder site = studioWithCards1And3();
    site.slotLookup("cc_a", "Gain_R", SlotEntry{cardDevice, 31, 0, 1, "Gain_R"});
    TestHost host(site.build());
    Component& screen = host.create(KELM_PLUGIN_PATH, folder);
    screen.takeSent();

    // A release alone runs setFlat once, so exactly one write can be expected.
    screen.release("1", "SET_FLAT");
    // Gain_R is the seventh parameter, so its write shows that six missing slots before it did not
    // end the loop.
    EXPECT_THAT(WithPrefix(screen.takeSent(), "IW "), ElementsAre("IW 61 '100' 31 0"));
    // Hue belongs to adjustment 26, the last one, so its message shows that the loop also went on
    // after the write.
    EXPECT_THAT(screen.debug(), Contains("Bay_Tint_Desk >>>>>> no slot for Hue of cc_a, default not written"));
}

TEST(BayTintDesk, ParentQueriesAndNoStudio) {
    TestHost host(studio().build());
    Component& screen = host.create(KELM_PLUGIN_PATH, folder);
    // parentCallback returns an empty string for whatever it is asked; the _events and _commands
    // answers come from what the constructor declared.
    EXPECT_EQ(screen.parent("return=all"), "");
    EXPECT_EQ(screen.parent("_events"), "notify=*");
    EXPECT_EQ(screen.parent("_commands"), "myParam=[value]");
    EXPECT_EQ(screen.parent("instance=x"), "");
    for (int card = 1; card <= 5; ++card) {
        EXPECT_FALSE(screen.visible("1", "CARD_" + std::to_string(card)));
    }
    // Start-up marks card 1 without asking whether it is configured, so the sheet is set although
    // the key stays hidden.
    EXPECT_EQ(screen.property("1", "CARD_1", "statesheet"), "ColCorrector_selected");
}

}  // namespace
