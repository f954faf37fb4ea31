// Slot classification, field values and the reload word.
#include "tarnmoor/slot_map.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using tarnmoor::ClassifySlot;
using tarnmoor::SlotKind;

// One slot number with the workstation asking and the expected parts. A part that does not belong
// to the kind is expected to be 0.
struct SlotCase {
    int slot;
    int workstation;
    SlotKind kind;
    int switchNumber;
    int field;
    int networkId;
};

TEST(SlotRules, ClassifiesEverySlotRange)
{
    // The rows sit on the range edges. With workstation 7, slot 3007 is 3000 + 7, and 4234 is 3000
    // + 1234. Slot 1999 is the last switch field (switch 199, field 9) and 2000 is already
    // ignored; PINs run from 2101 to 2200, networks 1 to 100.
    const SlotCase cases[] = {
        {5, 7, SlotKind::Reload, 0, 0, 0},
        {3007, 7, SlotKind::AllowedNetworks, 0, 0, 0},
        {4234, 1234, SlotKind::AllowedNetworks, 0, 0, 0},
        {2100, 7, SlotKind::Ignored, 0, 0, 0},
        {2101, 7, SlotKind::NetworkPin, 0, 0, 1},
        {2105, 7, SlotKind::NetworkPin, 0, 0, 5},
        {2200, 7, SlotKind::NetworkPin, 0, 0, 100},
        {2201, 7, SlotKind::Ignored, 0, 0, 0},
        {123, 7, SlotKind::SwitchField, 12, 3, 0},
        {1999, 7, SlotKind::SwitchField, 199, 9, 0},
        {2000, 7, SlotKind::Ignored, 0, 0, 0},
        // The command slot's echo looks like field 2 of switch 0, which the model never holds.
        {2, 7, SlotKind::SwitchField, 0, 2, 0},
        {0, 7, SlotKind::SwitchField, 0, 0, 0},
        {-1, 7, SlotKind::Ignored, 0, 0, 0},
        {4096, 7, SlotKind::Ignored, 0, 0, 0},
    };
    for (const SlotCase& c : cases) {
        const tarnmoor::SlotClass got = ClassifySlot(c.slot, c.workstation);
        EXPECT_EQ(got.kind, c.kind) << "slot " << c.slot;
        EXPECT_EQ(got.switchNumber, c.switchNumber) << "slot " << c.slot;
        EXPECT_EQ(got.field, c.field) << "slot " << c.slot;
        EXPECT_EQ(got.networkId, c.networkId) << "slot " << c.slot;
    }
}

// Leading blanks and one sign are accepted, then digits up to the first other character: "12abc:5"
// gives 12 and "- 4" gives 0 because the blank follows the sign. Numbers too large for an int stop
// at INT_MAX or INT_MIN.
TEST(SlotRules, FieldValuesAreReadLikeAtoiButClamped)
{
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"3:anything else", 3},
        {"  -2", -2},
        {"\t+7:x", 7},
        {"abc", 0},
        {"", 0},
        {":5", 0},
        {"12abc:5", 12},
        {"- 4", 0},
        {"99999999999999999999", INT_MAX},
        {"-99999999999999999999", INT_MIN},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tarnmoor::ParseFieldValue(c.text), c.value) << '"' << c.text << '"';
    }
}

// Neither a change of case nor a trailing blank is forgiven.
TEST(SlotRules, OnlyTheExactReloadWordCounts)
{
    EXPECT_TRUE(tarnmoor::IsReloadRequest("RELOAD_STUDIOS"));
    EXPECT_FALSE(tarnmoor::IsReloadRequest("reload_studios"));
    EXPECT_FALSE(tarnmoor::IsReloadRequest("RELOAD_STUDIOS "));
    EXPECT_FALSE(tarnmoor::IsReloadRequest(""));
}

}  // namespace
