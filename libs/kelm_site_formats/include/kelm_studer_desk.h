// The studio audio desk's infodriver (the instance an ops area names as its desk): the slots the
// desk side writes (input states, cue sources, the source routed to each output, gain states),
// the slots that take commands (desk functions, gain steps), and what the desk device's name
// databases hold. Every number here is the desk's own; components never compute slots inline.
#pragma once

#include "kelm_string.h"

namespace StuderDeskSlots {

// ---------------------------------------------------------------------------------------------
// Desk commands: "<input>,<function>,<state>" written to one slot.
// ---------------------------------------------------------------------------------------------
const int deskCommandSlot = 1000;
const int inputCount = 48;
const int allInputs = 999;  // the input number of a command meant for every input

enum class DeskFunction { cue1 = 1, cue2 = 2, cleanFeed = 3, silence = 4, talkbackInhibit = 5, cueLock = 6 };

kelm_string deskCommand(int input, DeskFunction function, bool state);

// ---------------------------------------------------------------------------------------------
// Input status: slot 1000 + n holds six comma-separated fields for input n.
// ---------------------------------------------------------------------------------------------
// Here and below a slot function answers 0 (no slot) for a number below 1, or one so large that
// the slot number would overflow.
int inputStatusSlot(int input);

// The six fields, each read as text: cue 1, cue 2, C/F and cue lock are set by "1"; silence and
// talkback cut are on when their field is "0" (the desk reports those two as "signal passes").
// Any other text, and a field the text does not reach, counts as not set.
struct InputStatus {
    bool cue1 = false;
    bool cue2 = false;
    bool cleanFeed = false;
    bool silence = false;
    bool talkbackCut = false;
    bool cueLock = false;

    static InputStatus parse(const kelm_string& text);
};

// ---------------------------------------------------------------------------------------------
// Cue sources and output routing.
// ---------------------------------------------------------------------------------------------
const int cue1SourceSlot = 1261;  // text of the source's entry in the cue-source database
const int cue2SourceSlot = 1262;

// Slot 2000 + d: the desk source routed to output d, as decimal text.
int outputSourceSlot(int output);

// ---------------------------------------------------------------------------------------------
// Gains: two banks of gain controls ("embers"). The bank's base slot takes gain commands
// "<ember>,<raw>"; slot base + ember holds that control's state "<raw>,<dB>".
// ---------------------------------------------------------------------------------------------
const int flatGain = 900;  // the raw value of 0 dB

// 2300 for bank 1, 2600 for bank 2, 0 for anything else (no gain).
int gainBankBase(int bank);
// base + ember, or 0 when the bank is not 1 or 2 (or the ember is below 1).
int gainStateSlot(int bank, int ember);

kelm_string gainCommand(int ember, int raw);

// The gain state text split at its first comma: the raw value and the dB text as the desk wrote
// them. A text without a comma is all raw value, with no dB text.
struct GainState {
    kelm_string raw;
    kelm_string decibels;

    static GainState parse(const kelm_string& text);
    int rawValue() const { return raw.toInt(); }
};

// ---------------------------------------------------------------------------------------------
// Name databases of the desk device.
// ---------------------------------------------------------------------------------------------
const int sourceNameDatabase = 0;
const int outputNameDatabase = 1;
const int cueSourceDatabase = 2;
const int pageDatabase = 8;

// Database 8: comma lists with one item per input (studio router destinations, status slots --
// 0 or less for an input not in use -- and aliases: empty, "!!!" or "-1" for none).
const int inputDestinationsEntry = 1001;
const int inputStatusSlotsEntry = 1002;
const int inputAliasesEntry = 1003;

// Database 8: the destination pages of the two audio screens. For destination group g, three
// entries hold comma lists (one item per output strip): desk outputs, gain banks, gain controls.
enum class DeskScreen { audioRouter, audioMonitoring };

struct DestinationPageEntries {
    int outputs;
    int banks;
    int embers;
};

DestinationPageEntries destinationPage(DeskScreen screen, int group);

}  // namespace StuderDeskSlots
