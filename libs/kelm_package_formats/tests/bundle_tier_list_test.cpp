#include "kelm_package_formats.h"

#include <gtest/gtest.h>

namespace {

TEST(BundleTierListText, ReadsLevelsAndNamedItemsWithMissingItemsAsZero) {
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
