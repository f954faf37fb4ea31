#include "kelm_multiviewer_labels.h"

#include <gtest/gtest.h>

namespace {

using namespace TempLabelSlots;

TEST(TempLabelSlotsSource, ReadsWhatFeedsAnInput) {
    const struct {
        const char* text;
        InputSource::Feed feed;
        int destination;
    } cases[] = {
        {"R7", InputSource::combiner, 7},  {"R 12", InputSource::combiner, 12}, {"12", InputSource::router, 12},
        {"0", InputSource::none, 0},       {"", InputSource::none, 0},          {"R", InputSource::none, 0},
        {"R0", InputSource::none, 0},      {"-3", InputSource::none, 0},        {"CAM", InputSource::none, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const InputSource source = InputSource::parse(c.text);
        EXPECT_EQ(source.feed, c.feed);
        EXPECT_EQ(source.destination, c.destination);
    }
}

TEST(TempLabelSlotsMap, SlotsFlagsAndLabels) {
    EXPECT_EQ(labelSlot(5), 5);
    EXPECT_EQ(flagSlot(5), 205);
    EXPECT_EQ(pageEntry(3), 1003);
    // Inputs and pages from outside whose slot or entry an int cannot hold have none.
    EXPECT_EQ(flagSlot(2147483600), 0);
    EXPECT_EQ(pageEntry(2147483600), 0);
    EXPECT_EQ(cutLabel("ABCDEFGHIJKLMNOPQRST"), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(cutLabel("SHORT"), "SHORT");
    EXPECT_EQ(cutLabel(""), "");
    // Sixteen characters of which some take two or three bytes: kept whole, the rest cut off.
    EXPECT_EQ(cutLabel("\u00c9CRAN \u00e9t\u00e9 \u20ac12345X"), "\u00c9CRAN \u00e9t\u00e9 \u20ac12345");
    EXPECT_EQ(cutLabel("ABCDEFGHIJKLMNO\u00c9Z"), "ABCDEFGHIJKLMNO\u00c9");
    EXPECT_EQ(readFlag("1"), LabelFlag::temporary);
    EXPECT_EQ(readFlag("0"), LabelFlag::normal);
    EXPECT_EQ(readFlag(""), LabelFlag::normal);
    EXPECT_EQ(readFlag("2"), LabelFlag::other);
}

}  // namespace
