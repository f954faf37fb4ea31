#include "kelm_studer_desk.h"

#include "kelm_script_helper.h"

#include <climits>

namespace StuderDeskSlots {

namespace {

const int inputStatusBase = 1000;
const int outputSourceBase = 2000;
const int gainBank1Base = 2300;
const int gainBank2Base = 2600;

// base + n for n from 1 on; 0 (no slot) for a number below 1 or one that would run past the
// largest slot number, so outside numbers never wrap round to another slot.
int numberedSlot(int base, int n) { return n < 1 || n > INT_MAX - base ? 0 : base + n; }

bool fieldIs(const kelm_stringlist& fields, int item, const char* set) { return fields[item] == set; }

}  // namespace

kelm_string deskCommand(int input, DeskFunction function, bool state) {
    return kelm_string("%1,%2,%3").arg(input).arg(static_cast<int>(function)).arg(state ? 1 : 0);
}

int inputStatusSlot(int input) { return numberedSlot(inputStatusBase, input); }

InputStatus InputStatus::parse(const kelm_string& text) {
    const kelm_stringlist fields(text, ',');
    InputStatus status;
    status.cue1 = fieldIs(fields, 0, "1");
    status.cue2 = fieldIs(fields, 1, "1");
    status.cleanFeed = fieldIs(fields, 2, "1");
    status.silence = fieldIs(fields, 3, "0");
    status.talkbackCut = fieldIs(fields, 4, "0");
    status.cueLock = fieldIs(fields, 5, "1");
    return status;
}

int outputSourceSlot(int output) { return numberedSlot(outputSourceBase, output); }

int gainBankBase(int bank) {
    switch (bank) {
        case 1:
            return gainBank1Base;
        case 2:
            return gainBank2Base;
        default:
            return 0;
    }
}

int gainStateSlot(int bank, int ember) {
    const int base = gainBankBase(bank);
    return base == 0 ? 0 : numberedSlot(base, ember);
}

kelm_string gainCommand(int ember, int raw) { return kelm_string("%1,%2").arg(ember).arg(raw); }

GainState GainState::parse(const kelm_string& text) {
    GainState state;
    text.split(',', state.raw, state.decibels);
    return state;
}

DestinationPageEntries destinationPage(DeskScreen screen, int group) {
    // A group from the group selector whose entries an int cannot hold has none (0).
    const auto entry = [group](int base) { return boundedSum(base, group).value_or(0); };
    if (screen == DeskScreen::audioRouter) {
        return {entry(1010), entry(1110), entry(1210)};
    }
    return {entry(1500), entry(1600), entry(1700)};
}

}  // namespace StuderDeskSlots
