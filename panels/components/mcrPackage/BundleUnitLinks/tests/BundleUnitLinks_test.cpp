// The packages-of-a-device list, driven as the destination key drives it: router and package
// instances, a device index, then package revertives.
#include "panel_host/testing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace panel_host;
using panel_host::testing::TestHost;
using panel_host::testing::WithPrefix;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

const char* const folder = "components/mcrPackage/BundleUnitLinks";
const int packages = 60;
const int router = 5;

// A package list whose PTI devices (items 17 and 18) are first and second.
std::string withPti(int first, int second) {
    return "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17," + std::to_string(first) + "," + std::to_string(second);
}

SiteBuilder ptiSite() {
    SiteBuilder site;
    site.instance("scepkg", packages).instance("rtr", router);
    site.names(router, 0, 1, {"PKG A", "PKG B", "PKG C", "PKG D"});
    site.info(packages, 1, withPti(7, 0)).info(packages, 2, withPti(3, 7)).info(packages, 3, withPti(3, 0));
    site.info(packages, 4, "1,2,3");
    return site;
}

std::vector<std::string> listed(const Component& list) {
    const Control* box = list.control("1", "LB_PTI");
    return box ? box->items : std::vector<std::string>{};
}

Component& listFor(TestHost& host, const std::string& device) {
    Component& list = host.create(KELM_PLUGIN_PATH, folder);
    list.parent("rtrinstance=rtr");
    list.parent("ScePkgInstance=scepkg");
    list.parent("deviceindex=" + device);
    host.advance(400);
    return list;
}

TEST(BundleUnitLinksList, ListsThePackagesThatNameTheDevice) {
    TestHost host(ptiSite().build());
    Component& list = listFor(host, "7");
    EXPECT_EQ(list.panelFile("1"), "components/mcrPackage/BundleUnitLinks/layouts/BundleUnitLinks.kelm_ui");
    EXPECT_THAT(list.sent(), Contains("IR 60 1 80"));
    EXPECT_THAT(list.sent(), Contains("IP 60 1 80"));
    EXPECT_TRUE(list.visible("1", "LB_PTI"));
    EXPECT_THAT(listed(list), ElementsAre("PKG A", "PKG B"));

    // Changes: A drops the device, C takes it, B moves it from item 18 to item 17.
    host.setSlot(packages, 1, withPti(0, 0));
    host.setSlot(packages, 3, withPti(0, 7));
    host.setSlot(packages, 2, withPti(7, 3));
    host.runUntilIdle();
    EXPECT_THAT(listed(list), ElementsAre("PKG C", "PKG B"));
}

TEST(BundleUnitLinksList, ANewDeviceIndexRebuildsTheListFromAPoll) {
    TestHost host(ptiSite().build());
    Component& list = listFor(host, "7");
    ASSERT_THAT(listed(list), ElementsAre("PKG A", "PKG B"));

    list.parent("deviceindex=7");
    EXPECT_THAT(listed(list), IsEmpty());
    host.advance(400);
    EXPECT_THAT(listed(list), ElementsAre("PKG A", "PKG B"));

    list.parent("deviceindex=3");
    host.advance(400);
    EXPECT_THAT(listed(list), ElementsAre("PKG B", "PKG C"));
    EXPECT_THAT(WithPrefix(list.sent(), "TP 'remove.text="), IsEmpty());
}

// The names listed belong to the router and the package infodriver they were read from. Under
// another one a package that stops using the device would be removed by a name the list does not
// hold and stay listed for good; so the list is built again from a new poll, and the package
// infodriver given before is let go.
TEST(BundleUnitLinksList, AnotherRouterOrPackageInfodriverRebuildsTheList) {
    TestHost host(ptiSite()
                      .instance("rtr2", 6)
                      .names(6, 0, 1, {"SRC A", "SRC B", "SRC C"})
                      .instance("scepkg2", 61)
                      .info(61, 3, withPti(7, 0))
                      .build());
    Component& list = listFor(host, "7");
    ASSERT_THAT(listed(list), ElementsAre("PKG A", "PKG B"));

    list.parent("rtrinstance=rtr2");
    host.advance(400);
    EXPECT_THAT(listed(list), ElementsAre("SRC A", "SRC B"));
    host.setSlot(packages, 1, withPti(0, 0));
    host.runUntilIdle();
    EXPECT_THAT(listed(list), ElementsAre("SRC B")) << "package A no longer uses the device";

    list.takeSent();
    list.parent("ScePkgInstance=scepkg2");
    host.advance(400);
    EXPECT_THAT(list.takeSent(), ::testing::IsSupersetOf({"IU 60", "IR 61 1 80", "IP 61 1 80"}));
    EXPECT_THAT(listed(list), ElementsAre("SRC C"));
}

TEST(BundleUnitLinksList, PackagesWithOneNameAreListedOncePerPackage) {
    TestHost host(ptiSite().name(router, 0, 2, "PKG A").build());
    Component& list = listFor(host, "7");
    ASSERT_THAT(listed(list), ElementsAre("PKG A", "PKG A"));
    // Polling again must not lose the second entry of the name.
    list.parent("deviceindex=7");
    host.advance(400);
    EXPECT_THAT(listed(list), ElementsAre("PKG A", "PKG A"));
}

TEST(BundleUnitLinksList, NoDeviceClearsHidesAndUnregisters) {
    TestHost host(ptiSite().build());
    Component& list = listFor(host, "7");
    list.takeSent();
    list.parent("deviceindex=0");
    host.advance(400);
    EXPECT_THAT(list.takeSent(), ElementsAre("ET 1 400", "TP 'clear' '1' 'LB_PTI'", "CH '1' 'LB_PTI'", "ET 1", "IU 60"));
    EXPECT_THAT(listed(list), IsEmpty());
    EXPECT_FALSE(list.visible("1", "LB_PTI"));

    // A late revertive of the dropped registration adds nothing, not even packages without PTI.
    host.injectRevertive(DeviceKind::Info, packages, 4, 0, "1,2,3");
    host.runUntilIdle();
    EXPECT_THAT(listed(list), IsEmpty());
}

TEST(BundleUnitLinksList, IgnoresSlotsOutsideItsTableAndAnUnsetPackageDevice) {
    TestHost host(ptiSite().build());
    Component& unset = host.create(KELM_PLUGIN_PATH, folder, "unset");
    unset.parent("deviceindex=7");
    host.advance(400);
    EXPECT_THAT(WithPrefix(unset.sent(), "IU "), IsEmpty());
    EXPECT_THAT(WithPrefix(unset.sent(), "IR "), IsEmpty());

    Component& list = listFor(host, "7");
    for (int slot : {-1, 301, 100000}) {
        host.injectRevertive(DeviceKind::Info, packages, slot, 0, withPti(7, 7));
    }
    host.runUntilIdle();
    EXPECT_THAT(listed(list), ElementsAre("PKG A", "PKG B"));
}

TEST(BundleUnitLinksList, AnswersItsQueries) {
    TestHost host(ptiSite().build());
    Component& list = host.create(KELM_PLUGIN_PATH, folder);
    EXPECT_EQ(list.parent("return=all"), "ScePkgInstance=\ndeviceindex=0\nrtrinstance=");
    EXPECT_EQ(list.parent("rtrinstance=rtr"), "");
    EXPECT_EQ(list.parent("ScePkgInstance=scepkg"), "");
    EXPECT_EQ(list.parent("deviceindex=12"), "");
    EXPECT_EQ(list.parent("return=all"), "ScePkgInstance=scepkg\ndeviceindex=12\nrtrinstance=rtr");
    EXPECT_EQ(list.parent("_events"), "notify=*");
    EXPECT_EQ(list.parent("_commands"), "myParam=[value]");
    EXPECT_EQ(list.parent("return=deviceindex"), "");
}

}  // namespace
