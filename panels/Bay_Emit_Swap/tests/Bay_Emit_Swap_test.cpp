// The output changeover screen on a studio with an HD router, a changeover GPI card, two keyers
// and an autocue destination. The output changeovers are the real components; the GPI tallies
// are recording stubs.
#include "panel_host/test_helpers.h"
#include "panel_host/testing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

namespace {

using namespace panel_host;
using panel_host::testing::DeskSite;
using panel_host::testing::InOrder;
using panel_host::testing::TestHost;
using panel_host::testing::tp;
using panel_host::testing::WithPrefix;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

const char* const folder = "Bay_Emit_Swap";
const int router = 5;
const int gpiCard = 7;
const int keyer1 = 21;
const int keyer2 = 22;
// Has to agree with the text "9" of the ONAIR setting in fullStudio: studioSite presets this GPI
// on the card, and the on-air test flips it and expects the screen to notice.
const int onAirGpi = 9;

using Settings = std::map<std::string, std::string>;

// A studio with three of the five outputs. The comma lists are matched by position, so VIS_1 gets
// GPO 3, tally GPI 13 and destination 21, and VIS_4 and VIS_5 have no entry. Each call returns a
// fresh map, which a test can change or erase from before it builds the site.
Settings fullStudio() {
    return {{"HDRouter", "hdrtr"},          {"OPChangeover", "cogpi"},       {"Vis_2x1_OP", "3,4,5"},
            {"Vis_2x1_Tally", "13,14,15"},  {"Vis_2x1_Dests", "21,22,23"},   {"Vis_2x1_EMRG", "40"},
            {"Vis_2x1_BARS", "41"},         {"Vis_2x1_BYPASS", "42"},        {"ONAIR", "9"},
            {"Aud_Bypass_OP", "6"},         {"Aud_Bypass_Tally", "16"},      {"TX_KEYER_DRN1instance", "key1"},
            {"TX_KEYER_DRN2instance", "key2"}, {"TX_KEYER_DRN1gpi", "2"},    {"TX_KEYER_DRN2gpi", "3"},
            {"AUTOCUE_A_SCE", "11"},        {"AUTOCUE_B_SCE", "12"},         {"AUTOCUE_DEST", "30"}};
}

// Puts the settings on the desk's area and gives the instance names they mention their device
// numbers. A name missing here could not be resolved, so a new instance in fullStudio needs a line
// here as well. onAir is the state the TX GPI has before the screen is created.
Site studioSite(const Settings& settings, int onAir = 0) {
    DeskSite site(3, "ST1");
    for (const auto& [key, value] : settings) site.areaSetting(key, value);
    site.instance("hdrtr", router)
        .instance("cogpi", gpiCard)
        .instance("key1", keyer1)
        .instance("key2", keyer2)
        .router(router, 48, 48)
        .gpi(gpiCard, onAirGpi, onAir);
    return site.build();
}

// Creates the screen, lets half a second pass and drops what was sent by then, so that a later
// takeSent holds just what the test itself caused.
Component& screen(TestHost& host) {
    Component& swap = host.create(KELM_PLUGIN_PATH, folder);
    host.advance(500);
    swap.takeSent();
    return swap;
}

// Returns the screen with its keys armed and the arming messages dropped. The keys stay armed for
// 2000 ms of host time, so a test must click before it advances that far. The check is EXPECT_TRUE
// because the fatal ASSERT_TRUE compiles only in functions that return void.
Component& armed(TestHost& host) {
    Component& swap = screen(host);
    EXPECT_TRUE(swap.click("1", "ENABLE"));
    swap.takeSent();
    return swap;
}

TEST(BayEmitSwap, StartUpConfiguresTheFittedOutputsAndHidesTheRest) {
    Settings settings = fullStudio();
    // The zero sits in the middle on purpose: VIS_2 counts as not fitted although the destination
    // list still has 22 for it, and VIS_3 must keep the third entry of each list instead of moving
    // up.
    settings["Vis_2x1_OP"] = "3,0,5";
    TestHost host(studioSite(settings));
    Component& swap = host.create(KELM_PLUGIN_PATH, folder);
    const std::vector<std::string> sent = swap.sent();

    EXPECT_EQ(swap.panelFile("1"), "Bay_Emit_Swap/layouts/Bay_Emit_Swap.kelm_ui");
    EXPECT_TRUE(InOrder(sent, {"ES 1280 960", "ES 1"}));
    // A fitted output is shown and then given its settings, while one that is not fitted gets
    // dest=0 and is hidden. VIS_2 stands for a zero in the list, VIS_4 and VIS_5 for a list that
    // is too short.
    EXPECT_TRUE(InOrder(sent, {"CS '1' 'VIS_1'", tp("rtrinstance=hdrtr", "VIS_1"), tp("gpiinstance=cogpi", "VIS_1"),
                               tp("dest=21", "VIS_1"), tp("gpo=3", "VIS_1"), tp("gpi=13", "VIS_1"),
                               tp("emcut=40", "VIS_1"), tp("bars=41", "VIS_1"), tp("bypass=42", "VIS_1"),
                               tp("onair=9", "VIS_1"), tp("dest=0", "VIS_2"), "CH '1' 'VIS_2'", "CS '1' 'VIS_3'",
                               tp("dest=23", "VIS_3"), tp("dest=0", "VIS_4"), "CH '1' 'VIS_4'", tp("dest=0", "VIS_5"),
                               "CH '1' 'VIS_5'"}));
    EXPECT_TRUE(swap.visible("1", "VIS_3"));
    EXPECT_FALSE(swap.visible("1", "VIS_2"));
    // The audio tally watches GPI 16, the tally setting, and not GPI 6, which the key switches.
    // Both tallies of keyer 1 follow the GPI that its bypass keys drive. The autocue destination
    // and the TX GPI are each registered and then polled, so the screen learns their present state
    // as well as later changes.
    EXPECT_TRUE(InOrder(sent, {tp("instance=cogpi", "TX_TALLY"), tp("index=9", "TX_TALLY"),
                               tp("index=16", "AUDIO_BYPASSED_TALLY"), tp("instance=key1", "TALLY_KN1"),
                               tp("instance=key1", "TALLY_KE1"), tp("index=2", "TALLY_KN1"),
                               tp("index=3", "TALLY_KE2"), "RR 5 30 30", "RP 5 30 30", "GR 7 9 9", "GP 7 9 9",
                               "CD '1' 'AUDIO_BYPASS'", "CD '1' 'KEYER_BYPASS'", "CD '1' 'TX_VIZ1'",
                               "CD '1' 'TX_VIZ2'"}));
    EXPECT_THAT(swap.child("TX_TALLY").received(), ElementsAre("instance=cogpi", "index=9"));
    // The layout must survive a start with one output missing; it is destroyed only when a
    // required setting is absent, as the next test shows.
    EXPECT_THAT(sent, Not(Contains("PD '1'")));
    EXPECT_TRUE(swap.visible("1", "TX_VIZ1_TALLY"));
}

// Takes away one required setting at a time, so each of the three must be enough on its own to
// remove the layout. The component itself lives on and still answers its parent.
TEST(BayEmitSwap, MissingRouterGpiOrOutputsDestroyTheLayout) {
    for (const char* missing : {"HDRouter", "OPChangeover", "Vis_2x1_OP"}) {
        SCOPED_TRACE(missing);
        Settings settings = fullStudio();
        settings.erase(missing);
        TestHost host(studioSite(settings));
        Component& swap = host.create(KELM_PLUGIN_PATH, folder);
        EXPECT_THAT(swap.sent(), Contains("PD '1'"));
        EXPECT_EQ(swap.panelFile("1"), "");
        EXPECT_EQ(swap.parent("_events"), "notify=*");
        // Nothing is checked after this wait. It gives timers three seconds in which to fire on a
        // screen that has no layout left.
        host.advance(3000);
    }
}

TEST(BayEmitSwap, WithoutAutocueDestinationItsControlsAreHiddenAndNothingRouted) {
    Settings settings = fullStudio();
    settings.erase("AUTOCUE_DEST");
    TestHost host(studioSite(settings));
    Component& swap = host.create(KELM_PLUGIN_PATH, folder);
    EXPECT_THAT(WithPrefix(swap.sent(), "RR "), IsEmpty());
    for (const char* control : {"TX_VIZ1", "TX_VIZ1_TALLY", "TX_VIZ2", "TX_VIZ2_TALLY"}) {
        EXPECT_FALSE(swap.visible("1", control)) << control;
    }
    // The missing destination reads as -1. The key's click is still accepted, so the routing
    // itself has to refuse: no RC goes out and the debug line names the values it had.
    swap.takeSent();
    ASSERT_TRUE(swap.click("1", "ENABLE"));
    ASSERT_TRUE(swap.click("1", "AUTOCUE_A"));
    EXPECT_THAT(WithPrefix(swap.takeSent(), "RC "), IsEmpty());
    EXPECT_THAT(swap.debug(), Contains("Bay_Emit_Swap autocue not configured (router 5, source 11, dest -1)"));
}

TEST(BayEmitSwap, EnableArmsEveryOutputAndTheKeysForTwoSeconds) {
    TestHost host(studioSite(fullStudio()));
    Component& swap = screen(host);
    EXPECT_FALSE(swap.enabled("1", "NORMAL_ALL"));
    ASSERT_TRUE(swap.click("1", "ENABLE"));
    const std::vector<std::string> sent = swap.takeSent();
    // ENABLE goes to all five outputs, including VIS_4 and VIS_5, which have no entry in the
    // settings. Timer 2 is started after the keys are enabled.
    EXPECT_TRUE(InOrder(sent, {tp("enable=1", "VIS_1"), tp("enable=1", "VIS_4"), tp("enable=1", "VIS_5"),
                               "CE '1' 'NORMAL_ALL'", "CE '1' 'LINEUP_ALL'", "CE '1' 'AUTOCUE_B'", "ET 2 2000"}));
    for (const char* key : {"NORMAL_ALL", "ECUT_ALL", "LINEUP_ALL", "AUDIO_BYPASS", "KEYER_BYPASS", "AUTOCUE_A"}) {
        EXPECT_TRUE(swap.enabled("1", key)) << key;
    }
    // Checks both sides of the limit: at 1999 ms the keys are still armed, and one millisecond
    // later they are not. The timer must be stopped by then too, or it would go on firing.
    host.advance(1999);
    EXPECT_TRUE(swap.enabled("1", "ECUT_ALL"));
    host.advance(1);
    for (const char* key : {"NORMAL_ALL", "ECUT_ALL", "LINEUP_ALL", "AUDIO_BYPASS", "KEYER_BYPASS", "AUTOCUE_A"}) {
        EXPECT_FALSE(swap.enabled("1", key)) << key;
    }
    EXPECT_FALSE(swap.timerRunning(2));
}

// The TX key sends the opposite of the GPI state last reported: 1 when the studio is off air, 0
// when it is on air. While on air, ENABLE leaves the bars key disabled but still arms the
// emergency cut.
TEST(BayEmitSwap, TxTogglesTheOnAirGpiAndOnAirKeepsBarsDisarmed) {
    struct Case {
        int onAir;
        const char* sent;
        bool barsArmed;
    };
    for (const Case& c : {Case{0, "GS 7 9 1 0", true}, Case{1, "GS 7 9 0 0", false}}) {
        SCOPED_TRACE(c.onAir);
        TestHost host(studioSite(fullStudio(), c.onAir));
        Component& swap = screen(host);
        ASSERT_TRUE(swap.click("1", "ENABLE"));
        EXPECT_EQ(swap.enabled("1", "LINEUP_ALL"), c.barsArmed);
        EXPECT_TRUE(swap.enabled("1", "ECUT_ALL"));
        ASSERT_TRUE(swap.click("1", "TX"));
        EXPECT_THAT(WithPrefix(swap.takeSent(), "GS "), ElementsAre(c.sent));
    }
}

TEST(BayEmitSwap, GoingOnAirWhileArmedTakesBarsOffTheKeys) {
    TestHost host(studioSite(fullStudio()));
    Component& swap = armed(host);
    ASSERT_TRUE(swap.enabled("1", "LINEUP_ALL"));
    // The change comes in after ENABLE has armed the keys, so the screen has to react to the GPI
    // report itself and not just look at the state when ENABLE is pressed.
    host.setGpi(gpiCard, onAirGpi, 1);
    host.runUntilIdle();
    EXPECT_FALSE(swap.enabled("1", "LINEUP_ALL"));
    EXPECT_TRUE(swap.enabled("1", "ECUT_ALL"));

    // A release already on its way when the studio went on air sends no bars either.
    swap.forceEvent("1", "LINEUP_ALL", "button=released");
    // The forced release gets past the disabled key, which shows that the handler checks the
    // on-air state a second time before it sends a mode.
    EXPECT_THAT(WithPrefix(swap.takeSent(), "TP 'setmode"), IsEmpty());
    EXPECT_THAT(swap.debug(), Contains("Bay_Emit_Swap LINEUP_ALL refused: the studio is on air (TX GPI 9), no bars sent"));

    // Off air again, the next ENABLE arms bars as before.
    host.setGpi(gpiCard, onAirGpi, 0);
    host.runUntilIdle();
    ASSERT_TRUE(swap.click("1", "ENABLE"));
    ASSERT_TRUE(swap.click("1", "LINEUP_ALL"));
    EXPECT_THAT(WithPrefix(swap.takeSent(), "TP 'setmode"), Contains(tp("setmode=bars", "VIS_1")));
}

TEST(BayEmitSwap, AllOutputsKeysSetTheModeOfEachConfiguredOutput) {
    TestHost host(studioSite(fullStudio()));
    Component& swap = armed(host);
    ASSERT_TRUE(swap.click("1", "ECUT_ALL"));
    // ElementsAre wants exactly these messages, so a setmode sent to the unconfigured VIS_4 or
    // VIS_5 would fail the test.
    EXPECT_THAT(WithPrefix(swap.takeSent(), "TP 'setmode"),
                ElementsAre(tp("setmode=emergency", "VIS_1"), tp("setmode=emergency", "VIS_2"),
                            tp("setmode=emergency", "VIS_3")));
}

TEST(BayEmitSwap, AllOutputsTalliesFollowTheReportedModes) {
    struct Case {
        std::vector<std::string> modes;
        const char* lit;
    };
    // A tally lights when the three outputs agree on its mode. One output in bypass is enough to
    // put them all out, and full agreement on bypass lights none because that mode has no tally
    // here.
    const Case cases[] = {
        {{"emergency", "emergency", "emergency"}, "ECUT_ALL_TALLY"},
        {{"normal", "normal", "normal"}, "NORMAL_ALL_TALLY"},
        {{"bars", "bars", "bars"}, "LINEUP_ALL_TALLY"},
        {{"emergency", "bypass", "emergency"}, ""},
        {{"bypass", "bypass", "bypass"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lit);
        Settings settings = fullStudio();
        settings.erase("Vis_2x1_Dests");  // the children stay quiet: only the injected modes count
        TestHost host(studioSite(settings));
        Component& swap = screen(host);
        for (size_t i = 0; i < c.modes.size(); ++i) {
            swap.forceEvent("1", "VIS_" + std::to_string(i + 1), "currentmode=" + c.modes[i]);
        }
        // Reports of outputs that are not configured change nothing.
        swap.forceEvent("1", "VIS_4", "currentmode=normal");
        // VIS_X has no output number after the prefix, so it must be passed over rather than taken
        // for some output.
        swap.forceEvent("1", "VIS_X", "currentmode=normal");
        host.runUntilIdle();
        for (const char* tally : {"NORMAL_ALL_TALLY", "ECUT_ALL_TALLY", "LINEUP_ALL_TALLY"}) {
            // Both sides are booleans, so each tally has to be lit exactly when it is the expected
            // one. With an empty lit no name matches, and all three must be dark.
            EXPECT_EQ(swap.property("1", tally, "statesheet") == "StdOp_Changeover_selected",
                      std::string(tally) == c.lit)
                << tally;
        }
    }
}

TEST(BayEmitSwap, AllOutputsTalliesCountOnlyTheUsedOutputs) {
    Settings settings = fullStudio();
    // The middle output is unused, so two reports of normal, from VIS_1 and VIS_3, are enough to
    // light the tally. Waiting for VIS_2 would keep it dark for good.
    settings["Vis_2x1_OP"] = "11,0,13";
    settings.erase("Vis_2x1_Dests");
    TestHost host(studioSite(settings));
    Component& swap = screen(host);
    swap.forceEvent("1", "VIS_1", "currentmode=normal");
    swap.forceEvent("1", "VIS_3", "currentmode=normal");
    host.runUntilIdle();
    EXPECT_EQ(swap.property("1", "NORMAL_ALL_TALLY", "statesheet"), "StdOp_Changeover_selected");

    // The unused output's own report does not count either way.
    swap.forceEvent("1", "VIS_2", "currentmode=bars");
    host.runUntilIdle();
    EXPECT_EQ(swap.property("1", "NORMAL_ALL_TALLY", "statesheet"), "StdOp_Changeover_selected");
    // One used output leaving the common mode must put the tally out again.
    swap.forceEvent("1", "VIS_3", "currentmode=bypass");
    host.runUntilIdle();
    EXPECT_EQ(swap.property("1", "NORMAL_ALL_TALLY", "statesheet"), "StdOp_Changeover_deselected");
}

TEST(BayEmitSwap, AudioAndKeyerBypassSwitchTheirGpis) {
    TestHost host(studioSite(fullStudio()));
    Component& swap = armed(host);
    for (const char* key : {"AUDIO_BYPASS", "AUDIO_NORMAL", "KEYER_BYPASS", "KEYER_NORMAL"}) {
        ASSERT_TRUE(swap.click("1", key)) << key;
    }
    // A GS message carries device, GPI and state in that order. The audio keys switch GPI 6 on the
    // changeover card, and one keyer key switches both keyers, keyer 1 first, each on its own
    // device.
    EXPECT_THAT(WithPrefix(swap.takeSent(), "GS "),
                ElementsAre("GS 7 6 1 0", "GS 7 6 0 0", "GS 21 2 1 0", "GS 22 3 1 0", "GS 21 2 0 0", "GS 22 3 0 0"));
}

TEST(BayEmitSwap, UnconfiguredGpisAreNotSwitched) {
    Settings settings = fullStudio();
    // Leaves each keyer half configured: keyer 1 has a device but no GPI, keyer 2 a GPI but no
    // device. Either gap must stop the switching, and the debug line shows the missing device as
    // -1 next to GPI 3.
    for (const char* key : {"ONAIR", "Aud_Bypass_OP", "TX_KEYER_DRN2instance", "TX_KEYER_DRN1gpi"}) settings.erase(key);
    TestHost host(studioSite(settings));
    Component& swap = armed(host);
    for (const char* key : {"TX", "AUDIO_BYPASS", "KEYER_BYPASS"}) ASSERT_TRUE(swap.click("1", key)) << key;
    EXPECT_THAT(WithPrefix(swap.takeSent(), "GS "), IsEmpty());
    EXPECT_THAT(swap.debug(), Contains("Bay_Emit_Swap keyer 2 GPI not configured (device -1, gpi 3)"));
}

TEST(BayEmitSwap, AutocueKeysRouteAndTheRoutedSourceIsShown) {
    struct Case {
        const char* key;
        int source;
        const char* a;
        const char* b;
    };
    for (const Case& c : {Case{"AUTOCUE_A", 11, "StdOp_Changeover_selected", "StdOp_Changeover_deselected"},
                          Case{"AUTOCUE_B", 12, "StdOp_Changeover_deselected", "StdOp_Changeover_selected"}}) {
        SCOPED_TRACE(c.key);
        TestHost host(studioSite(fullStudio()));
        Component& swap = armed(host);
        ASSERT_TRUE(swap.click("1", c.key));
        // Gives the router time to report the new crosspoint; the tallies are checked against the
        // routed source after that.
        host.advance(10);
        EXPECT_THAT(WithPrefix(swap.takeSent(), "RC "), ElementsAre("RC 5 " + std::to_string(c.source) + " 30 ',' 0"));
        EXPECT_EQ(swap.property("1", "AUTOCUE_A_TALLY", "statesheet"), c.a);
        EXPECT_EQ(swap.property("1", "AUTOCUE_B_TALLY", "statesheet"), c.b);
        // Source 4 is neither autocue input, so a route made elsewhere must put out both tallies
        // instead of leaving the last one lit.
        host.setCrosspoint(router, 30, 4);
        host.advance(10);
        EXPECT_EQ(swap.property("1", "AUTOCUE_A_TALLY", "statesheet"), "StdOp_Changeover_deselected");
        EXPECT_EQ(swap.property("1", "AUTOCUE_B_TALLY", "statesheet"), "StdOp_Changeover_deselected");
    }
}

TEST(BayEmitSwap, ParentQueries) {
    TestHost host(studioSite(fullStudio()));
    Component& swap = screen(host);
    EXPECT_EQ(swap.parent("_events"), "notify=*");
    EXPECT_EQ(swap.parent("_commands"), "myParam=[value]");
    EXPECT_EQ(swap.parent("return=all"), "");
    EXPECT_EQ(swap.parent("return=dest"), "");
    EXPECT_EQ(swap.parent("dest=4"), "");
    // The queries, and dest=4 too, must not make the screen send anything.
    EXPECT_THAT(swap.takeSent(), IsEmpty());
}

}  // namespace
