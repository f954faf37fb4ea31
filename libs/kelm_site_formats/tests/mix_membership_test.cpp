#include "kelm_mix_membership.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAreArray;

TEST(MixMembershipEdit, SignThenDecimalSource) {
    EXPECT_EQ(MixMembershipEdit::add(12), "+12");
    EXPECT_EQ(MixMembershipEdit::remove(9), "-9");
    EXPECT_EQ(MixMembershipEdit::add(4097), "+4097");
}

TEST(MixMembers, ReadsTheSlotListInOrder) {
    const struct {
        const char* text;
        std::vector<int> members;
    } cases[] = {
        {"3,7", {3, 7}},
        {"7,3", {7, 3}},
        {"", {}},
        {"12", {12}},
        {"3,,7", {3, 7}},        // an empty item names no source
        {"0,x,-4,5", {5}},       // nor do 0, words and negative numbers
        {" 8, 9", {8, 9}},       // blanks before a number are read past
    };
    for (const auto& c : cases) {
        EXPECT_THAT(mixMembers(c.text), ElementsAreArray(c.members)) << '"' << c.text << '"';
    }
}

}  // namespace
