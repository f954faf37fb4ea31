/*
 * Shows one level of a package as a row of caption, index and names, and reports its index to the
 * host. Settings arrive through parentCallback; a new package device or slot starts a timer, and
 * the timer registers and polls the slot. The revertive then carries the package text, from which
 * the row's level is read, shown and reported. currentIndex_ holds the index last read from the
 * package and decides whether a revertive changes the display. Rows with extra behaviour hook in
 * through the four functions at the end.
 */
#include "kelm_package_rows.h"

namespace packageRowControls {
const char* const ownPanel = "1";
const char* const lockLamp = "Lbl_Lock";
const char* const noLockColour = "grey";
}  // namespace packageRowControls

using namespace packageRowControls;

namespace {

const char* const captionControl = "Edit";
const char* const indexControl = "Lbl_Index";
const char* const shortNameControl = "Lbl_ShortName";
const char* const longNameControl = "Lbl_LongName";
const char* const directionControl = "Lbl_Direction";

// The labels that showSelected repaints together; the caption has colours of its own and the
// direction image is left out.
const char* const indexLabels[] = {indexControl, shortNameControl, longNameControl};

// Milliseconds between a new device or slot and its registration, so that the two can arrive one
// after the other before the timer uses both.
const int registerDelay = 300;

const char* const normalCaption = "grey";
const char* const normalText = "black";
const char* const selectedCaption = "#0000cc";
const char* const selectedCaptionText = "white";
const char* const pressedCaptionText = "#ffffff";
const char* const selectedLabel = "white";
const char* const selectedLabelText = "#000044";

// Layouts give "1"/"0"; a layout that says "true" means read-only as well.
bool isSet(const kelm_string& value) { return value.toInt() != 0 || value.lower() == "true"; }

}  // namespace

// The -1 values mean "not given yet": registration, name lookup and the direction image each wait
// for a real value.
PackageLevelRow::PackageLevelRow(kelm_client_callback* host, const char* path, const PackageRowLook& look)
    : kelm_script_helper(host, path),
      look_(look),
      packageDevice_(-1),
      packageSlot_(-1),
      direction_(-1),
      level_(-1),
      routerDevice_(-1),
      readOnly_(false),
      currentIndex_(-1) {
    introspection.events({"notify=*"})
        .commands({"myParam=[value]"})
        .setting("instance", packageInstance_)
        .setting("direction", direction_)
        .setting("level", level_)
        .setting("leveltext", levelCaption_)
        .setting("slot", packageSlot_)
        .setting("deviceinstance", routerInstance_)
        .settingLines([this] {
            // Gathered when the query is answered, so rowSettings reports the values the row holds
            // at that moment.
            kelm_stringlist lines;
            rowSettings(lines);
            return lines;
        })
        .setting("readonly", [this] { return kelm_string(readOnly_ ? 1 : 0); })
        .setting("myParam", [] { return kelm_string(); }, ComponentIntrospection::byName);
    // The layout goes in first, because showSelected paints controls that belong to it.
    panelShow(ownPanel, look_.layoutFile);
    showSelected(false);
}

// Acts on the release of the caption and ignores the press and all other controls.
void PackageLevelRow::buttonCallback(buttonNotify* notify) {
    if (notify->panel() != ownPanel || notify->id() != captionControl || notify->value() != "released") {
        return;
    }
    colour(captionControl, selectedCaption, pressedCaptionText);
    // Sends the index saved in the package, not one previewed by newport. A row at index 12 with
    // direction 0 sends "leveldata=12,<router instance>,0,<caption>".
    hostNotify(kelm_string("leveldata=%1,%2,%3,%4")
                   .arg(currentIndex_)
                   .arg(routerInstance_)
                   .arg(direction_)
                   .arg(levelCaption_));
}

// Handles the commands common to all rows and gives the rest to rowParameter. The answer is an
// empty string in every case.
kelm_string PackageLevelRow::parentCallback(parentNotify* notify) {
    const kelm_string command = notify->command();
    const kelm_string value = notify->value();
    // Converted once for all commands; only the branches that expect a number use it.
    const int number = value.toInt();

    if (command == "instance") {
        if (storeInstance(value, packageInstance_, packageDevice_)) {
            timerStart(registerTimer, registerDelay);
        }
    } else if (command == "level") {
        if (number != level_) {
            // Changing the level redraws nothing by itself; the new item is read at the next
            // package revertive.
            level_ = number;
            trace("%1:: level=%2", kelm_string(level_));
        }
    } else if (command == "slot") {
        packageSlot_ = number;
        // Another package (or the same one loaded again): its first revertive is always shown
        // and reported, whatever index the row showed before.
        currentIndex_ = -1;
        trace("%1:: slot=%2", kelm_string(packageSlot_));
        timerStart(registerTimer, registerDelay);
    } else if (command == "direction") {
        if (number != direction_) {
            direction_ = number;
            trace("%1:: direction=%2", kelm_string(direction_));
            showDirection();
        }
    } else if (command == "leveltext") {
        if (value != levelCaption_) {
            levelCaption_ = value;
            trace("%1:: leveltext=%2", levelCaption_);
            textPut("text", levelCaption_, ownPanel, captionControl);
        }
    } else if (command == "deviceinstance") {
        if (storeInstance(value, routerInstance_, routerDevice_)) {
            trace("%1:: deviceinstance=%2 device=%3", routerInstance_, kelm_string(routerDevice_));
        }
    } else if (command == "readonly") {
        readOnly_ = isSet(value);
        // Clearing the flag does not enable the caption again: a page shown read-only stays so.
        if (readOnly_) {
            controlDisable(ownPanel, captionControl);
        }
    } else if (command == "newport") {
        // The editor's choice is shown and reported at once; the package slot still holds the
        // saved index, which stays the row's current index until the saved package comes back.
        showIndex(number);
    } else if (command == "levelselected") {
        trace("%1:: levelselected=%2", value);
        // Selection goes by caption: the row whose caption equals the value is highlighted, and a
        // row with another caption returns to its normal colours.
        showSelected(value == levelCaption_);
    } else {
        // The result is not used, so a command that no one knows is dropped silently.
        rowParameter(command, value);
    }
    return kelm_string();
}

void PackageLevelRow::timerCallback(int id) {
    // Stopped before the id is checked, which makes every timer that arrives here run once.
    timerStop(id);
    if (id != registerTimer) {
        return;
    }
    // Device and slot come in separate commands. If one is still absent nothing is registered, and
    // the command that brings it starts the timer again.
    if (packageDevice_ != -1 && packageSlot_ != -1) {
        // The range starts and ends at the same slot, so the row follows a single package. The
        // poll asks for the present content instead of waiting for the next change.
        infoRegister(packageDevice_, packageSlot_, packageSlot_, false);
        infoPoll(packageDevice_, packageSlot_, packageSlot_);
        trace("%1:: register package device=%2 slot=%3", kelm_string(packageDevice_), kelm_string(packageSlot_));
    }
    // The lamp belongs to the package shown before; the new package's revertive sets it again.
    textPut("colour.background", noLockColour, ownPanel, lockLamp);
    textPut("text", "", ownPanel, lockLamp);
}

// The tests for -1 keep a row without a device or slot from claiming a revertive.
bool PackageLevelRow::isPackageSlot(const revertiveNotify& revertive) const {
    return revertive.kind() == kelmKindInfo && packageDevice_ != -1 && packageSlot_ != -1 &&
           revertive.device() == packageDevice_ && revertive.index() == packageSlot_;
}

void PackageLevelRow::revertiveCallback(revertiveNotify* notify) {
    if (isPackageSlot(*notify)) {
        packageRevertive(*notify);
    } else {
        otherRevertive(*notify);
    }
}

void PackageLevelRow::packageRevertive(const revertiveNotify& revertive) {
    // Stored before the level is checked, so afterPackageRevertive finds the new package even when
    // no level is known.
    package_ = BundleTierList(revertive.text());
    // Until the layout has given the level there is no item to read.
    if (level_ >= 1) {
        const int index = package_.level(level_);
        // Repeated revertives with the same index stay quiet. If the row is at 12 and newport
        // previews 40, currentIndex_ is still 12; when the saved package returns with 40, the row
        // shows and reports it again.
        if (index != currentIndex_) {
            currentIndex_ = index;
            showIndex(index);
        }
    } else {
        trace("%1:: package revertive before the level is known: %2", revertive.text());
    }
    afterPackageRevertive();
}

// Shared by package revertives and newport. It does not touch currentIndex_, which is what lets
// newport show an index that is not saved yet.
void PackageLevelRow::showIndex(int index) {
    textPut("text", kelm_string(index), ownPanel, indexControl);
    lookUpNames(index);
    textPut("text", shortName_, ownPanel, shortNameControl);
    textPut("text", longName_, ownPanel, longNameControl);
    // Level 3 at index 40 is reported as "index=3,40".
    hostNotify(kelm_string("index=%1,%2").arg(level_).arg(index));
}

void PackageLevelRow::lookUpNames(int index) {
    // Without a router, or on a side that has no name databases, the names stay as they were,
    // just as when the router does not answer.
    if (routerDevice_ == -1) {
        return;
    }
    // A fixed database has one name per index, so the long label repeats the short name.
    if (look_.nameDatabase != PackageRowLook::byDirection) {
        routerName(routerDevice_, look_.nameDatabase, index, shortName_);
        longName_ = shortName_;
    } else if (direction_ == 0 || direction_ == 1) {
        // Short names are in database 0 or 1 and the long ones two higher: direction 0 reads 0 and
        // 2, direction 1 reads 1 and 3. Any other direction reads nothing.
        routerName(routerDevice_, direction_, index, shortName_);
        routerName(routerDevice_, direction_ + 2, index, longName_);
    }
}

// A direction other than 0 or 1 leaves the image as it is.
void PackageLevelRow::showDirection() {
    if (direction_ == 0) {
        textPut("pixmap", look_.forwardImage, ownPanel, directionControl);
    } else if (direction_ == 1) {
        textPut("pixmap", look_.reverseImage, ownPanel, directionControl);
    }
}

// Both states set every colour in full, so the call can be repeated and also undoes the pressed
// colours set by buttonCallback.
void PackageLevelRow::showSelected(bool selected) {
    if (selected) {
        colour(captionControl, selectedCaption, selectedCaptionText);
    } else {
        colour(captionControl, normalCaption, normalText);
    }
    for (const char* label : indexLabels) {
        if (selected) {
            colour(label, selectedLabel, selectedLabelText);
        } else {
            colour(label, look_.labelBackground, normalText);
        }
    }
}

void PackageLevelRow::colour(const char* control, const char* background, const char* text) {
    textPut("colour.background", background, ownPanel, control);
    textPut("colour.text", text, ownPanel, control);
}

// The row's name takes %1, so a caller's own values start at %2 in the format.
void PackageLevelRow::trace(const kelm_string& format, const kelm_string& a1, const kelm_string& a2,
                            const kelm_string& a3) const {
    debug(format, look_.name, a1, a2, a3);
}

// Default for a row without parameters of its own: nothing is recognised.
bool PackageLevelRow::rowParameter(const kelm_string&, const kelm_string&) { return false; }

void PackageLevelRow::rowSettings(kelm_stringlist&) const {}

// Runs after each package revertive, including those that leave the index unchanged or arrive
// before the level.
void PackageLevelRow::afterPackageRevertive() {}

// Receives every revertive that is not for the package slot, whatever its kind; a row that watches
// further slots picks out its own here.
void PackageLevelRow::otherRevertive(const revertiveNotify&) {}
