// Between a change of package (number, kind or package infodriver) and the load that follows it
// 300 ms later, the page still shows the package before. Nothing it writes in that time may carry
// that package's data anywhere, and revertives of the new package's slots that come before the
// load do not count as the load's read. Both delivery modes.
#include "package_editor_site.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace package_editor;
using panel_host::testing::TestHost;
using panel_host::testing::WithPrefix;
using ::testing::IsEmpty;

// Source package 7: audio on items 1 and 3, a cue on item 5, queue slots on 5 and 6; it feeds
// destination packages 4 and 7. Source package 8 is another package with its own title.
const std::string package7 = packageText({{1, 2}, {3, 3}, {5, 4}, {6, 5}, {14, 2}});
const std::string title7 = "Morning News|CCT 12|CAM 1|TX 1|4711|0600|0900|15-Dec-2024";
const std::string package8 = packageText({{1, 6}});
const std::string title8 = "Evening News|CCT 14|CAM 2|TX 2|4712|1800|1900|16-Dec-2024";

SiteBuilder twoPackageSite() {
    return packageSite()
        .info(sourcePackages, 7, package7)
        .info(sceTitle, 7, title7)
        .info(sceFormat, 7, "1|4")
        .info(scePti, 7, "4,7")
        .info(sourcePackages, 8, package8)
        .info(sceTitle, 8, title8);
}

// Every slot a write of the page could reach, to show that none changed.
std::vector<std::string> slotsWritable(const Host& host) {
    std::vector<std::string> texts;
    for (int device : {sourcePackages, destPackages, sceTitle, dstTitle, sceFormat}) {
        for (int index : {7, 8}) texts.push_back(slot(host, device, index));
    }
    for (int index : {207, 208}) texts.push_back(slot(host, autoTitle, index));
    texts.push_back(slot(host, cfqControl, 20));
    texts.push_back(slot(host, 676, 40));  // the booking of MAB 12's highway
    return texts;
}

struct Change {
    const char* name;
    std::function<void(Component&)> apply;
};

struct WritingKey {
    const char* name;
    const char* panel;
    const char* control;
    bool save;  // refused with "NOT SAVED" on LBL_SAVE; the others with a debug line
    std::function<void(Host&, Component&)> prepare = nullptr;
};

// CAM 5 on SDHD1 is MAB 12: the next SAVE_ASSERT books its highway.
void markHighwayBooking(Host& host, Component& page) {
    selectRow(host, page, "SDHD1");
    page.select("1", "RTR_LIST", "CAM 5");
    page.click("1", "SELECT");
}

TEST(PackageEditorChange, NothingIsWrittenBetweenAChangeOfPackageAndItsLoad) {
    const Change changes[] = {
        // With a level selected the arrows move the port list: BACK deselects it first.
        {"step up",
         [](Component& page) {
             page.click("1", "BACK");
             page.click("1", "RTR_LIST_UP");
             EXPECT_TRUE(page.timerRunning(1)) << "no step";
         }},
        {"new slot", [](Component& page) { page.parent("slot=8"); }},
        {"kind", [](Component& page) { page.parent("Pac=1"); }},
        {"package infodriver", [](Component& page) { page.parent("instance=dstpkgs"); }},
    };
    const WritingKey keys[] = {
        {"save only", "1", "SAVE_ONLY", true},
        {"save and assert", "1", "SAVE_ASSERT", true},
        {"save with a highway booking due", "1", "SAVE_ASSERT", true, markHighwayBooking},
        {"title", "1", "SAVE_TITLE", false},
        {"automatic title", "1", "RADIO_AUTO", false},
        {"queue", "1", "ADDTO_Q", false},
        {"automatic naming", "1", "AUTONP_ON", false},
        {"format", "3", "HD", false},
    };
    for (Delivery mode : {Delivery::Queued, Delivery::Nested}) {
        for (const Change& change : changes) {
            for (const WritingKey& key : keys) {
                SCOPED_TRACE(std::string(modeName(mode)) + ", " + change.name + ", " + key.name);
                TestHost host(twoPackageSite().build(), delivery(mode));
                Component& page = openPage(host, 0, 7);
                // Package 7 fully read: its title shown, a destination picked, the format panel open.
                ASSERT_EQ(page.property("1", "LBL_END2", "text"), "15-Dec-2024");
                ASSERT_TRUE(page.select("1", "SCE_PTI", "PKG D4"));
                page.click("1", "SOURCE_FORMAT");
                if (key.prepare) key.prepare(host, page);
                const auto before = slotsWritable(host);

                change.apply(page);
                page.takeSent();
                ASSERT_TRUE(page.click(key.panel, key.control));
                const auto sent = page.takeSent();
                EXPECT_THAT(WithPrefix(sent, "IW "), IsEmpty());
                EXPECT_THAT(WithPrefix(sent, "RC "), IsEmpty());
                EXPECT_EQ(slotsWritable(host), before);
                if (key.save) {
                    EXPECT_EQ(page.property("1", "LBL_SAVE", "text"), "NOT SAVED");
                } else {
                    EXPECT_TRUE(anyDebugHas(page, std::string(key.control) + " refused"));
                }
            }
        }
    }
}

// The page visited source package 7, then destination package 4, where a level was edited, and
// comes back to package 7. Its registrations of package 7's slots from the first visit still
// stand, so an outside rewrite of them reaches the page before the load.
TEST(PackageEditorChange, RevertivesOfTheNewPackageBeforeItsLoadAreNotItsRead) {
    for (Delivery mode : {Delivery::Queued, Delivery::Nested}) {
        SCOPED_TRACE(modeName(mode));
        TestHost host(twoPackageSite().info(destPackages, 4, packageText({{14, 3}})).build(), delivery(mode));
        Component& page = openPage(host, 0, 7);
        page.parent("Pac=1");
        page.parent("instance=dstpkgs");
        page.parent("slot=4");
        host.advance(600);
        selectRow(host, page, "SDHD1");
        ASSERT_TRUE(page.select("1", "RTR_LIST", "MON 6"));
        page.click("1", "SELECT");

        page.parent("Pac=0");
        page.parent("instance=scepkgs");
        page.parent("slot=7");
        host.setSlot(sourcePackages, 7, package7);
        host.setSlot(sceTitle, 7, title7);
        page.takeSent();
        page.click("1", "SAVE_ONLY");
        page.click("1", "SAVE_TITLE");
        EXPECT_THAT(WithPrefix(page.takeSent(), "IW "), IsEmpty());
        EXPECT_EQ(slot(host, sourcePackages, 7), package7) << "the destination package's edit went into package 7";
        EXPECT_EQ(slot(host, sceTitle, 7), title7);
        EXPECT_EQ(page.property("1", "LBL_SAVE", "text"), "NOT SAVED");

        // The load reads package 7 itself; from then on the page saves package 7's own data.
        host.advance(600);
        ASSERT_EQ(page.property("1", "LBL_TITLE", "text"), "Morning News");
        page.click("1", "SAVE_ONLY");
        page.click("1", "SAVE_TITLE");
        EXPECT_THAT(WithPrefix(page.takeSent(), "IW "),
                    ::testing::ElementsAre("IW 60 '" + package7 + "' 7 0", "IW 30 '" + title7 + "' 7 0"));
        EXPECT_EQ(slot(host, sourcePackages, 7), package7);
    }
}

}  // namespace
