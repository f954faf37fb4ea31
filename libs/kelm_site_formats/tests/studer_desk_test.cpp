/*
 * Checks the slot arithmetic, the command texts and the two status parsers of StuderDeskSlots. The
 * functions turn numbers or texts into values, so no host is set up. The number cases gather at
 * the edges where a sum would leave the int range, and the text cases at fields that are missing
 * or hold something unexpected.
 */
#include "kelm_studer_desk.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using namespace StuderDeskSlots;

// Bank 2 starts at 2600, so ember INT_MAX - 2600 lands exactly on INT_MAX, and one more gives 0,
// the number that stands for no slot. The page rows add the group to a base chosen by screen:
// group 2 on the router page gives 1010 + 2 = 1012 for its outputs.
TEST(StuderDeskSlots, SlotNumbers) {
    const struct {
        const char* what;
        int slot;
        int expected;
    } cases[] = {
        {"status of input 1", inputStatusSlot(1), 1001},
        {"status of input 48", inputStatusSlot(48), 1048},
        {"source of output 7", outputSourceSlot(7), 2007},
        {"bank 1 base", gainBankBase(1), 2300},
        {"bank 2 base", gainBankBase(2), 2600},
        {"bank 0 has no base", gainBankBase(0), 0},
        {"bank 3 has no base", gainBankBase(3), 0},
        {"bank 1 ember 12", gainStateSlot(1, 12), 2312},
        {"bank 2 ember 3", gainStateSlot(2, 3), 2603},
        {"no bank, no gain slot", gainStateSlot(-1, 3), 0},
        {"gain controls count from 1", gainStateSlot(1, 0), 0},
        {"a negative ember is no control", gainStateSlot(2, -4), 0},
        {"output 0 has no source slot", outputSourceSlot(0), 0},
        {"a huge output does not wrap", outputSourceSlot(INT_MAX), 0},
        {"a huge ember does not wrap", gainStateSlot(2, INT_MAX - 2599), 0},
        {"the largest ember that fits", gainStateSlot(2, INT_MAX - 2600), INT_MAX},
        {"a huge input does not wrap", inputStatusSlot(INT_MAX), 0},
        {"router page outputs", destinationPage(DeskScreen::audioRouter, 2).outputs, 1012},
        {"router page banks", destinationPage(DeskScreen::audioRouter, 2).banks, 1112},
        {"router page embers", destinationPage(DeskScreen::audioRouter, 2).embers, 1212},
        {"monitoring page outputs", destinationPage(DeskScreen::audioMonitoring, 1).outputs, 1501},
        {"monitoring page banks", destinationPage(DeskScreen::audioMonitoring, 1).banks, 1601},
        {"monitoring page embers", destinationPage(DeskScreen::audioMonitoring, 1).embers, 1701},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.slot, c.expected) << c.what;
    }
}

// The middle number is the DeskFunction value cast to int: 2 for cue2, 5 for talkbackInhibit, 6
// for cueLock. Renumbering the enumeration would change the commands. allInputs goes out as 999 in
// the place of an input number.
TEST(StuderDeskSlots, CommandTexts) {
    EXPECT_EQ(deskCommand(3, DeskFunction::cue2, true), "3,2,1");
    EXPECT_EQ(deskCommand(allInputs, DeskFunction::cueLock, false), "999,6,0");
    EXPECT_EQ(deskCommand(48, DeskFunction::talkbackInhibit, true), "48,5,1");
    EXPECT_EQ(gainCommand(12, 910), "12,910");
    EXPECT_EQ(gainCommand(4, -100), "4,-100");  // the desk, not the command, bounds the value
}

// Both parts are kept as text, and rawValue() gives the number. Without a comma the whole text is
// the raw part, as in "950".
TEST(StuderDeskSlots, GainStateSplitsAtTheFirstComma) {
    const struct {
        const char* text;
        const char* raw;
        const char* decibels;
        int rawValue;
    } cases[] = {
        {"900,0.0", "900", "0.0", 900},
        {"810,-9.0", "810", "-9.0", 810},
        {"", "", "", 0},
        {"950", "950", "", 950},
        {"900,+1,5", "900", "+1,5", 900},  // a decimal comma in the dB text stays with it
    };
    for (const auto& c : cases) {
        const GainState state = GainState::parse(c.text);
        EXPECT_EQ(state.raw, c.raw) << c.text;
        EXPECT_EQ(state.decibels, c.decibels) << c.text;
        EXPECT_EQ(state.rawValue(), c.rawValue) << c.text;
    }
}

// Silence and talkback cut are set by "0", the other four flags by "1". In "1,1,1,0,1,0" the
// fourth field therefore sets silence, while the fifth leaves talkbackCut unset. A missing field
// is not taken for "0", so a short text sets neither of those two. Blanks count as well: " 1" is
// not "1".
TEST(StuderDeskSlots, InputStatusFields) {
    const struct {
        const char* text;
        InputStatus expected;  // cue1, cue2, C/F, silence, talkback cut, cue lock
    } cases[] = {
        {"1,1,1,0,1,0", {true, true, true, true, false, false}},
        {"0,0,0,1,1,0", {false, false, false, false, false, false}},
        {"1,0,0,1,0,0", {true, false, false, false, true, false}},
        {"0,0,0,1,0,1", {false, false, false, false, true, true}},
        {"2,2,2,2,2,2", {}},                                          // neither "0" nor "1": not set
        {"1, 1,1 ,0,0,1", {true, false, false, true, true, true}},   // compared as text
        {"1,1", {true, true, false, false, false, false}},           // missing fields are not set
        {"", {}},
    };
    for (const auto& c : cases) {
        const InputStatus status = InputStatus::parse(c.text);
        // The flags print only as true or false, so the trace adds the row's text to each failure.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(status.cue1, c.expected.cue1);
        EXPECT_EQ(status.cue2, c.expected.cue2);
        EXPECT_EQ(status.cleanFeed, c.expected.cleanFeed);
        EXPECT_EQ(status.silence, c.expected.silence);
        EXPECT_EQ(status.talkbackCut, c.expected.talkbackCut);
        EXPECT_EQ(status.cueLock, c.expected.cueLock);
    }
}

}  // namespace
