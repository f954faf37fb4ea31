// The GPI automatic against a simulated GPI driver and router driver. Pumping the posted
// messages stands for the host thread's message loop, which hands the links' queued driver
// messages to the automatic.
#include "panel_host/testing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "kelm_sim_driver.h"
#include "kelm_winlib.h"

namespace {

using namespace panel_host;
using panel_host::testing::TestHost;
using kelm_winmsg::SimulatedDriver;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

const char* const folder = "autos/remoteDrive";
const int gpiDevice = 30;
const int routerDevice = 12;

SimulatedDriver* routerForLookUp = nullptr;
HWND routerWindow(int device) {
    return routerForLookUp && device == routerForLookUp->device() ? routerForLookUp->window() : 0;
}

Site gpiSite() {
    SiteBuilder site;
    site.instance("gpicard", gpiDevice).instance("router", routerDevice);
    site.config("instances.auto1.GPIcard", {{"instance", "gpicard"}});
    site.config("instances.auto1.Router", {{"instance", "router"}});
    std::string sources;
    for (int n = 1; n <= 32; ++n) sources += (n > 1 ? "," : "") + std::to_string(100 + n);
    site.name(gpiDevice, 8, 1, sources);
    site.name(gpiDevice, 8, 1001, "201").name(gpiDevice, 8, 1002, "202");
    site.name(gpiDevice, 8, 1003, "0").name(gpiDevice, 8, 1004, "204");
    site.name(gpiDevice, 8, 1012, "302");
    return site.build();
}

class GpiAutomatic : public ::testing::Test {
protected:
    void SetUp() override {
        routerForLookUp = &router;
        kelm_winmsg::provideLibrary("pathlane.dll", {{"grdHwnd", reinterpret_cast<void*>(&routerWindow)}});
        router.slots[202] = "55";
    }
    void TearDown() override {
        kelm_winmsg::removeLibrary("pathlane.dll");
        routerForLookUp = nullptr;
    }
    Component& start() {
        Component& automatic = host.create(KELM_PLUGIN_PATH, folder);
        automatic.parent("instance=auto1");
        router.clearRequests();
        gpi.clearRequests();
        return automatic;
    }
    void gpiChange(int gpiNumber, int state) {
        gpi.sendRevertive(gpiNumber, state);
        kelm_winmsg::pumpPostedMessages();
    }
    SimulatedDriver gpi{gpiDevice};
    SimulatedDriver router{routerDevice};
    TestHost host{gpiSite()};
};

TEST_F(GpiAutomatic, ConnectsToBothDriversAndShowsTheirState) {
    Component& automatic = host.create(KELM_PLUGIN_PATH, folder);
    EXPECT_EQ(automatic.panelFile("1"), "autos/remoteDrive/layouts/remoteDrive.kelm_ui");
    EXPECT_EQ(automatic.parent("instance=auto1"), "");
    EXPECT_EQ(automatic.property("1", "Status_RTR", "text"), "Connected");
    EXPECT_EQ(automatic.property("1", "redundancy", "text"), "TX");
    EXPECT_EQ(automatic.property("1", "redundancy", "statesheet"), "enum_normal");
    EXPECT_EQ(router.hosts().size(), 1u);
    EXPECT_EQ(gpi.hosts().size(), 1u);  // the broadcast reached the GPI driver
    EXPECT_THAT(automatic.debug(), Contains("remoteDrive >>>>>> GPI Dev# = 30, Rtr Dev# = 12 "));
    EXPECT_THAT(automatic.debug(), Contains("remoteDrive >>>>>> End of startup reverives = 0,55,0,0 "));

    // The same instance again changes nothing.
    router.clearRequests();
    automatic.parent("instance=auto1");
    EXPECT_TRUE(router.requests().empty());

    router.becomeRx();
    EXPECT_EQ(automatic.property("1", "redundancy", "text"), "RX only");
    EXPECT_EQ(automatic.property("1", "redundancy", "statesheet"), "enum_alarm");
    router.gone();
    EXPECT_EQ(automatic.property("1", "Status_RTR", "text"), "Disconnected");
    EXPECT_EQ(automatic.property("1", "Status_RTR", "statesheet"), "enum_alarm");
    for (const char* command : {"return=all", "_events", "_commands"}) EXPECT_EQ(automatic.parent(command), "");
}

TEST_F(GpiAutomatic, ClosingAndOpeningGpisRoutesTheGroup) {
    Component& automatic = start();
    gpiChange(10, 1);
    EXPECT_THAT(router.commands(), ElementsAre("RC 12 110 202 'FULL' 0", "RC 12 110 302 'FULL' 0"));
    EXPECT_EQ(automatic.property("1", "revertive", "text"), "Dev=30 Index=10 Info=1 String=");

    router.clearRequests();
    gpiChange(12, 1);
    gpiChange(10, 0);  // GPI 12 still closed: its source, first destination only
    EXPECT_THAT(router.commands(), ElementsAre("RC 12 112 202 'FULL' 0", "RC 12 112 302 'FULL' 0",
                                               "RC 12 112 202 'FULL' 0"));

    // A router revertive while a GPI of the group is closed is not learnt.
    router.sendRevertive(202, 112);
    kelm_winmsg::pumpPostedMessages();
    router.clearRequests();
    gpiChange(12, 0);  // none closed: back to the source read at start-up
    EXPECT_THAT(router.commands(), ElementsAre("RC 12 55 202 'FULL' 0"));

    // With no GPI closed the destination's revertive becomes the return source.
    router.sendRevertive(202, 77);
    kelm_winmsg::pumpPostedMessages();
    gpiChange(9, 1);
    router.clearRequests();
    gpiChange(9, 0);
    EXPECT_THAT(router.commands(), ElementsAre("RC 12 77 202 'FULL' 0"));
}

TEST_F(GpiAutomatic, WhileRxStatesAreKeptButNothingIsRouted) {
    Component& automatic = start();
    router.becomeRx();
    gpiChange(1, 1);
    gpiChange(33, 1);  // outside the card
    gpiChange(0, 1);
    EXPECT_TRUE(router.commands().empty());
    router.becomeTx();
    gpiChange(2, 1);
    gpiChange(2, 0);  // GPI 1, closed while RX, was kept
    EXPECT_THAT(router.commands(), ElementsAre("RC 12 102 201 'FULL' 0", "RC 12 101 201 'FULL' 0"));
    EXPECT_EQ(automatic.property("1", "revertive", "text"), "Dev=30 Index=2 Info=0 String=");
}

TEST_F(GpiAutomatic, OfferedCommandsGoBackAndKeysSetTheGpiDriver) {
    Component& automatic = start();
    router.offerCommand("RC 12 5 7 'FULL' 0");
    kelm_winmsg::pumpPostedMessages();
    EXPECT_THAT(router.commands(), ElementsAre("RC 12 5 7 'FULL' 0"));

    EXPECT_TRUE(automatic.click("1", "tx"));
    EXPECT_TRUE(automatic.click("1", "rx"));
    std::vector<WPARAM> states;
    for (const auto& request : gpi.requests())
        if (request.message == 2733) states.push_back(request.wParam);
    // Press and release each act, as the control id alone is looked at.
    EXPECT_THAT(states, ElementsAre(2u, 2u, 1u, 1u));
    EXPECT_EQ(automatic.property("1", "redundancy", "text"), "TX");
}

}  // namespace
