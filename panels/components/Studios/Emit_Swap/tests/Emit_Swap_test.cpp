// One output changeover as the changeover screen drives it: instances, indexes and sources,
// then modes, arming, and the tally GPI and destination as the devices report them.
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
using ::testing::StartsWith;

const char* const folder = "components/Studios/Emit_Swap";
// These numbers reappear in the expected command strings: "GS 7 3 1 0" sets output 3 of card 7 to
// 1, and "RC 5 20 12" routes source 20 to destination 12 on router 5.
const int gpiCard = 7;
const int router = 5;
const int tallyGpi = 4;
const int onAirGpi = 9;
const int dest = 12;

SiteBuilder outputSite() {
    SiteBuilder site;
    site.instance("cogpi", gpiCard).instance("rtr", router).router(router, 32, 16);
    return site;
}

// The literals must agree with the constants above: dest 12, tally GPI 4, on-air GPI 9. Without
// the router the component keeps its router device at -1. The caller then advances 200 ms to let
// the registration run.
void configure(Component& output, bool withRouter = true) {
    output.parent("layout=Emit_Swap");
    output.parent("gpiinstance=cogpi");
    if (withRouter) output.parent("rtrinstance=rtr");
    output.parent("dest=12");
    output.parent("gpo=3");
    output.parent("gpi=4");
    output.parent("emcut=20");
    output.parent("bars=21");
    output.parent("bypass=22");
    output.parent("onair=9");
    output.parent("label=TX 1");
}

// What a switch sent to the devices: GPI sets and crosspoints, without the tally display that
// the destination's revertive brings back.
std::vector<std::string> switching(const std::vector<std::string>& sent) {
    std::vector<std::string> out;
    for (const std::string& text : sent) {
        // A search limited to position 0 is a prefix test. Matches keep their order, so the tests
        // also pin the GPI set before the crosspoint.
        if (text.rfind("GS ", 0) == 0 || text.rfind("RC ", 0) == 0) out.push_back(text);
    }
    return out;
}

// Joins the names of all lit tallies, so two lit at once give a string that equals no single name,
// and none lit gives an empty one.
std::string litTally(const Component& output) {
    std::string lit;
    for (const char* tally : {"TALLY_NORMAL", "TALLY_ECUT", "TALLY_BARS", "TALLY_BYPASS"}) {
        if (output.property("1", tally, "statesheet") == "StdOp_Changeover_selected") lit += tally;
    }
    return lit;
}

TEST(EmitSwap, EachModeSwitchesTheGpiAndRoutesItsSource) {
    struct Case {
        const char* mode;
        std::vector<std::string> sent;
    };
    // The capitalised "Bars" shows that mode names are case-sensitive: it matches no branch and
    // sends nothing.
    const Case cases[] = {
        {"normal", {"GS 7 3 0 0"}},
        {"emergency", {"GS 7 3 1 0", "RC 5 20 12 ',' 0"}},
        {"bars", {"GS 7 3 1 0", "RC 5 21 12 ',' 0"}},
        {"bypass", {"GS 7 3 1 0", "RC 5 22 12 ',' 0"}},
        {"Bars", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        TestHost host(outputSite().build());
        Component& output = host.create(KELM_PLUGIN_PATH, folder);
        configure(output);
        host.advance(200);
        // Drops the registrations and polls, leaving only what the mode command sends.
        output.takeSent();
        EXPECT_EQ(output.parent(std::string("setmode=") + c.mode), "");
        EXPECT_EQ(switching(output.takeSent()), c.sent);
    }
}

TEST(EmitSwap, TalliesShowTheModeFromTheGpiAndTheRoutedSource) {
    struct Case {
        int tally;
        int source;
        const char* lit;
        const char* event;  // "" for none
    };
    // In the first case the emergency source is routed but the unit is at normal, so normal wins.
    // In the last two, source 2 belongs to no mode and tally value 2 is neither known position, so
    // nothing lights.
    const Case cases[] = {
        {0, 20, "TALLY_NORMAL", "currentmode=normal"},
        {1, 20, "TALLY_ECUT", "currentmode=emergency"},
        {1, 21, "TALLY_BARS", "currentmode=bars"},
        {1, 22, "TALLY_BYPASS", "currentmode=bypass"},
        {1, 2, "", ""},
        {2, 20, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tally) + "/" + std::to_string(c.source));
        // The device states exist before the component does, so it can learn them only through its
        // polls after registering.
        TestHost host(outputSite().gpi(gpiCard, tallyGpi, c.tally).crosspoint(router, dest, c.source).build());
        Component& output = host.create(KELM_PLUGIN_PATH, folder);
        configure(output);
        host.advance(200);
        EXPECT_EQ(litTally(output), c.lit);
        if (*c.event) {
            EXPECT_THAT(output.notifications(), Contains(c.event));
        } else {
            EXPECT_THAT(output.notifications(), IsEmpty());
        }
    }
}

TEST(EmitSwap, RegistersOnceAndFollowsTheDevices) {
    TestHost host(outputSite().gpi(gpiCard, tallyGpi, 0).build());
    Component& output = host.create(KELM_PLUGIN_PATH, folder);
    configure(output);
    // Repeating the same instance must not lead to a second set of registrations, which the exact
    // list below would reveal.
    output.parent("gpiinstance=cogpi");
    host.advance(200);
    EXPECT_THAT(WithPrefix(output.sent(), "G"),
                ElementsAre("GR 7 4 4 'ADD'", "GR 7 9 9 'ADD'", "GP 7 4 4", "GP 7 9 9"));
    EXPECT_TRUE(InOrder(output.sent(), {"GP 7 9 9", "RR 5 12 12", "RP 5 12 12"}));
    EXPECT_EQ(litTally(output), "TALLY_NORMAL");

    // Emergency and bars on one source: a changed-over output shows emergency.
    output.parent("bars=20");
    // The source is routed while the tally still reads 0, so the display stays at normal until the
    // GPI changes. The last notification is checked because normal has already been reported.
    host.setCrosspoint(router, dest, 20);
    host.setGpi(gpiCard, tallyGpi, 1);
    host.runUntilIdle();
    EXPECT_EQ(litTally(output), "TALLY_ECUT");
    EXPECT_EQ(output.notifications().back(), "currentmode=emergency");
    host.setGpi(gpiCard, onAirGpi, 1);
    host.runUntilIdle();
    EXPECT_THAT(output.debug(), Contains(StartsWith("Emit_Swap rinfo=1, rsinfo=")));
}

// Sources left at -1 must not match a destination that has reported nothing: the tally reads
// changed over, yet no mode may be claimed.
TEST(EmitSwap, NoRoutedSourceIsNoneOfTheUnconfiguredSources) {
    TestHost host(outputSite().gpi(gpiCard, tallyGpi, 1).build());
    Component& output = host.create(KELM_PLUGIN_PATH, folder);
    output.parent("layout=Emit_Swap");
    output.parent("gpi=4");
    output.parent("gpiinstance=cogpi");
    host.advance(200);
    EXPECT_EQ(litTally(output), "");
    EXPECT_THAT(output.notifications(), IsEmpty());
}

TEST(EmitSwap, KeysSwitchOnlyWhileArmedAndBarsStayDisarmedOnAir) {
    TestHost host(outputSite().gpi(gpiCard, onAirGpi, 1).build());
    Component& output = host.create(KELM_PLUGIN_PATH, folder);
    configure(output);
    host.advance(200);
    output.takeSent();

    // The keys do nothing until the parent sends "enable".
    EXPECT_FALSE(output.click("1", "ECUT"));
    output.parent("enable=1");
    EXPECT_TRUE(output.enabled("1", "ECUT"));
    // The on-air GPI was polled as 1 during set-up, so arming skips the bars key only.
    EXPECT_FALSE(output.enabled("1", "LINEUP"));
    EXPECT_TRUE(output.click("1", "BYPASS"));
    EXPECT_THAT(output.takeSent(), Contains("RC 5 22 12 ',' 0"));
    // The keys are still armed here, so it is the panel check that rejects this event from panel
    // 2.
    output.forceEvent("2", "NORMAL", "button=pressed");
    EXPECT_THAT(WithPrefix(output.takeSent(), "GS "), IsEmpty());

    // This is the full armed time, after which timer 2 disables the keys and stops itself.
    host.advance(2000);
    EXPECT_FALSE(output.enabled("1", "NORMAL"));
    EXPECT_FALSE(output.timerRunning(2));
    // The screen's own switch of every output is no operator key: bars go out on air too.
    output.parent("setmode=bars");
    EXPECT_THAT(switching(output.takeSent()), ElementsAre("GS 7 3 1 0", "RC 5 21 12 ',' 0"));
}

TEST(EmitSwap, GoingOnAirWhileArmedTakesBarsOffTheKeys) {
    TestHost host(outputSite().gpi(gpiCard, onAirGpi, 0).build());
    Component& output = host.create(KELM_PLUGIN_PATH, folder);
    configure(output);
    host.advance(200);
    output.parent("enable=1");
    // Bars must be enabled first, or the later check that it is disabled would prove nothing.
    ASSERT_TRUE(output.enabled("1", "LINEUP"));
    output.takeSent();

    host.setGpi(gpiCard, onAirGpi, 1);
    host.runUntilIdle();
    EXPECT_FALSE(output.enabled("1", "LINEUP"));
    EXPECT_TRUE(output.enabled("1", "ECUT"));
    // An event already on its way when the output went on air sends no bars either.
    output.forceEvent("1", "LINEUP", "button=released");
    EXPECT_THAT(switching(output.takeSent()), IsEmpty());
    EXPECT_THAT(output.debug(), Contains("Emit_Swap LINEUP refused: the output is on air (GPI 9), no bars sent"));

    // Off air, the key switches to bars again.
    host.setGpi(gpiCard, onAirGpi, 0);
    host.runUntilIdle();
    // Going off air does not enable bars by itself, so the keys are armed again before the click.
    output.parent("enable=1");
    ASSERT_TRUE(output.click("1", "LINEUP"));
    EXPECT_THAT(switching(output.takeSent()), Contains("RC 5 21 12 ',' 0"));
}

TEST(EmitSwap, AnIncompleteSetUpSwitchesNothing) {
    TestHost host(outputSite().build());
    Component& output = host.create(KELM_PLUGIN_PATH, folder);
    // The router instance is left out, so emergency must be refused before the GPI is set, while
    // normal, which needs no router, still goes through.
    configure(output, false);
    host.advance(200);
    output.takeSent();
    output.parent("setmode=emergency");
    EXPECT_THAT(output.takeSent(), IsEmpty());
    output.parent("setmode=normal");
    EXPECT_THAT(switching(output.takeSent()), ElementsAre("GS 7 3 0 0"));
}

TEST(EmitSwap, AnswersItsParent) {
    TestHost host(outputSite().build());
    Component& output = host.create(KELM_PLUGIN_PATH, folder);
    // No panel is shown until the first "layout" command names one.
    EXPECT_EQ(output.panelFile("1"), "");
    configure(output);
    // Gives the listing below its "mode=normal" line.
    output.parent("setmode=normal");
    EXPECT_EQ(output.parent("return=all"),
              "gpiinstance=cogpi\nrtrinstance=rtr\nlayout=Emit_Swap\nmode=normal\ndest=12\ngpo=3\ngpi=4\n"
              "emcut=20\nbars=21\nbypass=22\nonair=9\nlabel=TX 1");
    EXPECT_EQ(output.property("1", "Label", "text"), "TX 1");
    // The label appears in the full listing but is not answered when asked for by name.
    EXPECT_EQ(output.parent("return=label"), "");
    EXPECT_EQ(output.parent("_events"), "notify=*");
    EXPECT_EQ(output.parent("_commands"), "=[value]");
}

}  // namespace
