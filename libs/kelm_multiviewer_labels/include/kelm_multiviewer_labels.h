// TempLabelSlots: how a studio keeps its multiviewer labels on the label infodriver.
//   - slot s: the temporary label of input s (inputs count from 1), at most 16 characters when
//     the multiviewer screen writes it, empty when cleared;
//   - slot 200 + s: its flag, 1 while the temporary label is shown, 0 while the normal one is;
//   - name database 2 entry s: the input's name, its normal label when nothing feeds it;
//   - name database 3 entry s: what feeds the input ("R<n>" combiner destination n, "<n>" studio
//     router destination n, "0" nothing);
//   - name database 4 entry v: the input fed by slot v of the mixer tally infodriver;
//   - name database 8 entry 1000 + g: the inputs of the screen's page g, a comma list.
#pragma once

#include "kelm_string.h"

namespace TempLabelSlots {

constexpr int flagOffset = 200;
constexpr int maxLabelLength = 16;

constexpr int inputNameDatabase = 2;
constexpr int inputSourceDatabase = 3;
constexpr int tallyInputDatabase = 4;
constexpr int pageDatabase = 8;
constexpr int firstPageEntry = 1000;

inline int labelSlot(int input) { return input; }
// Inputs and pages come from panels and name databases: one whose flag slot or page entry an int
// cannot hold has none (0), rather than one that wraps round to another input's.
int flagSlot(int input);
int pageEntry(int page);

// The part of a typed label that fits the slot: its first 16 characters, a UTF-8 character
// counting as one and never split.
kelm_string cutLabel(const kelm_string& typed);

// The flag's states; any other number is neither and changes nothing on screen.
enum class LabelFlag { normal = 0, temporary = 1, other };
LabelFlag readFlag(const kelm_string& text);

// What feeds an input, read from its database 3 entry.
struct InputSource {
    enum Feed { none, router, combiner };

    Feed feed = none;
    int destination = 0;

    // "R<n>" is combiner destination n; otherwise the first number in the text is a studio
    // router destination. No positive destination (as "0", "R" or "-3") means nothing feeds it.
    static InputSource parse(const kelm_string& text);
};

}  // namespace TempLabelSlots
