// The desk monitor keys of a studio position, with two monitors named in the workstation's
// settings, a router and the highway and Changed infodrivers.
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

const char* const folder = "components/Studios/Console_Watch";
const int workstation = 7;
const int router = 5;
const int highways = 60;
const int changes = 61;

// Destination 11 receives source 4 and destination 12 source 6. DESK_R has an empty label on
// purpose, and the flag slots are left unset, so tests that need a flag add it to the builder.
SiteBuilder monitorSite() {
    SiteBuilder site;
    site.router(router, 500, 16)
        .crosspoint(router, 11, 4)
        .crosspoint(router, 12, 6)
        .instance("rtr", router)
        .instance("hwy", highways)
        .instance("chg", changes)
        .workstation(workstation)
        .config("workstation_settings.7.DESK_L", {{"dest_index", "11"}, {"button_label", "DESK L"}})
        .config("workstation_settings.7.DESK_R", {{"dest_index", "12"}, {"button_label", ""}});
    return site;
}

// Builds the component and takes it through its start-up. The instances and any extra settings go
// in before the mondest messages, whose timer runs out in the final 100 ms; the registrations need
// the devices by then.
Component& monitors(TestHost& host, const std::vector<std::string>& extra = {}) {
    Component& watch = host.create(KELM_PLUGIN_PATH, folder);
    watch.parent("instance=rtr");
    watch.parent("hwmInstance=hwy");
    watch.parent("changedInstance=chg");
    watch.parent("Tally_Changed=tallyChanged");
    watch.parent("Tally_InHwy=tallyHwy");
    watch.parent("Tally_Normal=tallyNormal");
    for (const std::string& text : extra) {
        watch.parent(text);
    }
    watch.parent("mondest1=DESK_L");
    watch.parent("mondest2=DESK_R");
    host.advance(100);
    return watch;
}

TEST(Console_WatchStartUp, ShowsTheMonitorsOfTheWorkstation) {
    TestHost host(monitorSite().build());
    Component& watch = monitors(host);

    // The constructor shows the default layout, so this is the first thing sent, ahead of any
    // effect of a parent message.
    EXPECT_EQ(watch.sent().front(), "PS '1' 'components/Studios/Console_Watch/layouts/Console_Watch.kelm_ui'");
    // InOrder allows other messages in between: the polls of slot 12 and those on device 61 are
    // sent but not listed. The order shows the router work for both monitors first, then the
    // highway flags, then the Changed flags.
    EXPECT_TRUE(InOrder(watch.sent(), {"RR 5 11 11 'ADD'", "RP 5 11 11", "RR 5 12 12 'ADD'", "RP 5 12 12",
                                       "IR 60 11 11 'ADD'", "IP 60 11 11", "IR 60 12 12 'ADD'",
                                       "IR 61 11 11 'ADD'", "IR 61 12 12 'ADD'"}));
    EXPECT_EQ(watch.property("1", "ConsoleWatch_1", "text"), "DESK L");
    // An empty label keeps the layout's text.
    EXPECT_EQ(watch.property("1", "ConsoleWatch_2", "text"), "MON 2");
    EXPECT_EQ(watch.property("1", "ConsoleWatch_1_Tally", "text"), "SRC 4");
    EXPECT_EQ(watch.property("1", "ConsoleWatch_2_Tally", "text"), "SRC 6");
    // With neither flag set for destination 11, the first flag answer already gives the normal
    // look.
    EXPECT_EQ(watch.property("1", "ConsoleWatch_1_Tally", "statesheet"), "tallyNormal");
}

TEST(Console_WatchStartUp, AMissingSettingHidesItsMonitor) {
    TestHost host(monitorSite().build());
    Component& watch = host.create(KELM_PLUGIN_PATH, folder);
    watch.parent("instance=rtr");
    watch.parent("mondest1=DESK_L");
    // No setting has this name on workstation 7, so the monitor keeps destination 0 and gets
    // neither a router registration nor a visible control.
    watch.parent("mondest2=NOWHERE");
    host.advance(100);
    EXPECT_TRUE(watch.visible("1", "ConsoleWatch_1"));
    EXPECT_FALSE(watch.visible("1", "ConsoleWatch_2"));
    EXPECT_FALSE(watch.visible("1", "ConsoleWatch_2_Tally"));
    EXPECT_THAT(WithPrefix(watch.sent(), "RR "), ElementsAre("RR 5 11 11 'ADD'"));
    // Without flag infodrivers nothing is registered on them.
    EXPECT_THAT(WithPrefix(watch.sent(), "IR "), IsEmpty());
}

TEST(Console_WatchRouting, ReleaseRoutesTheSourceWithTheMask) {
    struct MaskCase {
        const char* mask;
        const char* crosspoint;
    };
    // A null mask means no mask message is sent, which must give the same crosspoint as sending "-
    // - -" explicitly. Only "V1" appears after the comma.
    const MaskCase cases[] = {{nullptr, "RC 5 405 11 ',' 0"}, {"- - -", "RC 5 405 11 ',' 0"},
                              {"V1", "RC 5 405 11 ',V1' 0"}};
    for (const MaskCase& c : cases) {
        SCOPED_TRACE(c.mask ? c.mask : "default");
        TestHost host(monitorSite().build());
        Component& watch = monitors(host, c.mask ? std::vector<std::string>{std::string("mask=") + c.mask}
                                                 : std::vector<std::string>{});
        watch.parent("source=405");
        // Drops the start-up traffic, so the checks below see just what the release causes.
        watch.takeSent();
        ASSERT_TRUE(watch.release("1", "ConsoleWatch_1"));
        const std::vector<std::string> sent = watch.takeSent();
        // The key turns grey before the crosspoint goes out; the next check makes sure that one
        // release routes exactly once.
        EXPECT_TRUE(InOrder(sent, {"TP 'colour.background=grey' '1' 'ConsoleWatch_1'", c.crosspoint}));
        EXPECT_THAT(WithPrefix(sent, "RC "), ElementsAre(c.crosspoint));
    }
}

TEST(Console_WatchRouting, NoSourceRoutesNothing) {
    TestHost host(monitorSite().build());
    Component& watch = monitors(host);
    watch.parent("source=0");
    // The first release makes destination 11 the last one used, and the next two raise the count
    // to 2. Arming does not depend on a route having been sent.
    ASSERT_TRUE(watch.release("1", "ConsoleWatch_1"));
    ASSERT_TRUE(watch.release("1", "ConsoleWatch_1"));
    ASSERT_TRUE(watch.release("1", "ConsoleWatch_1"));
    // An armed monitor reacts to a source message, so this tries the path through follow(), where
    // source 0 is held back too.
    watch.parent("source=0");
    EXPECT_THAT(WithPrefix(watch.sent(), "RC "), IsEmpty());
    // Armed by the repeated releases, it still waits for a real source.
    EXPECT_EQ(watch.property("1", "ConsoleWatch_1", "colour.background"), "red");
    watch.parent("source=9");
    EXPECT_THAT(WithPrefix(watch.sent(), "RC "), ElementsAre("RC 5 9 11 ',' 0"));
}

TEST(Console_WatchArming, RepeatedReleasesArmTheKeyUsedLast) {
    TestHost host(monitorSite().build());
    Component& watch = monitors(host);
    watch.parent("source=300");

    ASSERT_TRUE(watch.click("1", "ConsoleWatch_1"));  // the key used last
    ASSERT_TRUE(watch.click("1", "ConsoleWatch_1"));  // count 1
    // 300 ms is inside the 600 ms window, so the count of 1 survives until the next click.
    host.advance(300);
    ASSERT_TRUE(watch.click("1", "ConsoleWatch_1"));  // count 2: armed
    EXPECT_EQ(watch.property("1", "ConsoleWatch_1", "colour.background"), "red");
    // Each of the three clicks routed source 300; removing those leaves only the route caused by
    // the new source.
    watch.takeSent();
    watch.parent("source=405");
    EXPECT_THAT(WithPrefix(watch.takeSent(), "RC "), ElementsAre("RC 5 405 11 ',' 0"));

    // A third quick release disarms it.
    ASSERT_TRUE(watch.click("1", "ConsoleWatch_1"));
    // The count is now 3, which no longer equals 2, so the monitor stops following and the next
    // source routes nothing.
    EXPECT_EQ(watch.property("1", "ConsoleWatch_1", "colour.background"), "grey");
    watch.takeSent();
    watch.parent("source=406");
    EXPECT_THAT(WithPrefix(watch.takeSent(), "RC "), IsEmpty());

    // After the window the count starts again; the other key becomes the key used last.
    host.advance(700);
    // The 700 ms cleared the count. Destination 12 differs from the last one, 11, so this click
    // counts as 0 and the next two as 1 and 2.
    ASSERT_TRUE(watch.click("1", "ConsoleWatch_2"));
    EXPECT_EQ(watch.property("1", "ConsoleWatch_2", "colour.background"), "grey");
    ASSERT_TRUE(watch.click("1", "ConsoleWatch_2"));
    host.advance(500);
    ASSERT_TRUE(watch.click("1", "ConsoleWatch_2"));
    EXPECT_EQ(watch.property("1", "ConsoleWatch_2", "colour.background"), "red");
    watch.takeSent();
    watch.parent("source=7");
    // Only destination 12 is routed, because key 1 was disarmed earlier.
    EXPECT_THAT(WithPrefix(watch.takeSent(), "RC "), ElementsAre("RC 5 7 12 ',' 0"));

    // Releases more than 600 ms apart never arm.
    host.advance(700);
    // The monitor is still armed here. This click repeats the last destination with a cleared
    // count, giving 1, so it disarms; after another 700 ms the next click gives 1 again and the
    // key stays grey.
    ASSERT_TRUE(watch.click("1", "ConsoleWatch_2"));
    host.advance(700);
    ASSERT_TRUE(watch.click("1", "ConsoleWatch_2"));
    EXPECT_EQ(watch.property("1", "ConsoleWatch_2", "colour.background"), "grey");
}

TEST(Console_WatchTally, FlagsStyleTheTally) {
    struct FlagCase {
        const char* highway;
        const char* changed;
        const char* sheet;
    };
    // Each case starts from a changed destination (highway 0, Changed 1).
    const FlagCase cases[] = {
        {"2", "1", "tallyHwy"},
        {"0", "1", "tallyChanged"},
        {"0", "0", "tallyNormal"},
        {"-1", "0", "tallyChanged"},  // a negative highway flag leaves the look alone
    };
    for (const FlagCase& c : cases) {
        SCOPED_TRACE(std::string(c.highway) + "/" + c.changed);
        // Changed is 1 in slot 12 from the start and the highway slot is unset, which gives the
        // second monitor the changed look that each case moves away from or keeps.
        TestHost host(monitorSite().info(changes, 12, "1").build());
        Component& watch = monitors(host);
        ASSERT_EQ(watch.property("1", "ConsoleWatch_2_Tally", "statesheet"), "tallyChanged");
        // The highway flag is set first, which matters in the last case: Changed 0 while the
        // highway flag was still 0 would give tallyNormal, and the -1 after it would leave that in
        // place.
        host.setSlot(highways, 12, c.highway);
        host.setSlot(changes, 12, c.changed);
        host.runUntilIdle();
        EXPECT_EQ(watch.property("1", "ConsoleWatch_2_Tally", "statesheet"), c.sheet);
        // The flags were set for destination 12 only, so the tally of destination 11 must not
        // move.
        EXPECT_EQ(watch.property("1", "ConsoleWatch_1_Tally", "statesheet"), "tallyNormal");
    }
}

TEST(Console_WatchTally, FollowsTheMonitorDestination) {
    TestHost host(monitorSite().build());
    Component& watch = monitors(host);
    host.setCrosspoint(router, 12, 33);
    // Destination 13 belongs to neither monitor, so its change must not reach a tally.
    host.setCrosspoint(router, 13, 34);
    host.runUntilIdle();
    EXPECT_EQ(watch.property("1", "ConsoleWatch_2_Tally", "text"), "SRC 33");
    EXPECT_EQ(watch.property("1", "ConsoleWatch_1_Tally", "text"), "SRC 4");
}

TEST(Console_WatchParent, LayoutAndSettings) {
    TestHost host(monitorSite()
                      .layout("components/Studios/Console_Watch/layouts/Wide.kelm_ui",
                              "button ConsoleWatch_1\nbutton ConsoleWatch_2\n")
                      .build());
    Component& watch = monitors(host, {"mask=V1"});
    watch.parent("layout=Wide");
    // A layout message shows the panel at once, without waiting for the start-up timer.
    EXPECT_EQ(watch.sent().back(), "PS '1' 'components/Studios/Console_Watch/layouts/Wide.kelm_ui'");
    // The instance was given too but is missing here, because it is not among the settings the
    // constructor lists.
    EXPECT_EQ(watch.parent("return=all"),
              "hwmInstance=hwy\nchangedInstance=chg\nmask=V1\nlayout=Wide\nTally_Changed=tallyChanged\n"
              "Tally_InHwy=tallyHwy\nTally_Normal=tallyNormal\nmondest1=DESK_L\nmondest2=DESK_R");
    // Asking for one setting by name gives an empty answer; the values come back through
    // "return=all".
    EXPECT_EQ(watch.parent("return=mask"), "");
    EXPECT_EQ(watch.parent("_events"), "notify=*");
    EXPECT_EQ(watch.parent("_commands"), "myParam=[value]");
    EXPECT_THAT(watch.notifications(), IsEmpty());
}

}  // namespace
