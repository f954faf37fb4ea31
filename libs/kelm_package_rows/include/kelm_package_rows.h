// One level row of the package editor page. The editor places a row per level of a package as a
// named child control; the row reads its level's router index from the package slot, shows the
// index with its names, caption and direction, reports every index it shows ("index=<level>,
// <index>") so the editor can build the list it saves, and reports a press of its caption
// ("leveldata=...") so the editor can select the level for editing.
//
// PackageLevelRow holds all of that; the two row plug-ins differ only in their look (layout,
// label colours, direction images), in where the names come from, and in the destination lock
// display of the package level row (DestinationLockLamp), which it adds through the hooks below.
#pragma once

#include "kelm_package_formats.h"
#include "kelm_script_helper.h"

// What tells the two kinds of row apart.
struct PackageRowLook {
    const char* name;             // the plug-in's name, first word of its debug lines
    const char* layoutFile;       // shown in panel 1 at construction
    const char* labelBackground;  // normal background of the index and name labels
    const char* forwardImage;     // direction 0
    const char* reverseImage;     // direction 1
    // The name database of the index: byDirection reads the short name from database
    // <direction> and the long name from <direction> + 2; any other value is the one database
    // whose name goes on both labels.
    int nameDatabase;
    static constexpr int byDirection = -1;
};

class PackageLevelRow : public kelm_script_helper {
public:
    PackageLevelRow(kelm_client_callback* host, const char* path, const PackageRowLook& look);

    void buttonCallback(buttonNotify* notify) override;
    void revertiveCallback(revertiveNotify* notify) override;
    kelm_string parentCallback(parentNotify* notify) override;
    void timerCallback(int id) override;

    enum Timer { registerTimer = 1 };

protected:
    // A parameter the common row does not know; true when handled.
    virtual bool rowParameter(const kelm_string& command, const kelm_string& value);
    // "return=all" lines of the row's own, placed after "deviceinstance=".
    virtual void rowSettings(kelm_stringlist& lines) const;
    // Runs after every revertive of the package slot, whether or not the index changed.
    virtual void afterPackageRevertive();
    // Any revertive that is not the package slot's.
    virtual void otherRevertive(const revertiveNotify& revertive);

    int direction() const { return direction_; }
    int currentIndex() const { return currentIndex_; }
    void trace(const kelm_string& format, const kelm_string& a1 = kelm_string(),
               const kelm_string& a2 = kelm_string(), const kelm_string& a3 = kelm_string()) const;

private:
    bool isPackageSlot(const revertiveNotify& revertive) const;
    void packageRevertive(const revertiveNotify& revertive);
    void showIndex(int index);
    void lookUpNames(int index);
    void showDirection();
    void showSelected(bool selected);
    void colour(const char* control, const char* background, const char* text);

    const PackageRowLook& look_;
    kelm_string packageInstance_;
    int packageDevice_;
    int packageSlot_;
    int direction_;
    int level_;
    kelm_string levelCaption_;
    kelm_string routerInstance_;
    int routerDevice_;
    bool readOnly_;
    int currentIndex_;
    kelm_string shortName_;
    kelm_string longName_;
    BundleTierList package_;
};

// The destination lock of a destination-package level (DestLockState): two lock infodrivers,
// router indexes up to 4096 on the first and the others on the second at index - 4096. The lamp
// is the row's Lbl_Lock: shown only on the destination side with an index set, "M", "C" or "F"
// on red for the three locks, empty grey for none.
class DestinationLockLamp {
public:
    explicit DestinationLockLamp(kelm_script_helper& row, const char* name);

    // lockinstance1 / lockinstance2; true when the command was one of them.
    bool parameter(const kelm_string& command, const kelm_string& value);
    void settings(kelm_stringlist& lines) const;
    // Shows and watches the lock slot of index on the destination side (direction 1); hides the
    // lamp and drops the lock registration otherwise.
    void follow(int direction, int index);
    // A lock revertive of the slot being watched sets the lamp; true when it was one.
    bool revertive(const revertiveNotify& revertive);

private:
    void watch(int device, int slot);
    void clear();

    kelm_script_helper& row_;
    const char* name_;
    kelm_string instance1_;
    kelm_string instance2_;
    int device1_;
    int device2_;
    int registeredDevice_;
    int registeredSlot_;
};

// The row's lock lamp control and its look with no lock.
namespace packageRowControls {
extern const char* const ownPanel;
extern const char* const lockLamp;
extern const char* const noLockColour;
}  // namespace packageRowControls
