// The device level row: where it differs from the package level row (look, names from database
// 6, no lock display), driven through the same parameters the editor page gives.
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

const char* const folder = "components/mcrPackage/BundleUnit";
const int packages = 60;
const int router = 5;
const int slot = 9;

// The list has 18 items and only the last, 31, is set, which is the item that level=18 selects.
// Index 31 also has a different name in database 1, so a row reading the wrong database would show
// D31 instead of PTI 31.
Site deviceSite() {
    return SiteBuilder()
        .instance("pkgs", packages)
        .instance("rtr", router)
        .instance("lock1", 70)
        .name(router, 6, 31, "PTI 31")
        .name(router, 6, 32, "PTI 32")
        .name(router, 1, 31, "D31")
        .info(packages, slot, "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,31")
        .build();
}

// A lock instance is given as well, so that the missing lock display is the row's own doing and
// not the result of an absent parameter.
void configure(Component& row, int direction) {
    row.parent("level=18");
    row.parent("deviceinstance=rtr");
    row.parent("lockinstance1=lock1");
    row.parent("instance=pkgs");
    row.parent("slot=" + std::to_string(slot));
    row.parent("direction=" + std::to_string(direction));
    row.parent("leveltext=Device 1");
}

TEST(BundleUnitRow, ShowsTheDeviceNameOnBothLabelsWithItsOwnLook) {
    for (int direction : {0, 1}) {
        SCOPED_TRACE(direction);
        TestHost host(deviceSite());
        Component& row = host.create(KELM_PLUGIN_PATH, folder);
        EXPECT_EQ(row.panelFile("1"), "components/mcrPackage/BundleUnit/layouts/BundleUnitLevel.kelm_ui");
        // The colours are checked before any parameter is given: the panel and its look come from
        // construction.
        EXPECT_EQ(row.property("1", "Edit", "colour.background"), "grey");
        EXPECT_EQ(row.property("1", "Lbl_Index", "colour.background"), "#b9aaff");
        configure(row, direction);
        // Leaves enough time for the delayed set-up and the values that answer it.
        host.advance(300);

        EXPECT_EQ(row.property("1", "Lbl_Direction", "pixmap"), "/images/icon_device.png");
        EXPECT_EQ(row.property("1", "Lbl_Index", "text"), "31");
        EXPECT_EQ(row.property("1", "Lbl_ShortName", "text"), "PTI 31");
        EXPECT_EQ(row.property("1", "Lbl_LongName", "text"), "PTI 31");
        // One name request fills both labels.
        EXPECT_THAT(WithPrefix(row.sent(), "RN "), ElementsAre("RN 5 6 31"));
        EXPECT_THAT(row.notifications(), ElementsAre("index=18,31"));

        // A new port changes the names and is reported at once, without any change of the package
        // slot.
        row.parent("newport=32");
        EXPECT_EQ(row.property("1", "Lbl_LongName", "text"), "PTI 32");
        EXPECT_EQ(row.notifications().back(), "index=18,32");
        ASSERT_TRUE(row.click("1", "Edit"));
        // The press reports 31, the index held in the package slot, even though newport has made
        // the row show 32.
        EXPECT_EQ(row.notifications().back(), "leveldata=31,rtr," + std::to_string(direction) + ",Device 1");
    }
}

TEST(BundleUnitRow, HasNoLockDisplayBeyondTheReset) {
    TestHost host(deviceSite());
    Component& row = host.create(KELM_PLUGIN_PATH, folder);
    configure(row, 1);
    host.advance(300);
    // The row resets the lock label to an empty grey one, and that is all: nothing is registered
    // on the lock device 70 and no control is shown.
    EXPECT_TRUE(InOrder(row.sent(), {"IR 60 9 9", "IP 60 9 9", "TP 'colour.background=grey' '1' 'Lbl_Lock'",
                                     "TP 'text=' '1' 'Lbl_Lock'"}));
    EXPECT_THAT(WithPrefix(row.sent(), "IR 70"), IsEmpty());
    EXPECT_THAT(WithPrefix(row.sent(), "CS "), IsEmpty());

    // An unchanged index is no news at all.
    row.takeSent();
    // Item 1 changes but item 18 is still 31, so the row receives the new list and has nothing to
    // send.
    host.setSlot(packages, slot, "1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,31");
    host.runUntilIdle();
    EXPECT_THAT(row.takeSent(), IsEmpty());
}

TEST(BundleUnitRow, SelectedAndNormalColoursUseItsLabelColour) {
    TestHost host(deviceSite());
    Component& row = host.create(KELM_PLUGIN_PATH, folder);
    configure(row, 0);
    // The value is compared with the row's own leveltext, "Device 1". Any other text, as in the
    // second call, returns the row to its normal colours, with #b9aaff from its look on the label.
    row.parent("levelselected=Device 1");
    EXPECT_EQ(row.property("1", "Lbl_ShortName", "colour.background"), "white");
    EXPECT_EQ(row.property("1", "Lbl_ShortName", "colour.text"), "#000044");
    row.parent("levelselected=Device 2");
    EXPECT_EQ(row.property("1", "Edit", "colour.background"), "grey");
    EXPECT_EQ(row.property("1", "Lbl_ShortName", "colour.background"), "#b9aaff");
    EXPECT_EQ(row.property("1", "Lbl_ShortName", "colour.text"), "black");
}

TEST(BundleUnitRow, AnswersSevenSettingsWithoutLockInstances) {
    TestHost host(deviceSite());
    Component& row = host.create(KELM_PLUGIN_PATH, folder);
    configure(row, 1);
    // Besides being listed among the settings, readonly disables the Edit button, seen below as
    // the CD command.
    row.parent("readonly=1");
    EXPECT_EQ(row.parent("return=all"),
              "instance=pkgs\ndirection=1\nlevel=18\nleveltext=Device 1\nslot=9\ndeviceinstance=rtr\nreadonly=1");
    EXPECT_EQ(row.parent("return=myParam"), "myParam=");
    EXPECT_EQ(row.parent("_events"), "notify=*");
    EXPECT_EQ(row.parent("_commands"), "myParam=[value]");
    EXPECT_THAT(row.sent(), Contains("CD '1' 'Edit'"));
}

}  // namespace
