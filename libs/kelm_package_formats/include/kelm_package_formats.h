// The texts of the package infodriver slots, read by one set of rules wherever they are used.
#pragma once

#include "kelm_string.h"

// ---------------------------------------------------------------------------------------------
// BundleTierList: the level list of one package (slot = package number): a comma list of router
// indexes, item k being the index of level k + 1. Items are whole numbers; an item that is
// missing from a short list, empty or not a number reads as 0, which means "not set".
// ---------------------------------------------------------------------------------------------
class BundleTierList {
public:
    // Items with a meaning of their own, counted from 0.
    enum Item {
        audioItem1 = 1,           // the package's two audio pairs on the LAWO router
        audioItem2 = 3,
        cleanFeedLegItem = 5,     // the clean-feed A-leg destination on the package router: the
                                  // package's first clean-feed queue slot, and a LAWO index
        cleanFeedLegBItem = 6,    // the B leg: its second clean-feed queue slot
        commsItem = 7,            // not 0: the package's intercom comms keys are enabled
        sdhdSourceItem1 = 14,     // the two SD/HD level sources
        sdhdSourceItem2 = 15,
        ptiDeviceItem1 = 17,      // the two PTI devices the package uses
        ptiDeviceItem2 = 18,
    };

    BundleTierList() = default;
    explicit BundleTierList(const kelm_string& text) : text_(text) {}

    const kelm_string& text() const { return text_; }
    // Item position as a number; 0 for a position the list does not have (negative included).
    int item(int position) const;
    // The router index of a level counted from 1; 0 for a level below 1.
    int level(int levelNumber) const;
    int cleanFeedLeg() const { return item(cleanFeedLegItem); }
    // True when either PTI device item is device (a device of 0 or less is no device).
    bool usesPtiDevice(int device) const;

private:
    kelm_string text_;
};

// A text for a quoted host-command argument: an apostrophe would end the argument early, so each
// one becomes a backquote ('`').
kelm_string apostrophesToBackquotes(const kelm_string& text);

// ---------------------------------------------------------------------------------------------
// PackageLevels: the package editor's working copy of a BundleTierList. It has no items until the
// first reset (no package loaded), and exactly 19 after it; a level outside 1 to 19 never
// changes it, so the list that is saved always has its 19 items.
// ---------------------------------------------------------------------------------------------
class PackageLevels {
public:
    static constexpr int itemCount = 19;
    // "0,0,...,0": the 19 zeros of an empty package.
    static kelm_string emptyText();

    bool isLoaded() const { return items_.count() == itemCount; }
    // 19 zeros.
    void reset();
    // Level L (1 to 19) takes the index text as received; false, with nothing changed, for any
    // other level or before the first reset.
    bool setLevel(int level, const kelm_string& indexText);
    // Item position (counted from 0) as received; empty outside the list.
    const kelm_string& item(int position) const { return items_[position]; }
    // The items joined with ',' (empty before the first reset).
    kelm_string text() const { return items_.toString(','); }

private:
    kelm_stringlist items_;
};

// The value of a level row's "index" event, "<level>,<router index>". parse is false for a value
// without ',' or whose level is not a whole number; the index text is kept as received.
struct LevelIndexEvent {
    int level = 0;
    kelm_string indexText;
    static bool parse(const kelm_string& value, LevelIndexEvent& out);
};

// The device panel's page lists (a name database of the package router): entry 5000 + group holds
// the comma list of the values the grid reports for its keys, entry 5100 + group the device index
// of each key at the same position.
namespace DevicePanelMap {

constexpr int database = 6;
constexpr int keyValuesEntry = 5000;
constexpr int deviceIndexesEntry = 5100;

// The device index that stands at the position of value in keyValues; 0 when value is not there.
int deviceIndex(const kelm_string& keyValues, const kelm_string& deviceIndexes, int value);

}  // namespace DevicePanelMap

// VeskDirectoryRecord: slot 1 of infodriver 186, "a|b|c"; b - 280 is the infodriver that holds the
// day's bookings.
namespace VeskDirectoryRecord {

constexpr int directoryDevice = 186;
constexpr int directorySlot = 1;
int todayDevice(const kelm_string& text);

}  // namespace VeskDirectoryRecord

// ---------------------------------------------------------------------------------------------
// PackageTitleRecord: the title slot of a package (slot = package number): eight items separated
// by '|': title, circuit, source, destination, booking number, start time, end time, end date.
// Missing items read as empty; an empty booking number means no booking. The end time is HHMM,
// HHMMSS or H:M[:S]; the end date is day, three-letter month and year separated by blanks or '-'.
// ---------------------------------------------------------------------------------------------
class PackageTitleRecord {
public:
    enum Item {
        titleItem = 0,
        circuitItem = 1,
        sourceItem = 2,
        destinationItem = 3,
        bookingItem = 4,
        startTimeItem = 5,
        endTimeItem = 6,
        endDateItem = 7,
        itemCount = 8,
    };

    PackageTitleRecord() = default;
    explicit PackageTitleRecord(const kelm_string& text);

    // Item position; empty outside 0 to 7.
    const kelm_string& item(int position) const;
    // The text before the first '|' (the whole text when there is none).
    const kelm_string& title() const { return item(titleItem); }
    const kelm_string& circuit() const { return item(circuitItem); }
    const kelm_string& bookingNumber() const { return item(bookingItem); }
    const kelm_string& endTime() const { return item(endTimeItem); }
    const kelm_string& endDate() const { return item(endDateItem); }
    bool hasBooking() const { return !bookingNumber().isEmpty(); }
    // The end date with every '-' made a blank ("15-Dec-2024" gives "15 Dec 2024").
    kelm_string endDateWithBlanks() const;

    // The longest record that comes back whole: a revertive's text holds 255 characters and its
    // NUL.
    static constexpr int maxLength = 255;
    // An operator's text made fit for one field: '|' (the separator) becomes '/', and an
    // apostrophe (which would end the quoted command argument) becomes '`'.
    static kelm_string cleanField(const kelm_string& text);
    // The record of fields 0 to 7 (missing ones empty, others ignored), each cleaned; when the
    // whole would exceed maxLength, the longest fields are shortened until it fits, each at a
    // whole UTF-8 character, so the record always keeps its eight fields.
    static kelm_string compose(const kelm_stringlist& fields);

private:
    kelm_stringlist items_;
};

// ---------------------------------------------------------------------------------------------
// SourceFormatRecord: a slot of the source-format infodriver (instance "Q7_Rtr_SceFormatID",
// slot = package number): "<standard>|<aspect code>", standard 0 to 2, aspect code 0 (none) to 6.
// ---------------------------------------------------------------------------------------------
class SourceFormatRecord {
public:
    explicit SourceFormatRecord(const kelm_string& text);

    // The texts before and after the first '|'.
    const kelm_string& standardText() const { return standard_; }
    const kelm_string& aspectText() const { return aspect_; }
    // The two as numbers (0 for a text that is not one).
    int standard() const { return standard_.toInt(); }
    int aspect() const { return aspect_.toInt(); }
    // "<standard>|<aspect>".
    static kelm_string compose(const kelm_string& standard, const kelm_string& aspect);

    // "12F12", "14L12", "16L12", "12F16", "14P16", "16F16" for the codes 1 to 6; empty for 0 (no
    // aspect) and for any other code.
    static kelm_string aspectName(int aspect);

private:
    kelm_string standard_;
    kelm_string aspect_;
};

// ---------------------------------------------------------------------------------------------
// AutoTitleFlag: slot package number + 200 of the auto-title infodriver (instance
// "Q7_Rtr_AutoTitleID"): "1" while the package is titled automatically, anything else while not.
// ---------------------------------------------------------------------------------------------
namespace AutoTitleFlag {

constexpr int slotOffset = 200;

inline int slotOf(int package) { return package + slotOffset; }
inline bool isOn(const kelm_string& text) { return text == 1; }

}  // namespace AutoTitleFlag
