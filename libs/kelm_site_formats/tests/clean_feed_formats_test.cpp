/*
 * Pins down the router formats with tables of cases: how a number is split over a pair of devices,
 * how a queue text is read and its commands are written, which lock values have a letter, and how
 * an item is picked from a package list. The tests work on plain values, so they need no host and
 * can run in any order. The loops stream the row's input into the expectation, so a failure names
 * the row.
 */
#include "kelm_router_formats.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// The slot counts from 1 within the chosen device; 0 goes with DevicePairSlot::none.
struct SplitCase {
    int number;
    DevicePairRange range;
    DevicePairSlot::Device device;
    int slot;
};

// The first device takes 1 to 4096, so 4097 becomes slot 4097 - 4096 = 1 of the second. The two
// ranges part only above 8192: bounded gives none for 8193, while openEnded carries on in the
// second device with slot 4097.
TEST(DevicePairSplit, PicksDeviceAndSlotAtTheBoundaries) {
    const SplitCase cases[] = {
        {-5, DevicePairRange::bounded, DevicePairSlot::none, 0},
        {0, DevicePairRange::bounded, DevicePairSlot::none, 0},
        {1, DevicePairRange::bounded, DevicePairSlot::first, 1},
        {4096, DevicePairRange::bounded, DevicePairSlot::first, 4096},
        {4097, DevicePairRange::bounded, DevicePairSlot::second, 1},
        {8192, DevicePairRange::bounded, DevicePairSlot::second, 4096},
        {8193, DevicePairRange::bounded, DevicePairSlot::none, 0},
        {8193, DevicePairRange::openEnded, DevicePairSlot::second, 4097},
        {0, DevicePairRange::openEnded, DevicePairSlot::none, 0},
    };
    for (const SplitCase& c : cases) {
        const DevicePairSlot at = splitOverDevicePair(c.number, c.range);
        EXPECT_EQ(at.device, c.device) << c.number;
        EXPECT_EQ(at.slot, c.slot) << c.number;
        EXPECT_EQ(at.isValid(), c.device != DevicePairSlot::none) << c.number;
    }
}

// The range is left out of the call here, and 8193 giving 0 shows that the default is the bounded
// one.
TEST(DevicePairSplit, NamesTheDeviceOfThePairThatHoldsTheNumber) {
    const struct {
        int number;
        int device1;
        int device2;
        int device;
    } cases[] = {
        {12, 40, 41, 40},
        {5000, 40, 41, 41},
        {8193, 40, 41, 0},
        {0, 40, 41, 0},
        {12, -1, 41, 0},   // instance never given
        {5000, 40, 0, 0},  // instance the host did not know
    };
    for (const auto& c : cases) {
        EXPECT_EQ(deviceOfPair(splitOverDevicePair(c.number), c.device1, c.device2), c.device) << c.number;
    }
}

// The position counts from the top item as 0; -1 means the destination is not in the queue.
struct QueueCase {
    const char* text;
    int top;
    int destination;
    int position;
    const char* waiting;
};

// In "5,9,12" the top 5 is at 0 and 9 is at 1. An item that is no number still takes up its place,
// so 9 stays at 1 in "x,9".
TEST(CFQueueStateText, ReadsTopPositionAndWaitingDestinations) {
    const QueueCase cases[] = {
        {"5,9,12", 5, 9, 1, "9,12"},
        {"5,9,12", 5, 5, 0, "9,12"},
        {"5,9,12", 5, 7, -1, "9,12"},
        {"", 0, 9, -1, ""},
        {"0", 0, 9, -1, ""},
        {"x,9", 0, 9, 1, "9"},
        // Destinations are whole items: 1 is not "in" a queue that holds 12 and 21.
        {"12,21", 12, 1, -1, "21"},
        // A key without a destination is in no queue, even one with an item that reads as 0.
        {"7,,3", 7, 0, -1, ",3"},
        {"7,0", 7, 0, -1, "0"},
    };
    for (const QueueCase& c : cases) {
        const CFQueueState queue(c.text);
        EXPECT_EQ(queue.top(), c.top) << c.text;
        EXPECT_EQ(queue.positionOf(c.destination), c.position) << c.text << " / " << c.destination;
        EXPECT_EQ(queue.waiting().toString(','), kelm_string(c.waiting)) << c.text;
    }
}

TEST(CFQueueCommandText, BuildsTheFourVerbsWithNumbersUnsplit) {
    EXPECT_EQ(CFQueueCommand::add(12, 13, 405), "A 12 13 405");
    EXPECT_EQ(CFQueueCommand::remove(12, 13, 405), "R 12 13 405");
    EXPECT_EQ(CFQueueCommand::next(5000, 5001, CFQueueCommand::toneDestination), "N 5000 5001 659");
    EXPECT_EQ(CFQueueCommand::next(1, 0, CFQueueCommand::identDestination), "N 1 0 802");
    EXPECT_EQ(CFQueueCommand::swap(5000, 5001), "S 5000 5001");
    EXPECT_EQ(CFQueueCommand::controlSlot, 20);
}

// Empty text and "junk" read as 0, a known value without a letter; 4 and -1 lie outside 0 to 3 and
// are unknown.
TEST(DestLockStateText, ShowsTheLetterOfKnownValuesOnly) {
    const struct {
        const char* text;
        bool known;
        const char* letter;
    } cases[] = {
        {"0", true, ""}, {"", true, ""},   {"1", true, "M"},  {"2", true, "C"},
        {"3", true, "F"}, {"4", false, ""}, {"-1", false, ""}, {"junk", true, ""},
    };
    for (const auto& c : cases) {
        const DestLockState lock{kelm_string(c.text)};
        EXPECT_EQ(lock.isKnown(), c.known) << c.text;
        EXPECT_EQ(lock.letter(), kelm_string(c.letter)) << c.text;
    }
}

TEST(PackageListItem, ReadsAnItemAsANumberAndMissingItemsAsZero) {
    const kelm_string list = "11,0,13,,15,4097,4098";
    EXPECT_EQ(packageListItem(list, 0), 11);
    EXPECT_EQ(packageListItem(list, 5), 4097);
    EXPECT_EQ(packageListItem(list, 3), 0);
    EXPECT_EQ(packageListItem(list, 7), 0);
    EXPECT_EQ(packageListItem(list, -1), 0);
    EXPECT_EQ(packageListItem("", 0), 0);
    // Shifted from a level's position: a place beyond the int range is missing too.
    EXPECT_EQ(packageListItem(list, 6, -1), 4097);
    // The third argument is added to the position, so 5 and 1 read item 6. With INT_MIN and -1
    // that sum would leave the int range, which must give 0 and not some other item.
    EXPECT_EQ(packageListItem(list, 5, 1), 4098);
    EXPECT_EQ(packageListItem(list, INT_MIN, -1), 0);
    EXPECT_EQ(packageListItem(list, INT_MAX, 1), 0);
}

}  // namespace
