// The GPI automatic against the simulator's driver processes: a GPI card found through its
// answer to the broadcast registration and a router driver found by the look-up library. The
// router driver carries out the routes it is sent, so its revertives come back to the automatic.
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

const char* const folder = "autos/remoteDrive";
const int gpiDevice = 30;
const int routerDevice = 12;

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
    site.crosspoint(routerDevice, 202, 55);
    site.driver(gpiDevice, DriverKind::Gpi).driver(routerDevice, DriverKind::Router);
    return site.build();
}

class GpiAutomatic : public ::testing::Test {
protected:
    Component& start() {
        Component& automatic = host.create(KELM_PLUGIN_PATH, folder);
        automatic.parent("instance=auto1");
        router().takeReceived();
        gpi().takeReceived();
        return automatic;
    }
    Driver& router() { return *host.driver(routerDevice); }
    Driver& gpi() { return *host.driver(gpiDevice); }
    std::vector<std::string> routes() { return WithPrefix(router().takeReceived(), "RC "); }
    TestHost host{gpiSite()};
};

TEST_F(GpiAutomatic, ConnectsToBothDriversAndShowsTheirState) {
    Component& automatic = host.create(KELM_PLUGIN_PATH, folder);
    EXPECT_EQ(automatic.panelFile("1"), "autos/remoteDrive/layouts/remoteDrive.kelm_ui");
    EXPECT_EQ(automatic.parent("instance=auto1"), "");
    EXPECT_EQ(automatic.property("1", "Status_RTR", "text"), "Connected");
    EXPECT_EQ(automatic.property("1", "redundancy", "text"), "TX");
    EXPECT_EQ(automatic.property("1", "redundancy", "statesheet"), "enum_normal");
    EXPECT_THAT(router().takeReceived(),
                ElementsAre("register copy-data 30", "register copy-data 12", "ask-state", "read 201", "read 202",
                            "read 204"));
    EXPECT_EQ(gpi().linkCount(), 1);  // it answered the broadcast
    EXPECT_THAT(automatic.debug(), Contains("remoteDrive >>>>>> GPI Dev# = 30, Rtr Dev# = 12 "));
    EXPECT_THAT(automatic.debug(), Contains("remoteDrive >>>>>> End of startup reverives = 0,55,0,0 "));

    // The same instance again changes nothing.
    automatic.parent("instance=auto1");
    EXPECT_THAT(router().takeReceived(), IsEmpty());

    router().becomeRx();
    EXPECT_EQ(automatic.property("1", "redundancy", "text"), "RX only");
    EXPECT_EQ(automatic.property("1", "redundancy", "statesheet"), "enum_alarm");
    router().goAway();
    EXPECT_EQ(automatic.property("1", "Status_RTR", "text"), "Disconnected");
    EXPECT_EQ(automatic.property("1", "Status_RTR", "statesheet"), "enum_alarm");
    for (const char* command : {"return=all", "_events", "_commands"}) EXPECT_EQ(automatic.parent(command), "");
}

TEST_F(GpiAutomatic, ClosingAndOpeningGpisRoutesTheGroup) {
    Component& automatic = start();
    host.setGpi(gpiDevice, 10, 1);
    EXPECT_THAT(routes(), ElementsAre("RC 12 110 202 'FULL' 0", "RC 12 110 302 'FULL' 0"));
    int source = 0;
    EXPECT_TRUE(host.devices().crosspoint(routerDevice, 302, &source) && source == 110);
    // The router's revertive of the second route came back last.
    EXPECT_EQ(automatic.property("1", "revertive", "text"), "Dev=12 Index=302 Info=110 String=");

    host.setGpi(gpiDevice, 12, 1);
    host.setGpi(gpiDevice, 10, 0);  // GPI 12 still closed: its source, first destination only
    EXPECT_THAT(routes(), ElementsAre("RC 12 112 202 'FULL' 0", "RC 12 112 302 'FULL' 0", "RC 12 112 202 'FULL' 0"));

    // A crosspoint change while a GPI of the group is closed is not learnt.
    host.setCrosspoint(routerDevice, 202, 99);
    host.setGpi(gpiDevice, 12, 0);  // none closed: back to the source read at start-up
    EXPECT_THAT(routes(), ElementsAre("RC 12 55 202 'FULL' 0"));

    // With no GPI closed the destination's revertive becomes the return source.
    router().revertive(202, 77);
    host.setGpi(gpiDevice, 9, 1);
    host.setGpi(gpiDevice, 9, 0);
    EXPECT_THAT(routes(), ElementsAre("RC 12 109 202 'FULL' 0", "RC 12 109 302 'FULL' 0", "RC 12 77 202 'FULL' 0"));
}

TEST_F(GpiAutomatic, WhileRxStatesAreKeptButNothingIsRouted) {
    Component& automatic = start();
    router().becomeRx();
    host.setGpi(gpiDevice, 1, 1);
    host.setGpi(gpiDevice, 33, 1);  // outside the card
    host.setGpi(gpiDevice, 0, 1);
    EXPECT_THAT(routes(), IsEmpty());
    router().becomeTx();
    host.setGpi(gpiDevice, 2, 1);
    host.setGpi(gpiDevice, 2, 0);  // GPI 1, closed while RX, was kept
    EXPECT_THAT(routes(), ElementsAre("RC 12 102 201 'FULL' 0", "RC 12 101 201 'FULL' 0"));
    EXPECT_EQ(automatic.property("1", "revertive", "text"), "Dev=12 Index=201 Info=101 String=");
}

TEST_F(GpiAutomatic, OfferedCommandsGoBackAndKeysSetTheGpiDriver) {
    Component& automatic = start();
    router().offerCommand("RC 12 5 7 'FULL' 0");
    EXPECT_THAT(router().takeReceived(), ElementsAre("RC 12 5 7 'FULL' 0"));

    EXPECT_TRUE(automatic.click("1", "tx"));
    EXPECT_TRUE(automatic.click("1", "rx"));
    // Press and release each act, as the control id alone is looked at.
    EXPECT_THAT(gpi().takeReceived(), ElementsAre("set-state 2", "set-state 2", "set-state 1", "set-state 1"));
    EXPECT_EQ(automatic.property("1", "redundancy", "text"), "TX");
}

TEST_F(GpiAutomatic, ARouterDriverThatVanishesMidRequestLeavesItRunning) {
    router().vanishOnNextRequest();  // it ends while asked for its state
    Component& automatic = start();
    EXPECT_FALSE(router().present());
    EXPECT_EQ(automatic.property("1", "redundancy", "text"), "12: ??");
    EXPECT_THAT(automatic.debug(), Contains("zdRemoteDrive: no driver window for message 2778"));
    EXPECT_THAT(automatic.debug(), Contains("remoteDrive >>>>>> End of startup reverives = 0,0,0,0 "));

    // A router driver that ends while it is sent a route.
    host.addDriver(DriverSpec{routerDevice, DriverKind::Router, true, {}});
    automatic.parent("instance=");
    automatic.parent("instance=auto1");
    EXPECT_EQ(automatic.property("1", "redundancy", "text"), "TX");
    router().vanishOnNextRequest();
    host.setGpi(gpiDevice, 10, 1);
    EXPECT_THAT(automatic.debug(), Contains(::testing::StartsWith("zdRemoteDrive: driver window 0x")));
    EXPECT_THAT(automatic.debug(), Contains(::testing::EndsWith("went away during message 2777")));

    // A driver message for a link window that is gone reaches nobody; the host notes it.
    host.destroy(automatic);
    host.setGpi(gpiDevice, 3, 1);
    EXPECT_THAT(host.transcript().notes(), Contains(::testing::HasSubstr("is gone: not sent there")));
}

}  // namespace
