// The codec clean-feed lamp, driven as the package title tile drives it: package instance and
// slot, then package and codec status revertives.
#include "panel_host/testing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace panel_host;
using panel_host::testing::InOrder;
using panel_host::testing::TestHost;
using panel_host::testing::WithPrefix;
using ::testing::Contains;
using ::testing::IsEmpty;

const char* const folder = "components/mcrPackage/BundleEncoderFeed";
const int packages = 60;
const int router = 5;
const int slot = 7;

// A package list whose clean-feed A-leg (item 5) is destination.
std::string packageWithCleanFeed(int destination) { return "1,2,3,4,5," + std::to_string(destination) + ",7"; }

SiteBuilder codecSite(int cleanFeed) {
    SiteBuilder site;
    site.instance("scepkg", packages).instance("rtr", router);
    site.name(router, 1, 120, "CF 120").name(router, 1, 121, "CF 121").name(router, 1, 125, "CF 125");
    site.name(3, 3, 120, "I,501,34,Connected,Busy");
    site.name(3, 3, 121, "G,12,7,1,1");
    site.name(3, 3, 122, "X,501,34,Connected,Busy");
    site.name(3, 3, 123, "I,0,34,Connected,Busy");
    site.name(3, 3, 124, "I,60,50,Connected,Busy");  // a codec reporting on the package infodriver
    site.info(501, 34, "Idle").gpi(12, 7, 0);
    site.info(packages, slot, packageWithCleanFeed(cleanFeed));
    return site;
}

Component& lampFor(TestHost& host) {
    Component& lamp = host.create(KELM_PLUGIN_PATH, folder);
    lamp.parent("rtrinstance=rtr");
    lamp.parent("ScePkgInstance=scepkg");
    lamp.parent("slot=" + std::to_string(slot));
    host.advance(300);
    return lamp;
}

std::string colour(const Component& lamp) { return lamp.property("1", "LBL_CFD", "colour.background"); }

TEST(BundleEncoderFeedLamp, IsGreenWhileTheInfodriverCodecReportsEitherConnectedState) {
    TestHost host(codecSite(120).build());
    Component& lamp = lampFor(host);
    EXPECT_EQ(lamp.panelFile("1"), "components/mcrPackage/BundleEncoderFeed/layouts/BundleEncoderFeed.kelm_ui");
    EXPECT_TRUE(InOrder(lamp.sent(), {"IR 60 7 7", "IP 60 7 7", "RN 5 1 120", "RN 3 3 120", "IR 501 34 34",
                                      "IP 501 34 34"}));
    EXPECT_EQ(lamp.property("1", "LBL_CFD", "text"), "CF 120");
    EXPECT_EQ(colour(lamp), "white");

    const struct {
        const char* status;
        const char* colour;
    } steps[] = {{"Connected", "green"}, {"Idle", "white"}, {"Busy", "green"}, {"connected", "white"}};
    for (const auto& s : steps) {
        host.setSlot(501, 34, s.status);
        host.runUntilIdle();
        EXPECT_EQ(colour(lamp), s.colour) << s.status;
    }
    EXPECT_THAT(lamp.debug(), Contains("BundleEncoderFeed >>>>>> Codec idle/conn status is Busy"));
}

TEST(BundleEncoderFeedLamp, ReadsAGpiCodecFromItsState) {
    TestHost host(codecSite(121).build());
    Component& lamp = lampFor(host);
    EXPECT_TRUE(InOrder(lamp.sent(), {"GR 12 7 7", "GP 12 7 7"}));
    EXPECT_EQ(colour(lamp), "white");
    host.setGpi(12, 7, 1);
    host.runUntilIdle();
    EXPECT_EQ(colour(lamp), "green");
    // An infodriver slot of the same number is not the GPI.
    host.injectRevertive(DeviceKind::Info, 12, 7, 0, "0");
    host.runUntilIdle();
    EXPECT_EQ(colour(lamp), "green");
    host.setGpi(12, 7, 0);
    host.runUntilIdle();
    EXPECT_EQ(colour(lamp), "white");
}

TEST(BundleEncoderFeedLamp, DropsTheCodecWhenThePackageHasNoCleanFeed) {
    TestHost host(codecSite(0).info(501, 34, "Connected").build());
    Component& lamp = lampFor(host);
    EXPECT_EQ(lamp.property("1", "LBL_CFD", "text"), "");
    EXPECT_EQ(colour(lamp), "white");
    EXPECT_THAT(WithPrefix(lamp.sent(), "IR 501"), IsEmpty());
    EXPECT_THAT(lamp.debug(), Contains("BundleEncoderFeed >>>>>> Resetting background col"));

    host.setSlot(packages, slot, packageWithCleanFeed(120));
    host.runUntilIdle();
    ASSERT_EQ(colour(lamp), "green");
    lamp.takeSent();
    host.setSlot(packages, slot, packageWithCleanFeed(0));
    host.runUntilIdle();
    EXPECT_TRUE(InOrder(lamp.takeSent(), {"TP 'text=' '1' 'LBL_CFD'", "TP 'colour.background=white' '1' 'LBL_CFD'",
                                          "IU 501", "GU 501"}));
    EXPECT_TRUE(host.registered(lamp, DeviceKind::Info, packages, slot));
}

TEST(BundleEncoderFeedLamp, WatchesNothingForDefinitionsWithoutAStatus) {
    const struct {
        int cleanFeed;
        const char* colour;  // after a connected codec 120
    } cases[] = {
        {122, "white"},  // unknown type: another codec, whose state nothing tells
        {123, "white"},  // status device 0
        {125, "white"},  // no definition at all: not the previous destination's codec
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cleanFeed);
        TestHost host(codecSite(120).info(501, 34, "Connected").build());
        Component& lamp = lampFor(host);
        ASSERT_EQ(colour(lamp), "green");
        lamp.takeSent();
        host.setSlot(packages, slot, packageWithCleanFeed(c.cleanFeed));
        host.runUntilIdle();
        EXPECT_THAT(WithPrefix(lamp.takeSent(), "IR 501"), IsEmpty());
        EXPECT_EQ(colour(lamp), c.colour);
        // The old codec's slot no longer moves the lamp.
        host.setSlot(501, 34, "Idle");
        host.setSlot(501, 34, "Busy");
        host.runUntilIdle();
        EXPECT_EQ(colour(lamp), c.colour);
    }
}

// A status slot on the package infodriver stays registered with the package slot: once the
// package has no clean feed, or another package is given, that codec's state no longer colours
// the lamp, and nothing of the package before shows until the new one's record is read.
TEST(BundleEncoderFeedLamp, FollowsOnlyTheCodecOfThePackageShown) {
    TestHost host(codecSite(124).info(packages, 50, "Idle").info(packages, 8, packageWithCleanFeed(120)).build());
    Component& lamp = lampFor(host);
    ASSERT_EQ(colour(lamp), "white");
    host.setSlot(packages, slot, packageWithCleanFeed(0));
    host.runUntilIdle();
    host.setSlot(packages, 50, "Busy");
    host.runUntilIdle();
    EXPECT_EQ(colour(lamp), "white") << "a package without a clean feed has no codec";

    host.setSlot(packages, slot, packageWithCleanFeed(124));
    host.runUntilIdle();
    ASSERT_EQ(colour(lamp), "green");
    host.setSlot(packages, slot, packageWithCleanFeed(120));
    host.runUntilIdle();
    EXPECT_EQ(colour(lamp), "white") << "codec 120 is idle: codec 124's state is not its";
    host.setSlot(packages, slot, packageWithCleanFeed(124));
    host.runUntilIdle();
    ASSERT_EQ(colour(lamp), "green");

    lamp.parent("slot=8");
    EXPECT_EQ(colour(lamp), "white");
    host.setSlot(packages, 50, "Connected");
    host.runUntilIdle();
    EXPECT_EQ(colour(lamp), "white") << "package 7's codec";
    host.advance(300);
    EXPECT_EQ(lamp.property("1", "LBL_CFD", "text"), "CF 120");
    EXPECT_EQ(colour(lamp), "white");
}

// Another package infodriver alone drops the package before and reads the same slot there: the
// lamp shows the new package's clean feed and codec, not a blank that waits for a new slot.
TEST(BundleEncoderFeedLamp, ANewPackageInfodriverIsReadForTheSlotGiven) {
    const int otherPackages = 61;
    TestHost host(codecSite(120)
                      .instance("otherpkg", otherPackages)
                      .info(otherPackages, slot, packageWithCleanFeed(125))
                      .name(3, 3, 125, "I,501,35,Connected,Busy")
                      .info(501, 35, "Connected")
                      .build());
    Component& lamp = lampFor(host);
    ASSERT_EQ(lamp.property("1", "LBL_CFD", "text"), "CF 120");

    lamp.parent("ScePkgInstance=otherpkg");
    EXPECT_EQ(lamp.property("1", "LBL_CFD", "text"), "");
    host.advance(300);
    EXPECT_EQ(lamp.property("1", "LBL_CFD", "text"), "CF 125");
    EXPECT_EQ(colour(lamp), "green");
    // The package infodriver before no longer moves the lamp.
    host.setSlot(packages, slot, packageWithCleanFeed(121));
    host.runUntilIdle();
    EXPECT_EQ(lamp.property("1", "LBL_CFD", "text"), "CF 125");
}

TEST(BundleEncoderFeedLamp, KeepsThePackageSlotWhenTheCodecReportsOnThePackageInfodriver) {
    TestHost host(codecSite(124).info(packages, 50, "Busy").build());
    Component& lamp = lampFor(host);
    EXPECT_THAT(lamp.sent(), Contains("IR 60 50 50 'ADD'"));
    EXPECT_EQ(colour(lamp), "green");
    host.setSlot(packages, slot, packageWithCleanFeed(0));
    host.runUntilIdle();
    EXPECT_THAT(WithPrefix(lamp.sent(), "IU "), IsEmpty());
    host.setSlot(packages, slot, packageWithCleanFeed(124));
    host.runUntilIdle();
    EXPECT_EQ(lamp.property("1", "LBL_CFD", "text"), "");
    EXPECT_EQ(colour(lamp), "green");
}

TEST(BundleEncoderFeedLamp, RegistersOnceAfterTheLastSlotAndOnlyWithAPackageDevice) {
    TestHost host(codecSite(120).build());
    Component& lamp = host.create(KELM_PLUGIN_PATH, folder);
    lamp.parent("slot=7");
    host.advance(300);
    EXPECT_THAT(WithPrefix(lamp.sent(), "IR "), IsEmpty());
    // Before the package instance a package revertive cannot match.
    host.injectRevertive(DeviceKind::Info, packages, slot, 0, packageWithCleanFeed(120));
    host.runUntilIdle();
    EXPECT_THAT(WithPrefix(lamp.sent(), "RN "), IsEmpty());

    lamp.parent("ScePkgInstance=scepkg");
    lamp.parent("slot=7");
    host.advance(100);
    lamp.parent("slot=7");
    host.advance(300);
    EXPECT_EQ(WithPrefix(lamp.sent(), "IR 60 ").size(), 1u);
    lamp.parent("slot=7");
    host.advance(300);
    EXPECT_EQ(WithPrefix(lamp.sent(), "IR 60 ").size(), 2u);
}

TEST(BundleEncoderFeedLamp, AnswersItsQueries) {
    TestHost host(codecSite(120).build());
    Component& lamp = host.create(KELM_PLUGIN_PATH, folder);
    EXPECT_EQ(lamp.parent("return=all"), "ScePkgInstance=\nrtrinstance=\nslot=-1");
    lamp.parent("rtrinstance=rtr");
    lamp.parent("ScePkgInstance=scepkg");
    lamp.parent("slot=7");
    EXPECT_EQ(lamp.parent("level=2"), "");
    EXPECT_EQ(lamp.parent("return=all"), "ScePkgInstance=scepkg\nrtrinstance=rtr\nslot=7");
    EXPECT_EQ(lamp.parent("return=slot"), "");
    EXPECT_EQ(lamp.parent("_events"), "notify=*");
    EXPECT_EQ(lamp.parent("_commands"), "myParam=[value]");
    lamp.takeSent();
    lamp.forceEvent("1", "LBL_CFD", "button=released");  // a press on the lamp changes nothing
    EXPECT_THAT(lamp.takeSent(), IsEmpty());
    EXPECT_THAT(lamp.notifications(), IsEmpty());
}

}  // namespace
