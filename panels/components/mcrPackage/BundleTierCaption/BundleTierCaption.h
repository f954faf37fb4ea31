// One tile of the package summary grid: one package, that is one slot of the package
// infodriver. It shows the package's router name on a button, its title and circuit, its booking
// number coloured by whether the booking has run past its end and, for a source package, the
// video standard and aspect, the trace of its two SD/HD levels and the codec clean-feed lamp.
// Pressing the package button asks the parent to open the package's detail.
//
// The tile stays passive until its parent gives it instances, a slot and a direction; 200 ms
// after the last of these it registers for the slots it shows. The display then follows the
// revertives, plus a check every second while the package has a booking.
#pragma once

#include "kelm_package_formats.h"
#include "kelm_script_helper.h"

#include <set>

class BundleTierCaption : public kelm_script_helper {
public:
    BundleTierCaption(kelm_client_callback* host, const char* path);

    void buttonCallback(buttonNotify* notify) override;
    void revertiveCallback(revertiveNotify* notify) override;
    kelm_string parentCallback(parentNotify* notify) override;
    void timerCallback(int id) override;

private:
    // ---- Parent commands ----------------------------------------------------------------------
    void setLayout(const kelm_string& name);
    void packageChanged(bool titleChanged);

    // ---- Set-up (timer 1) -----------------------------------------------------------------------
    void clearTile();
    void setUp();
    void setUpSourcePackage();
    void hideSourceParts();
    void registerAndPoll(int device, int slot);

    // ---- Revertives ---------------------------------------------------------------------------
    bool isSlotOf(const revertiveNotify& revertive, int device, int wantedSlot) const;
    void showTitleRecord(const kelm_string& text);
    void showSourceFormat(const kelm_string& text);
    void showPackageList(const kelm_string& text);
    void showAutoTitle(const kelm_string& text);

    // ---- Booking check (timer 2) --------------------------------------------------------------
    void checkBooking();
    void reportBooking(int expired);
    bool isReadonly() const;

    kelm_string routerInstance;
    int routerDevice;
    kelm_string titleInstance;
    int titleDevice;
    kelm_string packageInstance;
    int packageDevice;
    int slot;
    int direction;
    kelm_string layout;

    // Stored for the parent; the display uses the fixed colours these start with.
    kelm_string sceAutoStyle;
    kelm_string sceManualStyle;
    kelm_string titleStyle;
    kelm_string bkgCurrentStyle;
    kelm_string bkgEndStyle;
    kelm_string bkgPastStyle;

    kelm_string packageName;
    PackageTitleRecord titleRecord;
    kelm_string standard;
    kelm_string aspect;
    int sdhdIndex1;
    int sdhdIndex2;
    int sdhdDevice1;
    int sdhdDevice2;
    kelm_string sdhdName1;
    kelm_string sdhdName2;
    int formatDevice;
    int autoTitleDevice;
    int autoTitleSlot;
    int expired;  // 1 while the booking is past its grace time
    // The package (slot, instances or kind) changed and the set-up for it has not run: the tile
    // still shows the package before, so a press would open a package other than the one shown.
    bool setUpDue = false;

    // Devices registered during the current set-up: a second slot on one of them is added to
    // the first instead of replacing it.
    std::set<int> registeredThisSetUp;
};
