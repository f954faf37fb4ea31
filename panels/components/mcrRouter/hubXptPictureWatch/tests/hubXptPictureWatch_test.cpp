// The video monitor selector, driven as a desk panel drives it: monitoring-position entries name
// the video destination, the second (QTR) monitor's slot and the source written to it.
#include "panel_host/testing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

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

const char* const folder = "components/mcrRouter/hubXptPictureWatch";
const int workstation = 2;
const int router = 5;
const int qtrMonitor = 90;

SiteBuilder deskSite() {
    SiteBuilder site;
    site.workstation(workstation)
        .workstationSetting(workstation, "monitoring_position", "MCR2")
        .configChild("monitoring_positions.MCR2", {{"id", "VideoMon"}, {"value", "14"}})
        .configChild("monitoring_positions.MCR2", {{"id", "QTRMon"}, {"value", "6"}})
        .configChild("monitoring_positions.MCR2", {{"id", "QTRSource"}, {"value", "33"}})
        .configChild("monitoring_positions.MCR2", {{"id", "SpareMon"}, {"value", "15"}})
        .router(router, 16, 16)
        .crosspoint(router, 14, 2)
        .instance("rtr", router)
        .instance("qtr", qtrMonitor);
    return site;
}

// The selector's parameters in the order a layout would give them.
Component& selector(TestHost& host, const std::vector<std::string>& parameters) {
    Component& monitor = host.create(KELM_PLUGIN_PATH, folder);
    for (const std::string& text : parameters) {
        monitor.parent(text);
    }
    host.advance(50);
    return monitor;
}

// What a press sent to the devices.
std::vector<std::string> writes(const std::vector<std::string>& sent) {
    std::vector<std::string> out;
    for (const std::string& text : sent) {
        if (text.rfind("RC ", 0) == 0 || text.rfind("IW ", 0) == 0) {
            out.push_back(text);
        }
    }
    return out;
}

const std::vector<std::string> fullDesk = {"layout=hubXptPictureWatch", "instance=rtr", "QTRinstance=qtr",
                                           "destQTRparam=QTRMon",       "SceQTR1param=QTRSource",
                                           "label=PIX",                 "destVparam=VideoMon"};

TEST(hubXptPictureWatchMon, RoutesTheSourceAndSetsTheSecondMonitorOncePerClick) {
    TestHost host(deskSite().build());
    Component& monitor = selector(host, fullDesk);
    EXPECT_TRUE(InOrder(monitor.sent(), {"RR 5 14 14", "RP 5 14 14", "IR 90 6 6", "IP 90 6 6"}));
    EXPECT_EQ(monitor.property("1", "tally1", "text"), "SRC 2");
    EXPECT_EQ(monitor.property("1", "mon", "text"), "PIX");
    EXPECT_THAT(monitor.debug(),
                Contains("hubXptPictureWatch  iDevRtr=5, iDevQTR=90, iDestSDHD=14, iSceQTR=33, iDestQTR=6"));

    monitor.parent("source=9");
    monitor.takeSent();
    ASSERT_TRUE(monitor.click("1", "mon"));
    EXPECT_THAT(writes(monitor.takeSent()), ElementsAre("RC 5 9 14 ',' 0", "IW 90 '33' 6 0"));
    EXPECT_EQ(monitor.property("1", "tally1", "text"), "SRC 9");

    // A button that reports only its release still acts, once.
    ASSERT_TRUE(monitor.release("1", "mon"));
    EXPECT_THAT(WithPrefix(monitor.takeSent(), "RC "), ElementsAre("RC 5 9 14 ',' 0"));
}

TEST(hubXptPictureWatchMon, APressWhileTheDestinationEntryIsReadRoutesNothing) {
    TestHost host(deskSite().build());
    Component& monitor = selector(host, fullDesk);
    monitor.parent("source=9");
    monitor.parent("destVparam=SpareMon");
    monitor.takeSent();
    ASSERT_TRUE(monitor.press("1", "mon"));
    EXPECT_THAT(writes(monitor.takeSent()), IsEmpty());
    EXPECT_THAT(monitor.debug(), Contains("hubXptPictureWatch  mon refused: waits for the monitor destination "
                                          "'SpareMon' to be read, nothing routed"));
    // The release ends the refused click: it routes nothing either, also once the entry is read.
    host.advance(50);
    ASSERT_TRUE(monitor.release("1", "mon"));
    EXPECT_THAT(writes(monitor.takeSent()), IsEmpty());

    ASSERT_TRUE(monitor.click("1", "mon"));
    EXPECT_THAT(writes(monitor.takeSent()), ElementsAre("RC 5 9 15 ',' 0", "IW 90 '33' 6 0"));
}

// The desk names the same entries again (and the same entry after another): the destinations
// held are still theirs, so a press routes at once.
TEST(hubXptPictureWatchMon, TheSameEntriesAgainKeepThePressRouting) {
    TestHost host(deskSite().build());
    Component& monitor = selector(host, fullDesk);
    monitor.parent("source=9");
    for (const std::vector<std::string>& entries :
         {std::vector<std::string>{"destVparam=VideoMon"}, std::vector<std::string>{"destVparam=SpareMon", "destVparam=VideoMon"},
          std::vector<std::string>{"destQTRparam=QTRMon", "destVparam=VideoMon"}}) {
        SCOPED_TRACE(entries.front());
        for (const std::string& entry : entries) {
            monitor.parent(entry);
        }
        monitor.takeSent();
        ASSERT_TRUE(monitor.click("1", "mon"));
        EXPECT_THAT(writes(monitor.takeSent()), ElementsAre("RC 5 9 14 ',' 0", "IW 90 '33' 6 0"));
        host.advance(50);
    }

    // A second-monitor entry named with the same destination entry is read before a press.
    monitor.parent("destQTRparam=VideoMon");
    monitor.parent("destVparam=VideoMon");
    monitor.takeSent();
    ASSERT_TRUE(monitor.click("1", "mon"));
    EXPECT_THAT(writes(monitor.takeSent()), IsEmpty());
    host.advance(50);
    ASSERT_TRUE(monitor.click("1", "mon"));
    EXPECT_THAT(writes(monitor.takeSent()), ElementsAre("RC 5 9 14 ',' 0", "IW 90 '33' 14 0"));
}

TEST(hubXptPictureWatchMon, MaskNullStandsForNoMask) {
    TestHost host(deskSite().build());
    Component& monitor = selector(host, fullDesk);
    monitor.parent("source=3");
    const struct {
        const char* mask;  // nullptr: never sent
        const char* crosspoint;
    } cases[] = {
        {nullptr, "RC 5 3 14 ',' 0"},
        {"FULL", "RC 5 3 14 ',FULL' 0"},
        {"null", "RC 5 3 14 ',' 0"},
    };
    for (const auto& c : cases) {
        if (c.mask) {
            monitor.parent(std::string("mask=") + c.mask);
        }
        monitor.takeSent();
        ASSERT_TRUE(monitor.click("1", "mon"));
        EXPECT_EQ(WithPrefix(monitor.takeSent(), "RC ").front(), c.crosspoint);
    }
}

TEST(hubXptPictureWatchMon, WithoutASecondMonitorOnlyTheVideoIsRouted) {
    TestHost host(deskSite().build());
    Component& monitor = selector(host, {"layout=hubXptPictureWatch", "instance=rtr", "QTRinstance=qtr",
                                         "destQTRparam=NoSuchEntry", "destVparam=VideoMon"});
    EXPECT_THAT(WithPrefix(monitor.sent(), "IR "), IsEmpty());
    monitor.takeSent();
    ASSERT_TRUE(monitor.click("1", "mon"));
    EXPECT_THAT(writes(monitor.takeSent()), ElementsAre("RC 5 0 14 ',' 0"));
}

TEST(hubXptPictureWatchConfiguration, AnUnconfiguredSelectorRemovesItsPanelUntilConfigured) {
    TestHost host(deskSite().build());
    // The router instance comes after the first pass: it finds no router.
    Component& monitor = selector(host, {"layout=hubXptPictureWatch", "label=PIX", "destVparam=VideoMon"});
    EXPECT_THAT(monitor.sent(), Contains("PR '1'"));
    EXPECT_FALSE(monitor.panelShown("1"));
    monitor.parent("instance=rtr");
    host.advance(50);
    EXPECT_FALSE(monitor.panelShown("1"));
    EXPECT_THAT(WithPrefix(monitor.sent(), "RR "), IsEmpty());

    monitor.parent("destVparam=VideoMon");
    host.advance(50);
    EXPECT_THAT(monitor.sent(), Contains("RR 5 14 14"));
    EXPECT_TRUE(monitor.panelShown("1"));
    EXPECT_EQ(monitor.property("1", "mon", "text"), "PIX");
    EXPECT_TRUE(monitor.click("1", "mon"));

    // A position without the entry takes the panel away again.
    monitor.parent("destVparam=Missing");
    host.advance(50);
    EXPECT_FALSE(monitor.panelShown("1"));
    EXPECT_FALSE(monitor.click("1", "mon"));
}

TEST(hubXptPictureWatchParameters, NoLayoutUntilNamedAndTheSettings) {
    TestHost host(deskSite().build());
    Component& monitor = host.create(KELM_PLUGIN_PATH, folder);
    EXPECT_THAT(WithPrefix(monitor.sent(), "PS "), IsEmpty());

    for (const std::string& text : fullDesk) {
        monitor.parent(text);
    }
    monitor.parent("source=4");
    monitor.parent("mask=FULL");
    EXPECT_EQ(monitor.parent("return=all"),
              "QTRinstance=qtr\ndestVparam=VideoMon\ndestQTRparam=QTRMon\nSceQTR1param=QTRSource\n"
              "layout=hubXptPictureWatch\nlabel=PIX\nsource=4\nmask=FULL");
    EXPECT_EQ(monitor.parent("return=mask"), "");
    EXPECT_EQ(monitor.parent("_events"), "notify=*");
    EXPECT_EQ(monitor.parent("_commands"), "");
    EXPECT_THAT(monitor.sent(), Not(Contains("PR '1'")));
}

}  // namespace
