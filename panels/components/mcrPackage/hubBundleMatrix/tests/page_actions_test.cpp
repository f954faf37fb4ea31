// The keys that act at once for the shown package (clean-feed queue, automatic naming, automatic
// radio title, desk package monitor) and BACK, with their exact commands and the cases where they
// must send nothing.
#include "package_editor_site.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace package_editor;
using panel_host::testing::TestHost;
using panel_host::testing::WithPrefix;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(PackageEditorActions, AddToQueueNeedsBothQueueSlotsAndAPickedDestination) {
    const struct {
        const char* package;
        const char* pick;
        const char* sent;
    } cases[] = {
        {"0,0,0,0,0,812,813", "PKG D7", "IW 24 'A 812 813 7' 20 0"},
        {"0,0,0,0,0,812,0", "PKG D7", nullptr},
        {"0,0,0,0,0,812,813", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.package);
        TestHost host(packageSite().info(sourcePackages, 3, c.package).info(scePti, 3, "4,7").build());
        Component& page = openPage(host, 0, 3);
        if (c.pick) {
            ASSERT_TRUE(page.select("1", "SCE_PTI", c.pick));
        }
        page.takeSent();
        page.click("1", "ADDTO_Q");
        const auto writes = WithPrefix(page.takeSent(), "IW ");
        if (c.sent) {
            EXPECT_THAT(writes, ElementsAre(c.sent));
        } else {
            EXPECT_THAT(writes, IsEmpty());
        }
    }
}

// The naming keys switch the flag of the package shown only. A package that has none (a
// destination package, or a kind that is neither source nor destination) hides them, and a press
// that still reaches the page writes nothing: the slot would be the package's before.
TEST(PackageEditorActions, AutoNamingWritesOnlyTheShownSourcePackagesSlot) {
    const struct {
        const char* pac;
        const char* instance;
        int slot;
    } nextLoads[] = {{"Pac=1", "instance=dstpkgs", 4}, {"Pac=2", "instance=dstpkgs", 7}};
    for (const auto& next : nextLoads) {
        SCOPED_TRACE(next.pac);
        TestHost host(packageSite().build());
        Component& page = openPage(host, 0, 3);
        page.click("1", "AUTONP_ON");
        EXPECT_EQ(slot(host, autoTitle, 203), "1");
        EXPECT_EQ(page.property("1", "AUTONP_ON", "statesheet"), "mcrMenubutton_selected");
        page.click("1", "AUTONP_OFF");
        EXPECT_EQ(slot(host, autoTitle, 203), "0");

        page.parent(next.pac);
        page.parent(next.instance);
        page.parent("slot=" + std::to_string(next.slot));
        host.advance(300);
        EXPECT_FALSE(page.visible("1", "AUTONP_ON"));
        EXPECT_FALSE(page.visible("1", "AUTONP_OFF"));
        page.takeSent();
        for (const char* key : {"AUTONP_ON", "AUTONP_OFF"}) {
            page.forceEvent("1", key, "button=released");
            host.runUntilIdle();
        }
        EXPECT_THAT(WithPrefix(page.takeSent(), "IW "), IsEmpty());
        EXPECT_EQ(slot(host, autoTitle, 203), "0");
        EXPECT_TRUE(anyDebugHas(page, "automatic naming refused: no naming slot for package " +
                                          std::to_string(next.slot)));
        // Package 3's flag no longer lights the keys of the package shown.
        host.setSlot(autoTitle, 203, "1");
        EXPECT_EQ(page.property("1", "AUTONP_ON", "statesheet"), "mcrMenubutton_deselected");
    }
}

TEST(PackageEditorActions, RadioAutoTitleIsTheWholeRecordWithCleanNames) {
    TestHost host(packageSite().name(lawo, 0, 2, "MIC|2").info(sourcePackages, 3, "0,2,0,3,0,4").build());
    Component& page = openPage(host, 0, 3);
    page.click("1", "RADIO_AUTO");
    EXPECT_EQ(slot(host, sceTitle, 3), "MIC/2+MIC 3 - SPK 4");
}

// Three names of 120 characters make a title of 364: it is cut to what a revertive brings back.
TEST(PackageEditorActions, RadioAutoTitleFitsARevertive) {
    const std::string a(120, 'a'), b(120, 'b'), c(120, 'c');
    TestHost host(packageSite()
                      .name(lawo, 0, 2, a)
                      .name(lawo, 0, 3, b)
                      .name(lawo, 1, 4, c)
                      .info(sourcePackages, 3, "0,2,0,3,0,4")
                      .build());
    Component& page = openPage(host, 0, 3);
    page.click("1", "RADIO_AUTO");
    const std::string title = (a + "+" + b + " - " + c).substr(0, 255);
    EXPECT_EQ(slot(host, sceTitle, 3), title);
    EXPECT_EQ(page.property("1", "LBL_TITLE", "text"), title) << "the title read back";
}

// The cut at 255 would fall inside the fourth "スタジオ" of the third name (3 bytes a character):
// the title ends on the last whole character instead.
TEST(PackageEditorActions, RadioAutoTitleIsCutAtAWholeCharacter) {
    std::string studio;
    for (int i = 0; i < 10; ++i) studio += "スタジオ";
    TestHost host(packageSite()
                      .name(lawo, 0, 2, studio)
                      .name(lawo, 0, 3, studio)
                      .name(lawo, 1, 4, studio)
                      .info(sourcePackages, 3, "0,2,0,3,0,4")
                      .build());
    Component& page = openPage(host, 0, 3);
    page.click("1", "RADIO_AUTO");
    const std::string title = studio + "+" + studio + " - スタジ";
    EXPECT_EQ(slot(host, sceTitle, 3), title);
    EXPECT_EQ(page.property("1", "LBL_TITLE", "text"), title) << "the title read back";
}

TEST(PackageEditorActions, DeskMonitorGetsThePackage) {
    TestHost host(packageSite().build());
    Component& page = openPage(host, 0, 3);
    page.takeSent();
    page.click("1", "CONSOLE_WATCH3");
    EXPECT_THAT(page.takeSent(), Contains("RC 20 3 9 ',FULL' 0"));
    EXPECT_EQ(page.property("1", "LBL_CONSOLE_WATCH3", "text"), "PKG S3");
}

TEST(PackageEditorActions, BackGoldenSequence) {
    TestHost host(packageSite().build());
    Component& page = openPage(host, 0, 3);
    page.click("1", "BTN_TITLE");
    page.child("DEVICE1").click("1", "Edit");
    host.runUntilIdle();
    page.takeSent();
    page.click("1", "BACK");
    EXPECT_THAT(page.takeSent(),
                ElementsAre("HN 'close'", "ET 4", tp("colour.background=grey", "SOURCE_FORMAT"),
                            tp("levelselected=", "DEVICE1"), tp("clear", "RTR_LIST"), tp("text=", "PAC_Keyboard"),
                            tp("text=", "Lbl_RtrDetail"), tp("text=", "Lbl_Index"), tp("text=", "Lbl_Port"),
                            tp("text=", "Lbl_Portlong"), tp("colour.background=dark blue", "BTN_TITLE"), "PR '4'",
                            "CS '1' 'PAC_Keyboard'", "CH '1' 'V1_TRACE'"));
    EXPECT_THAT(page.notifications(), Contains("close"));
    EXPECT_FALSE(page.panelShown("4"));
}

}  // namespace
