/*
 * Checks the comma-list readers and the editor's working copy with literal texts, mostly as tables
 * of cases. The expected values fix what callers rely on: unreadable or absent items count as 0
 * when read as numbers, while the editor's copy keeps each accepted text exactly as it came.
 */
#include "kelm_package_formats.h"

#include <gtest/gtest.h>

namespace {

TEST(BundleTierListText, ReadsLevelsAndNamedItemsWithMissingItemsAsZero) {
    // Nineteen items: "x" and the empty one are levels 4 and 5 and read as 0, and 120 is level 6,
    // which is also the clean-feed item at position 5. Level 20 lies just past the end.
    const BundleTierList list{kelm_string("11,12,0,x,,120,7,3,9,9,9,9,9,9,501,502,9,44,45")};
    const struct {
        int level;
        int index;
    } levels[] = {{1, 11}, {2, 12}, {3, 0}, {4, 0}, {5, 0}, {6, 120}, {19, 45}, {20, 0}, {0, 0}, {-1, 0}};
    for (const auto& c : levels) {
        EXPECT_EQ(list.level(c.level), c.index) << "level " << c.level;
    }
    EXPECT_EQ(list.cleanFeedLeg(), 120);
    EXPECT_EQ(list.item(BundleTierList::sdhdSourceItem1), 501);
    EXPECT_EQ(list.item(BundleTierList::ptiDeviceItem1), 44);
    EXPECT_EQ(list.item(-3), 0);
    EXPECT_EQ(BundleTierList().cleanFeedLeg(), 0);
}

TEST(BundleTierListText, MatchesEitherPtiDeviceButNeverAnUnsetOne) {
    const struct {
        const char* text;
        int device;
        bool uses;
    } cases[] = {
        {"0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,7,0", 7, true},
        {"0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,7", 7, true},
        {"0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,8,9", 7, false},
        // A short list has no PTI devices: its missing items are 0, and 0 is nobody's device.
        {"1,2,3", 0, false},
        {"", -1, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BundleTierList(kelm_string(c.text)).usesPtiDevice(c.device), c.uses) << c.text << " / " << c.device;
    }
}

}  // namespace

namespace {

TEST(PackageLevelsCopy, KeepsNineteenItemsWhateverTheRowsReport) {
    PackageLevels levels;
    EXPECT_FALSE(levels.setLevel(1, "5")) << "nothing is loaded yet";
    EXPECT_EQ(levels.text(), "");

    levels.reset();
    EXPECT_EQ(levels.text(), "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
    EXPECT_EQ(PackageLevels::emptyText(), levels.text());
    // The events act on one list in this order, so the text checked afterwards is their combined
    // result. "0012" keeps its zeros and the empty text for level 15 leaves item 14 empty rather
    // than "0"; the refused levels 0, 20 and -1 leave no trace.
    const struct {
        int level;
        const char* index;
        bool taken;
    } events[] = {{1, "11", true}, {19, "45", true}, {3, "0012", true}, {0, "9", false},
                  {20, "9", false}, {-1, "9", false}, {15, "", true}};
    for (const auto& e : events) {
        EXPECT_EQ(levels.setLevel(e.level, e.index), e.taken) << e.level;
    }
    EXPECT_EQ(levels.text(), "11,0,0012,0,0,0,0,0,0,0,0,0,0,0,,0,0,0,45");
    EXPECT_EQ(levels.item(2), "0012");
    EXPECT_EQ(levels.item(19), "");
}

TEST(PackageLevelsCopy, ParsesOnlyWellFormedIndexEvents) {
    // Only the first ',' separates, so "1,2,3" is level 1 with index "2,3". Level -2 parses
    // because parse checks the form and not the range; PackageLevels::setLevel is what refuses it.
    const struct {
        const char* value;
        bool ok;
        int level;
        const char* index;
    } cases[] = {{"15,812", true, 15, "812"}, {"3,0012", true, 3, "0012"}, {"17,", true, 17, ""},
                 {"1,2,3", true, 1, "2,3"},   {"15", false, 0, ""},        {",5", false, 0, ""},
                 {"x,5", false, 0, ""},       {"3x,5", false, 0, ""},      {"-2,5", true, -2, "5"}};
    for (const auto& c : cases) {
        LevelIndexEvent event;
        ASSERT_EQ(LevelIndexEvent::parse(c.value, event), c.ok) << c.value;
        // After a failed parse the event is not looked at, since its index text may already have
        // been filled, as for ",5".
        if (c.ok) {
            EXPECT_EQ(event.level, c.level) << c.value;
            EXPECT_EQ(event.indexText, c.index) << c.value;
        }
    }
}

TEST(DevicePanelPageLists, MapAKeyValueToTheDeviceAtTheSamePosition) {
    EXPECT_EQ(DevicePanelMap::deviceIndex("7,9,11", "101,102,103", 11), 103);
    EXPECT_EQ(DevicePanelMap::deviceIndex("7,9,11", "101,102,103", 7), 101);
    EXPECT_EQ(DevicePanelMap::deviceIndex("7,9,11", "101,102,103", 8), 0);
    // Key value 9 stands at position 1, but the device list has only position 0, so the lookup
    // ends in 0 and not in a neighbour's device.
    EXPECT_EQ(DevicePanelMap::deviceIndex("7,9,11", "101", 9), 0) << "a short device list";
    EXPECT_EQ(DevicePanelMap::deviceIndex("", "", 0), 0);
}

TEST(VeskDirectory, NamesTheDaysBookingDeviceBySecondNumber) {
    EXPECT_EQ(VeskDirectoryRecord::todayDevice("12|306|7"), 26);
    EXPECT_EQ(VeskDirectoryRecord::todayDevice("12"), -280);
}

}  // namespace
