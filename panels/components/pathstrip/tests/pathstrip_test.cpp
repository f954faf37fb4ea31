// The router trace bar over two routers joined by a tie-line: router 101's destination 5 carries
// its source 12, "TIE 3", which is the far end of router 102's destination 7; that one carries
// router 102's source 4. The trace list "101,102" lets the bar follow the tie-line.
#include "panel_host/testing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace panel_host;
using panel_host::testing::InOrder;
using panel_host::testing::TestHost;
using panel_host::testing::WithPrefix;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

const char* const folder = "components/pathstrip";
const int mainRouter = 101;
const int farRouter = 102;

// The number is padded to three digits, so 1 becomes "Index_001" and 20 becomes "Index_020", the
// ids under which the bar reads its lists.
SiteBuilder& traceList(SiteBuilder& site, int number, const std::string& routers) {
    char id[16];
    std::snprintf(id, sizeof id, "Index_%03d", number);
    return site.configChild("object_settings.pathstrip", {{"id", id}, {"value", routers}});
}

// In name(), database 0 holds sources and 1 holds destinations; crosspoint() takes the destination
// before the source. The far destination's name is a parameter because the bar can cross only when
// it matches the name of source 12 on router 101.
SiteBuilder tieLineSite(const std::string& farDestName = "TIE 3") {
    SiteBuilder site;
    site.router(mainRouter, 16, 16)
        .router(farRouter, 16, 16, "FAR ", "FARDST ")
        .name(mainRouter, 1, 5, "OUT 5")
        .name(mainRouter, 0, 12, "TIE 3")
        .name(farRouter, 1, 7, farDestName)
        .name(farRouter, 0, 4, "CAM 4")
        .crosspoint(mainRouter, 5, 12)
        .crosspoint(farRouter, 7, 4)
        .name(mainRouter, 7, 5, "screen_out5")
        .navigable("screen_out5")
        .instance("rtr", mainRouter);
    traceList(site, 1, "101,102");
    return site;
}

Component& bar(TestHost& host, const std::vector<std::string>& params = {}) {
    Component& strip = host.create(KELM_PLUGIN_PATH, folder);
    strip.parent("panel=pathstrip.kelm_ui");
    for (const std::string& text : params) {
        strip.parent(text);
    }
    strip.parent("instance=rtr");
    host.advance(1);
    return strip;
}

// Each step runs on a 1 ms tick after the revertive that asks for it.
void trace(TestHost& host, Component& strip, const std::string& start) {
    strip.parent(start);
    // Twenty ticks are more than the three-button path needs, so the trace has come to rest before
    // a test looks at it.
    host.advance(20);
}

// Six buttons are read, more than the longest path here fills, so a comparison also proves that
// the buttons behind the path are blank.
std::vector<std::string> texts(const Component& strip) {
    std::vector<std::string> all;
    for (int n = 1; n <= 6; ++n) {
        all.push_back(strip.property("1", "button_" + std::to_string(n), "text"));
    }
    return all;
}

std::string look(const Component& strip, int n) {
    return strip.property("1", "button_" + std::to_string(n), "stylesheet");
}

// The far destination is called "TIE 3" in one round and "TIE|3" in the other, and both must match
// source 12. The walk is destination 5, source 12, over to destination 7 on router 102, then
// source 4: three buttons, since the far destination gets none of its own.
TEST(pathstripTrace, FollowsTheRoutedSourceOverATieLineNamedAlikeOrWithBars) {
    for (const char* farName : {"TIE 3", "TIE|3"}) {
        SCOPED_TRACE(farName);
        TestHost host(tieLineSite(farName).build());
        Component& strip = bar(host);
        trace(host, strip, "dest=5");

        EXPECT_THAT(texts(strip), ElementsAre("OUT 5", "TIE 3", "CAM 4", "", "", ""));
        EXPECT_EQ(look(strip, 1), "dest_selected");
        EXPECT_EQ(look(strip, 2), "default");
        EXPECT_EQ(look(strip, 3), "source_selected");
        // Order matters here: the layout is up before its buttons are used, and each destination
        // is registered before it is polled.
        EXPECT_TRUE(InOrder(strip.sent(), {"PS '1' 'components/pathstrip/pathstrip.kelm_ui'", "ES 1",
                                           "XI '1' 'button_'", "RR 101 5 5 'ADD'", "RP 101 5 5",
                                           "RR 102 7 7 'ADD'", "RP 102 7 7"}));
        // Router 101 is searched first and has no destination of that name.
        EXPECT_THAT(strip.sent(), Contains("RI 101 1 'TIE 3'"));
        EXPECT_THAT(WithPrefix(strip.sent(), "RR 101"), ElementsAre("RR 101 5 5 'ADD'"));
    }
}

// The two-button layout is full after "TIE 3" although the tie-line leads on; the one-button
// layout holds just the start. The third case keeps the component's own layout and routes source 0
// to destination 5, so nothing follows the start.
TEST(pathstripTrace, EndsWhenTheButtonsRunOutOrNothingIsRouted) {
    const struct {
        const char* layout;
        int parkedDest;
        std::vector<std::string> shown;
    } cases[] = {
        {"button button_1\nbutton button_2\n", 0, {"OUT 5", "TIE 3"}},
        {"button button_1\n", 0, {"OUT 5"}},
        {nullptr, 5, {"OUT 5", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown.size());
        SiteBuilder site = tieLineSite();
        if (c.layout) {
            site.layout("components/pathstrip/layouts/short.kelm_ui", c.layout);
        }
        if (c.parkedDest) {
            site.crosspoint(mainRouter, c.parkedDest, 0);
        }
        TestHost host(site.build());
        Component& strip = host.create(KELM_PLUGIN_PATH, folder);
        strip.parent(c.layout ? "panel=short.kelm_ui" : "panel=pathstrip.kelm_ui");
        strip.parent("instance=rtr");
        trace(host, strip, "dest=5");
        for (size_t n = 0; n < c.shown.size(); ++n) {
            EXPECT_EQ(strip.property("1", "button_" + std::to_string(n + 1), "text"), c.shown[n]) << n + 1;
        }
        // Router 102 is left alone in all three cases: a path with no button left to draw on must
        // not register further destinations.
        EXPECT_THAT(WithPrefix(strip.sent(), "RR 102"), IsEmpty());
    }
}

TEST(pathstripTrace, ANewPortResetsTheBarAndGivesItsRegistrationsBack) {
    TestHost host(tieLineSite().build());
    Component& strip = bar(host);
    trace(host, strip, "dest=5");

    strip.takeSent();
    // A port of -1 starts no new path, so what is seen here is the reset alone: registrations on
    // both routers go back and the buttons are blanked.
    trace(host, strip, "source=-1");
    EXPECT_THAT(texts(strip), ElementsAre("", "", "", "", "", ""));
    EXPECT_TRUE(InOrder(strip.takeSent(), {"SD 'rtr'", "RU 101", "RU 102", "RU 0", "TP 'text=' '1' 'button_1'"}));
    EXPECT_FALSE(host.registered(strip, DeviceKind::Router, mainRouter, 5));

    // A revertive of the old path that was already on its way draws nothing on the blank bar.
    host.injectRevertive(DeviceKind::Router, mainRouter, 5, 12, "TIE 3");
    host.advance(20);
    EXPECT_THAT(texts(strip), ElementsAre("", "", "", "", "", ""));

    // Started at a source, the path has no destination button: "TIE 3" takes button 1 and wears
    // the source look, though as a middle step of the trace from destination 5 it has the default
    // one.
    trace(host, strip, "source=12");
    EXPECT_THAT(texts(strip), ElementsAre("TIE 3", "CAM 4", "", "", "", ""));
    EXPECT_EQ(look(strip, 1), "source_selected");
}

// Reading stops at the first gap. With list 4 missing, list 3 is still used but list 5 is not;
// with no gap, list 20 is.
TEST(pathstripTrace, UsesTheFirstTwentyTraceListsUpToAMissingOne) {
    const struct {
        int missing;     // the list number left out, 0 for none
        int listNumber;  // the list that holds "101,102"
        bool followed;
    } cases[] = {
        {0, 20, true},
        {4, 3, true},
        {4, 5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.missing) + "/" + std::to_string(c.listNumber));
        SiteBuilder site;
        site.router(mainRouter, 16, 16)
            .router(farRouter, 16, 16)
            .name(mainRouter, 1, 5, "OUT 5")
            .name(mainRouter, 0, 12, "TIE 3")
            .name(farRouter, 1, 7, "TIE 3")
            .crosspoint(mainRouter, 5, 12)
            .instance("rtr", mainRouter);
        for (int number = 1; number <= 20; ++number) {
            if (number != c.missing) {
                // The filler lists start with a router other than 101, for example "507,102" for
                // number 7, so router 102 can be reached only through the list under test.
                traceList(site, number, number == c.listNumber ? "101,102" : std::to_string(500 + number) + ",102");
            }
        }
        TestHost host(site.build());
        Component& strip = bar(host);
        trace(host, strip, "dest=5");
        EXPECT_EQ(!WithPrefix(strip.sent(), "RR 102 7 7").empty(), c.followed);
    }
}

TEST(pathstripTrace, DynamicBarRedrawsFromTheDestinationWhoseRoutingChanged) {
    for (bool dynamic : {true, false}) {
        SCOPED_TRACE(dynamic);
        TestHost host(tieLineSite().name(mainRouter, 0, 13, "CAM 13").build());
        Component& strip = bar(host, {dynamic ? "dynamic=true" : "dynamic=0"});
        trace(host, strip, "dest=5");
        ASSERT_THAT(texts(strip), ElementsAre("OUT 5", "TIE 3", "CAM 4", "", "", ""));

        // Source 13 has no destination of the same name, so the dynamic bar ends at button 2 and
        // must clear the old "CAM 4" from button 3.
        host.setCrosspoint(mainRouter, 5, 13);
        host.advance(20);
        if (!dynamic) {
            EXPECT_THAT(texts(strip), ElementsAre("OUT 5", "TIE 3", "CAM 4", "", "", ""));
            continue;
        }
        EXPECT_THAT(texts(strip), ElementsAre("OUT 5", "CAM 13", "", "", "", ""));
        EXPECT_EQ(look(strip, 3), "default");

        // Back on the tie-line, then a change further along the path.
        host.setCrosspoint(mainRouter, 5, 12);
        host.advance(20);
        ASSERT_THAT(texts(strip), ElementsAre("OUT 5", "TIE 3", "CAM 4", "", "", ""));
        // The change is at the second destination, so the first two buttons stand. Source 9 has no
        // name of its own and shows the "FAR " prefix with its number.
        host.setCrosspoint(farRouter, 7, 9);
        host.advance(20);
        EXPECT_THAT(texts(strip), ElementsAre("OUT 5", "TIE 3", "FAR 9", "", "", ""));

        // Nothing routed at the first destination: the path ends there.
        host.setCrosspoint(mainRouter, 5, 0);
        host.advance(20);
        EXPECT_THAT(texts(strip), ElementsAre("OUT 5", "", "", "", "", ""));
    }
}

// Slot 5 stands for destination 5; "index=12" in its text gives source 12, whose name is looked up
// on the same device 150. No trace list holds 150, so the path ends there.
TEST(pathstripTrace, PackageInstanceReadsTheRoutedSourceFromTheSlotText) {
    const int packages = 150;
    TestHost host(tieLineSite()
                      .instance("q_package_1", packages)
                      .name(packages, 1, 5, "PKG 5")
                      .name(packages, 0, 12, "SCE 12")
                      .info(packages, 5, "title=News,index=12")
                      .build());
    Component& strip = host.create(KELM_PLUGIN_PATH, folder);
    strip.parent("panel=pathstrip.kelm_ui");
    strip.parent("instance=q_package_1");
    trace(host, strip, "dest=5");
    EXPECT_THAT(strip.sent(), Contains("IR 150 5 5 'ADD'"));
    EXPECT_THAT(texts(strip), ElementsAre("PKG 5", "SCE 12", "", "", "", ""));
}

TEST(pathstripNavigation, APushOpensTheTargetOnceUnlessTheBarIsReadOnly) {
    TestHost host(tieLineSite().build());
    Component& strip = bar(host);
    trace(host, strip, "dest=5");
    EXPECT_EQ(strip.property("1", "button_1", "pixmap"), "/images/navigateAvailable.png");
    EXPECT_EQ(strip.property("1", "button_2", "pixmap"), "");

    ASSERT_TRUE(strip.click("1", "button_1"));
    ASSERT_TRUE(strip.click("1", "button_2"));  // no target
    EXPECT_THAT(host.navigations(), ElementsAre("screen_out5"));

    strip.parent("readonly=true");
    EXPECT_EQ(strip.property("1", "button_4", "style"), "label");
    strip.parent("readonly=false");
    // Button 1 has already opened its target once; a second push, after read-only is lifted,
    // leaves the list of navigations at one entry.
    ASSERT_TRUE(strip.click("1", "button_1"));
    EXPECT_THAT(host.navigations(), ElementsAre("screen_out5"));
}

TEST(pathstripParameters, LooksAndQueries) {
    TestHost host(tieLineSite().build());
    Component& strip = bar(host, {"stylesheet.destination=d", "stylesheet.source=s", "stylesheet.route=r",
                                  "stylesheet.unused=u", "stylesheet.other=x", "dynamic=1"});
    trace(host, strip, "dest=5");
    EXPECT_EQ(look(strip, 1), "d");
    EXPECT_EQ(look(strip, 2), "r");
    EXPECT_EQ(look(strip, 3), "s");
    EXPECT_EQ(look(strip, 4), "u");

    // The unknown look "stylesheet.other" is left out of the settings given back, which keep the
    // four known looks and the dynamic flag.
    EXPECT_EQ(strip.parent("return=panel"),
              "panel=pathstrip.kelm_ui\nstylesheet.destination=d\nstylesheet.source=s\nstylesheet.route=r\n"
              "stylesheet.unused=u\ndynamic=1");
    EXPECT_EQ(strip.parent("_events"), "");
    EXPECT_EQ(strip.parent("_commands"), "dest=<dest index>\nsource=<source index>");
    EXPECT_EQ(strip.parent("unknown=1"), "");
}

}  // namespace
