// Saving a package on the page with the real level rows: what is written, the routing to the
// destinations the package feeds, the one-second hold, the automatic highway booking and its
// flash, in both delivery modes, and the saves that must be refused.
#include "package_editor_site.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace package_editor;
using panel_host::testing::InOrder;
using panel_host::testing::TestHost;
using panel_host::testing::WithPrefix;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;


// Items 13 and 16 have no row: a save keeps what the package holds there.
const std::string packageA = packageText({{0, 1}, {2, 3}, {13, 77}, {14, 2}, {16, 88}});

TEST(PackageEditorSave, SaveOnlyWritesTheEditedLevelsAndKeepsItemsNoRowShows) {
    TestHost host(packageSite().info(sourcePackages, 3, packageA).build());
    Component& page = openPage(host, 0, 3);
    selectRow(host, page, "Audio_A2");
    page.select("1", "RTR_LIST", "MIC 5");
    page.click("1", "SELECT");
    page.takeSent();
    ASSERT_TRUE(page.click("1", "SAVE_ONLY"));
    const std::string expected = packageText({{0, 1}, {2, 5}, {13, 77}, {14, 2}, {16, 88}});
    EXPECT_THAT(page.takeSent(),
                ElementsAre(tp("levelselected=", "Audio_A2"), tp("clear", "RTR_LIST"), tp("text=", "PAC_Keyboard"),
                            tp("text=", "Lbl_RtrDetail"), tp("text=", "Lbl_Index"), tp("text=", "Lbl_Port"),
                            tp("text=", "Lbl_Portlong"), "IW 60 '" + expected + "' 3 0"));
    EXPECT_EQ(slot(host, sourcePackages, 3), expected);
    EXPECT_THAT(WithPrefix(page.sent(), "RC "), IsEmpty()) << "SAVE_ONLY routes nothing";
}

TEST(PackageEditorSave, SavesBeforeThePackageIsReadAreRefused) {
    TestHost host(packageSite().info(sourcePackages, 3, packageA).info(sourcePackages, 4, "9,9,9").build());
    Component& page = createPage(host);
    // Nothing loaded at all.
    page.click("1", "SAVE_ONLY");
    page.press("1", "SAVE_ASSERT");
    page.release("1", "SAVE_ASSERT");
    EXPECT_THAT(WithPrefix(page.sent(), "IW "), IsEmpty());
    EXPECT_EQ(page.property("1", "LBL_SAVE", "text"), "NOT SAVED");

    page.parent("Pac=0");
    page.parent("instance=scepkgs");
    page.parent("slot=3");
    host.advance(600);
    EXPECT_EQ(page.property("1", "LBL_SAVE", "text"), "") << "a load clears the warning";
    // A step names package 4 before package 4 is loaded: package 3's copy must not go there.
    page.click("1", "RTR_LIST_UP");
    page.click("1", "SAVE_ONLY");
    page.press("1", "SAVE_ASSERT");
    page.release("1", "SAVE_ASSERT");
    EXPECT_THAT(WithPrefix(page.sent(), "IW "), IsEmpty());
    EXPECT_EQ(slot(host, sourcePackages, 4), "9,9,9");
    EXPECT_EQ(page.property("1", "LBL_SAVE", "text"), "NOT SAVED");

    host.advance(600);
    page.click("1", "SAVE_ONLY");
    EXPECT_EQ(slot(host, sourcePackages, 4), packageText({{0, 9}, {1, 9}, {2, 9}}));
}

// A row's index is kept as the row sent it; a list that a revertive could not bring back whole
// is not written.
TEST(PackageEditorSave, ALevelListTooLongToComeBackIsNotSaved) {
    TestHost host(packageSite().info(sourcePackages, 3, packageA).build());
    Component& page = openPage(host, 0, 3);
    page.forceEvent("1", "Audio_A2", "index=3," + std::string(240, '0') + "5");
    host.runUntilIdle();
    page.takeSent();
    page.click("1", "SAVE_ONLY");
    page.press("1", "SAVE_ASSERT");
    page.release("1", "SAVE_ASSERT");
    EXPECT_THAT(WithPrefix(page.takeSent(), "IW "), IsEmpty());
    EXPECT_EQ(slot(host, sourcePackages, 3), packageA);
    EXPECT_EQ(page.property("1", "LBL_SAVE", "text"), "NOT SAVED");
}

TEST(PackageEditorSave, SaveAssertHeldRoutesThePackageToItsDestinations) {
    for (Delivery mode : {Delivery::Queued, Delivery::Nested}) {
        SCOPED_TRACE(modeName(mode));
        TestHost host(packageSite().info(sourcePackages, 3, packageA).info(scePti, 3, "4,7").build(), delivery(mode));
        Component& page = openPage(host, 0, 3);
        const Control* list = page.control("1", "SCE_PTI");
        ASSERT_NE(list, nullptr);
        EXPECT_THAT(list->items, ElementsAre("PKG D4", "PKG D7"));
        EXPECT_TRUE(page.timerRunning(2)) << "LBL_SAVE flashes while the package feeds destinations";
        host.advance(800);
        EXPECT_EQ(page.property("1", "LBL_SAVE", "colour.background"), "red");

        // Released early: nothing saved.
        page.takeSent();
        page.press("1", "SAVE_ASSERT");
        host.advance(400);
        page.release("1", "SAVE_ASSERT");
        EXPECT_THAT(page.takeSent(), ElementsAre("ET 3 1000", "ET 3", tp("colour.background=grey", "SAVE_ASSERT")));
        host.advance(1000);
        EXPECT_THAT(WithPrefix(page.sent(), "IW "), IsEmpty());

        // Held: the package is written first, then routed to each destination in list order.
        page.press("1", "SAVE_ASSERT");
        host.advance(1000);
        const auto sent = page.takeSent();
        EXPECT_TRUE(InOrder(sent, {"ET 3 1000", "ET 3", tp("colour.background=green", "SAVE_ASSERT"),
                                   "IW 60 '" + packageA + "' 3 0", "RC 20 3 4 ',FULL' 0", "RC 20 3 7 ',FULL' 0",
                                   "CE '1' 'SAVE_ONLY'"}));
        EXPECT_EQ(crosspoint(host, combiner, 4), 3);
        EXPECT_EQ(crosspoint(host, combiner, 7), 3);
        EXPECT_FALSE(page.timerRunning(4)) << "no highway was booked";
        page.release("1", "SAVE_ASSERT");

        // The list empties: the flash stops and a save routes nothing.
        host.setSlot(scePti, 3, "");
        EXPECT_FALSE(page.timerRunning(2));
        page.takeSent();
        page.press("1", "SAVE_ASSERT");
        page.release("1", "SAVE_ASSERT");
        EXPECT_THAT(WithPrefix(page.takeSent(), "RC "), IsEmpty());
        EXPECT_THAT(WithPrefix(page.sent(), "IW 60 "), ::testing::SizeIs(2));
    }
}

TEST(PackageEditorSave, AnotherPackagesDestinationsAreNeverRouted) {
    TestHost host(packageSite().info(sourcePackages, 3, packageA).info(scePti, 3, "4,7").build());
    Component& page = openPage(host, 0, 3);
    page.click("1", "RTR_LIST_UP");
    host.advance(600);
    page.takeSent();
    page.press("1", "SAVE_ASSERT");
    page.release("1", "SAVE_ASSERT");
    const auto sent = page.takeSent();
    EXPECT_THAT(WithPrefix(sent, "IW 60 "), ::testing::SizeIs(1)) << "package 4 feeds nothing: saved at the press";
    EXPECT_THAT(WithPrefix(sent, "RC "), IsEmpty());
}

struct BookingCase {
    const char* name;
    const char* level;
    const char* port;
    const char* button;
    bool booked;                              // the highway booking written
    std::vector<std::pair<int, int>> saved;   // the package written by the same press
    std::vector<std::string> parks;           // the rows the booking clears
    bool flashes;                             // SOURCE_FORMAT flashes after the save
};

TEST(PackageEditorSave, AutoHighwayBookingForEachVideoLevelInBothModes) {
    const std::string booking =
        "IW 676 'bn=AUTO*v=*c=*et=2359*ed=31-Dec-2050*st=*sd=*lt=*ld=*sc=*ds=*cu=*bt=Auto Highway Managed by MCR2' 40 0";
    const BookingCase cases[] = {
        // CAM 5 on SDHD1 is MAB 12, booked on slot 40; SMR goes.
        {"sdhd1", "SDHD1", "CAM 5", "SELECT", true, {{2, 3}, {13, 77}, {14, 5}, {16, 88}}, {"SMR"}, true},
        // SDHD2 books the highway of the SDHD1 item's source (2, "CAM 2": no highway).
        {"sdhd2", "SDHD2", "CAM 4", "SELECT", false, {{2, 3}, {13, 77}, {14, 2}, {15, 4}, {16, 88}}, {"SMR"}, true},
        {"smr", "SMR", "CAM 6", "SELECT", false, {{0, 6}, {2, 3}, {13, 77}, {16, 88}}, {"SDHD1", "SDHD2"}, true},
        // TCF_PARK marks nothing: no booking, no flash.
        {"tcf", "DEVICE1", "", "TCF_PARK", false, {{2, 3}, {13, 77}, {14, 214}, {15, 214}, {16, 88}}, {}, false},
    };
    for (Delivery mode : {Delivery::Queued, Delivery::Nested}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " " + modeName(mode));
            TestHost host(packageSite().info(sourcePackages, 3, packageA).build(), delivery(mode));
            Component& page = openPage(host, 0, 3);
            selectRow(host, page, c.level);
            if (*c.port) {
                ASSERT_TRUE(page.select("1", "RTR_LIST", c.port));
            }
            page.click("1", c.button);
            page.takeSent();
            page.press("1", "SAVE_ASSERT");
            const auto sent = page.takeSent();
            page.release("1", "SAVE_ASSERT");

            const std::string written = "IW 60 '" + packageText(c.saved) + "' 3 0";
            if (c.booked) {
                EXPECT_TRUE(InOrder(sent, {booking, tp("newport=0", "SMR"), written}));
            } else {
                EXPECT_THAT(WithPrefix(sent, "IW 676 "), IsEmpty());
            }
            std::vector<std::string> parks;
            for (const auto& row : c.parks) parks.push_back(tp("newport=0", row));
            EXPECT_THAT(WithPrefix(sent, "TP 'newport="), ::testing::ElementsAreArray(parks));
            EXPECT_THAT(sent, Contains(written));
            EXPECT_EQ(slot(host, sourcePackages, 3), packageText(c.saved));
            EXPECT_EQ(page.timerRunning(4), c.flashes);
        }
    }
}

}  // namespace
