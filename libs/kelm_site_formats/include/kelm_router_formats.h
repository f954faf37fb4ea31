// The texts that router components read from and write to infodriver slots, read and written by
// one set of rules wherever they are used:
//   - the split of a queue or lock number over a pair of infodrivers at 4096;
//   - CFQueueState, a clean-feed queue as the text of one slot;
//   - CFQueueCommand, the requests written to slot 20 of the queue control infodriver;
//   - DestLockState, the lock of a router destination;
//   - HighwayFlags, the highway and Changed marks of a destination and the tally look they give;
//   - one item of a package level list.
#pragma once

#include "kelm_string.h"

class kelm_script_helper;

// ---------------------------------------------------------------------------------------------
// Numbers split over a device pair: 1 to 4096 on the first device at the number, 4097 to 8192 on
// the second at the number less 4096.
// ---------------------------------------------------------------------------------------------
struct DevicePairSlot {
    enum Device { none = 0, first = 1, second = 2 };

    Device device = none;
    int slot = 0;

    bool isValid() const { return device != none; }
};

enum class DevicePairRange {
    // Numbers above 8192 belong to no device (queue manager, audio destination status, locks).
    bounded,
    // Numbers above 8192 stay on the second device (the destination clean-feed status lamp).
    openEnded,
};

constexpr int devicePairSplit = 4096;

DevicePairSlot splitOverDevicePair(int number, DevicePairRange range = DevicePairRange::bounded);

// The device of a pair that holds a split number: device1 or device2 as the split says; 0 when
// the number has no device or the pair's device is not known (0 or less).
int deviceOfPair(const DevicePairSlot& at, int device1, int device2);

// ---------------------------------------------------------------------------------------------
// CFQueueState: a comma list of router destination indexes, the top of the queue first. An empty
// text is an empty queue; items that are not numbers read as 0, and a top of 0 is no top.
// ---------------------------------------------------------------------------------------------
class CFQueueState {
public:
    explicit CFQueueState(const kelm_string& text);

    const kelm_string& text() const { return text_; }
    // The destination on top; 0 when the queue is empty.
    int top() const;
    // Where the destination stands in the queue (0 on top); -1 when it is not in it or is not a
    // real destination.
    int positionOf(int destination) const;
    // The destinations after the top, in queue order.
    kelm_stringlist waiting() const;

private:
    kelm_string text_;
    kelm_stringlist items_;
};

// ---------------------------------------------------------------------------------------------
// CFQueueCommand: "<verb> <queue slot> <second queue slot> [<destination>]", always written to
// slot 20 of the one queue control infodriver; queue numbers above 4096 travel unsplit.
// ---------------------------------------------------------------------------------------------
namespace CFQueueCommand {

constexpr int controlSlot = 20;
// Destinations that the dedicated NEXT buttons put next in a queue.
constexpr int toneDestination = 659;
constexpr int identDestination = 802;

kelm_string add(int queueSlot, int queueSlot2, int destination);
kelm_string remove(int queueSlot, int queueSlot2, int destination);
kelm_string next(int queueSlot, int queueSlot2, int destination);
kelm_string swap(int queueSlot, int queueSlot2);

// Writes the command once to slot 20 of the control infodriver; the new state comes back as a
// queue revertive, so nothing is read or retried.
void write(kelm_script_helper& component, int controlDevice, const kelm_string& command);

}  // namespace CFQueueCommand

// ---------------------------------------------------------------------------------------------
// DestLockState: the text of a lock slot as an integer.
// ---------------------------------------------------------------------------------------------
class DestLockState {
public:
    enum Value { unlocked = 0, locked = 1, cleanFeed = 2, fader = 3 };

    explicit DestLockState(const kelm_string& text) : value_(text.toInt()) {}
    explicit DestLockState(int value) : value_(value) {}

    int value() const { return value_; }
    // True for the four values above; readers leave their display alone for any other value.
    bool isKnown() const { return value_ >= unlocked && value_ <= fader; }
    // "", "M", "C" or "F"; empty for an unknown value as well.
    kelm_string letter() const;

private:
    int value_;
};

// ---------------------------------------------------------------------------------------------
// HighwayFlags: one slot per router destination on the highway-manager infodriver (above 0: the
// destination is in a highway; below 0: no highway look) and on the Changed infodriver (exactly 1:
// changed). The park look is the caller's: it is put after this look, so it wins.
// ---------------------------------------------------------------------------------------------
namespace HighwayFlags {

enum class Look { none, changed, inHighway, normal };

// c = 1 and h = 0: changed; otherwise h > 0: in a highway; otherwise h = 0, c not 1 and no park
// source routed: normal; otherwise no look.
Look look(int highwayValue, int changedValue, bool parkRouted);

// A slot text as a flag value (empty or not a number: 0).
inline int valueOf(const kelm_string& text) { return text.toInt(); }

}  // namespace HighwayFlags

// ---------------------------------------------------------------------------------------------
// One item of a package level list (comma separated router indexes), as a number; 0 for an item
// that is missing, empty or not a number, and for a negative position.
// ---------------------------------------------------------------------------------------------
int packageListItem(const kelm_string& levelList, int position);
// The item shift places after position (-1: the one before), read the same way; a place beyond
// the int range, as level numbers from a panel may give, is a missing item too.
int packageListItem(const kelm_string& levelList, int position, int shift);
