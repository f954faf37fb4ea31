// Between a change of package (number or package infodriver) and the load that follows it 300 ms
// later, the page still shows the package before. Nothing it writes in that time may carry that
// package's data anywhere, and revertives of the new package's slots that come before the load do
// not count as the load's read. After the load each key waits for the record it writes from; a
// change of kind or title instance alone holds only the title writes. Both delivery modes where
// the order matters.
#include "package_editor_site.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

using namespace package_editor;
using panel_host::testing::InOrder;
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

// Runs steps inside one call of a component of its own, so that nothing the page's commands cause
// (a poll's answer, a write's revertive) is delivered before the steps are done: the records of a
// slow link, still on their way while the operator goes on pressing keys. Keys are fed to the
// page directly, as an operator's press would wait in the same queue.
class RevertivesHeld final : public kelm_callback_object<RevertivesHeld> {
public:
    RevertivesHeld(kelm_client_callback* host, std::function<void()> steps) : host_(host), steps_(std::move(steps)) {}
    ~RevertivesHeld() {
        if (host_) host_->callback(const_cast<char*>("AS"), kelmCommand);
    }
    intptr_t callback(void*, int type) override {
        if (type == kelmParent) steps_();
        return 0;
    }

private:
    kelm_client_callback* host_;
    std::function<void()> steps_;
};

void withRevertivesHeld(Host& host, std::function<void()> steps) {
    host.registerStub("RevertivesHeld", [steps](kelm_client_callback* port) {
        return makeObject<RevertivesHeld>(port, steps);
    });
    host.create("RevertivesHeld", "", "held").parent("run");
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
                }
                // The debug line says what the key waits for.
                EXPECT_TRUE(anyDebugHas(page, std::string(key.control) + " refused: waits for the load of package"));
            }
        }
    }
}

// Pac picks the title's device, not the package infodriver or the slot that the level list goes
// to, and a Pac alone starts no load: until the next load only the title writes wait, and every
// other key goes on writing the shown package's own data.
TEST(PackageEditorChange, AChangeOfKindAloneHoldsOnlyTheTitleWrites) {
    for (Delivery mode : {Delivery::Queued, Delivery::Nested}) {
        SCOPED_TRACE(modeName(mode));
        TestHost host(twoPackageSite().build(), delivery(mode));
        Component& page = openPage(host, 0, 7);
        ASSERT_EQ(page.property("1", "LBL_TITLE", "text"), "Morning News");
        ASSERT_TRUE(page.select("1", "SCE_PTI", "PKG D4"));
        selectRow(host, page, "Audio_A2");
        ASSERT_TRUE(page.select("1", "RTR_LIST", "MIC 5"));
        page.click("1", "SELECT");
        const std::string edited = packageText({{1, 2}, {2, 5}, {3, 3}, {5, 4}, {6, 5}, {14, 2}});

        page.parent("Pac=1");
        EXPECT_FALSE(page.timerRunning(1)) << "a kind alone starts no load";
        page.takeSent();
        page.click("1", "SAVE_TITLE");
        page.click("1", "RADIO_AUTO");
        EXPECT_THAT(WithPrefix(page.takeSent(), "IW "), IsEmpty());
        EXPECT_EQ(slot(host, sceTitle, 7), title7);
        EXPECT_EQ(slot(host, dstTitle, 7), "");
        for (const char* key : {"SAVE_TITLE", "RADIO_AUTO"}) {
            EXPECT_TRUE(anyDebugHas(page, std::string(key) + " refused: package kind changed to 1, waits for the next load"))
                << key;
        }

        ASSERT_TRUE(page.click("1", "SAVE_ONLY"));
        EXPECT_THAT(WithPrefix(page.takeSent(), "IW "), ::testing::ElementsAre("IW 60 '" + edited + "' 7 0"));
        EXPECT_EQ(page.property("1", "LBL_SAVE", "text"), "");
        ASSERT_TRUE(page.press("1", "SAVE_ASSERT"));
        host.advance(1000);
        page.release("1", "SAVE_ASSERT");
        EXPECT_TRUE(InOrder(page.takeSent(),
                            {"IW 60 '" + edited + "' 7 0", "RC 20 7 4 ',FULL' 0", "RC 20 7 7 ',FULL' 0"}));
        page.click("1", "ADDTO_Q");
        page.click("1", "AUTONP_ON");
        page.click("1", "SOURCE_FORMAT");
        page.click("3", "SD");
        EXPECT_THAT(WithPrefix(page.takeSent(), "IW "),
                    ::testing::ElementsAre("IW 24 'A 4 5 4' 20 0", "IW 32 '1' 207 0", "IW 28 '2|4' 7 0"));

        // The next load shows destination package 7: its title is written to its own device.
        page.parent("instance=dstpkgs");
        page.parent("slot=7");
        host.advance(600);
        page.click("1", "SAVE_TITLE");
        EXPECT_THAT(WithPrefix(page.takeSent(), "IW "), ::testing::ElementsAre("IW 31 '|||||||' 7 0"));
        EXPECT_EQ(slot(host, sceTitle, 7), title7);

        // Back to source packages by Pac alone: the destination package shown books no highway,
        // so a new SD/HD port leaves SAVE_ONLY to save it.
        page.parent("Pac=0");
        selectRow(host, page, "SDHD1");
        ASSERT_TRUE(page.select("1", "RTR_LIST", "MON 6"));
        page.click("1", "SELECT");
        EXPECT_TRUE(page.enabled("1", "SAVE_ONLY"));
        page.takeSent();
        ASSERT_TRUE(page.click("1", "SAVE_ONLY"));
        EXPECT_THAT(WithPrefix(page.takeSent(), "IW "),
                    ::testing::ElementsAre("IW 61 '" + packageText({{14, 6}}) + "' 7 0"));
    }
}

// A title instance given alone starts no load, as a kind does. A new store of the kind shown is
// read at once: its record for the package replaces the old store's on the labels, and the
// title writes go there, with no wait for a load that nothing would start. The old store's
// later states are not shown, and the next load lets go of it. A title instance of the other
// kind changes nothing shown.
TEST(PackageEditorChange, ANewTitleStoreOfTheKindShownIsReadAtOnce) {
    const int otherStore = 33;
    const struct {
        int pac;
        const char* change;
        const char* otherKind;
        int oldStore;
        const char* oldTitle;
    } cases[] = {
        {0, "SceTitle=othertitle", "DstTitle=othertitle", sceTitle, "Morning news"},
        {1, "DstTitle=othertitle", "SceTitle=othertitle", dstTitle, "Evening news"},
    };
    for (Delivery mode : {Delivery::Queued, Delivery::Nested}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(modeName(mode)) + " " + c.change);
            TestHost host(twoPackageSite()
                              .instance("othertitle", otherStore)
                              .instance("scetitle2", sceTitle)
                              .instance("dsttitle2", dstTitle)
                              .info(destPackages, 7, package7)
                              .info(sceTitle, 7, "Morning news|C1|||4711|||")
                              .info(dstTitle, 7, "Evening news|C2|||4712|||")
                              .info(otherStore, 7, "Other store title|C9")
                              .build(),
                          delivery(mode));
            Component& page = openPage(host, c.pac, 7);
            ASSERT_EQ(page.property("1", "LBL_TITLE", "text"), c.oldTitle);

            // Another kind's store, or another name for the store shown, reads and empties nothing.
            page.takeSent();
            page.parent(c.otherKind);
            page.parent(c.pac == 0 ? "SceTitle=scetitle2" : "DstTitle=dsttitle2");
            EXPECT_THAT(WithPrefix(page.takeSent(), "IP "), IsEmpty());
            EXPECT_EQ(page.property("1", "LBL_TITLE", "text"), c.oldTitle);
            page.click("1", "SAVE_TITLE");
            EXPECT_THAT(WithPrefix(page.takeSent(), "IW "),
                        ::testing::ElementsAre("IW " + std::to_string(c.oldStore) + " '" + c.oldTitle + "|" +
                                               (c.pac == 0 ? "C1|||4711|||" : "C2|||4712|||") + "' 7 0"));

            page.parent(c.change);
            EXPECT_FALSE(page.timerRunning(1)) << "a title instance alone starts no load";
            EXPECT_EQ(page.property("1", "LBL_TITLE", "text"), "Other store title");
            EXPECT_EQ(page.property("1", "LBL_CIRCUIT", "text"), "C9");
            page.takeSent();
            page.click("1", "SAVE_TITLE");
            EXPECT_THAT(WithPrefix(page.takeSent(), "IW "),
                        ::testing::ElementsAre("IW 33 'Other store title|C9||||||' 7 0"));
            host.setSlot(c.oldStore, 7, "Late|C0");
            host.runUntilIdle();
            EXPECT_EQ(page.property("1", "LBL_TITLE", "text"), "Other store title");

            page.parent("slot=7");
            host.advance(600);
            EXPECT_THAT(page.takeSent(), ::testing::Contains("IU " + std::to_string(c.oldStore)));
            EXPECT_EQ(page.property("1", "LBL_TITLE", "text"), "Other store title");
        }
    }
}

// The load empties the title, the standard and the aspect, and the working copy is 19 zeros: a
// key pressed before the loaded package's own record has come back would write those over it
// ("<code>|" drops the package's aspect). Each key waits for its record and says so.
TEST(PackageEditorChange, KeysWaitForTheRecordsOfTheLoadedPackage) {
    TestHost host(twoPackageSite().info(sceFormat, 8, "2|6").build());
    Component& page = openPage(host, 0, 7);
    page.parent("slot=8");
    withRevertivesHeld(host, [&] {
        host.advance(300);
        ASSERT_EQ(page.property("1", "Lbl_PackageNum", "text"), "Source Package 8") << "not loaded";
        page.forceEvent("1", "SOURCE_FORMAT", "button=released");
        page.forceEvent("3", "SD", "button=released");
        page.forceEvent("1", "SAVE_ONLY", "button=released");
        page.forceEvent("1", "SAVE_TITLE", "button=released");
        page.forceEvent("1", "RADIO_AUTO", "button=released");
        page.forceEvent("1", "ADDTO_Q", "button=released");
    });
    EXPECT_THAT(WithPrefix(page.sent(), "IW "), IsEmpty());
    EXPECT_EQ(slot(host, sceFormat, 8), "2|6");
    EXPECT_EQ(slot(host, sourcePackages, 8), package8);
    EXPECT_EQ(slot(host, sceTitle, 8), title8);
    EXPECT_EQ(page.property("1", "LBL_SAVE", "text"), "NOT SAVED");
    for (const auto& [key, record] : std::vector<std::pair<std::string, std::string>>{
             {"SD", "format record"},
             {"SAVE_ONLY", "level list"},
             {"SAVE_TITLE", "title record"},
             {"RADIO_AUTO", "level list"},
             {"ADDTO_Q", "level list"}}) {
        EXPECT_TRUE(anyDebugHas(page, key + " refused: " + record + " of package 8 not read yet")) << key;
    }

    // Once the records are in, the keys write the package's own data.
    ASSERT_EQ(page.property("3", "SD", "colour.background"), "cyan");
    page.takeSent();
    page.click("3", "HD");
    page.click("1", "SAVE_ONLY");
    EXPECT_THAT(WithPrefix(page.takeSent(), "IW "),
                ::testing::ElementsAre("IW 28 '1|6' 8 0", "IW 60 '" + package8 + "' 8 0"));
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
