/*
 * Turns parent commands into one delayed set-up of the tile, then paints it from the revertives
 * that set-up asks for. A changed slot, direction, title instance or package instance marks the
 * tile as due and starts a short timer. When the timer fires, the tile is either blanked or
 * cleared, registered and polled. Each answer is matched by device and slot and handed to one
 * display method. A title record with a booking also starts a one-second check that colours the
 * booking label and reports the expiry state to the host. Presses of the package button are passed
 * to the host, except while a set-up is due.
 */
#include "BundleTierCaption.h"

#include "booking_state.h"
#include "kelm_export.h"

namespace {

// Each layout is loaded under this one panel id, so the control calls and the button filter stay
// valid when the layout changes.
const char* const ownPanel = "1";

const char* const packageButton = "PKG_BTN";
const char* const packageDetail = "PKG_DETAIL";
const char* const titleLabel = "LBL_TITLE";
const char* const circuitLabel = "LBL_CIRCUIT";
const char* const bookingLabel = "LBL_BKG";
const char* const standardLabel = "LBL_STANDARD";
const char* const trace = "TRACE";
const char* const cleanFeedLamp = "CF_STATUS";

// This must match the name the parent sends, character for character. It selects the read-only
// colours in isReadonly and is also the file name that setLayout builds,
// layouts/BundleTierCaptionReadonly.kelm_ui.
const char* const readonlyLayout = "BundleTierCaptionReadonly";

// Each set-up resolves these names to device numbers again. The two SD/HD names are also handed to
// the trace control as they stand.
const char* const sdhdInstance1 = "Q7_Rtr_SDHD1";
const char* const sdhdInstance2 = "Q7_Rtr_SDHD2";
const char* const autoTitleInstance = "Q7_Rtr_AutoTitleID";
const char* const sourceFormatInstance = "Q7_Rtr_SceFormatID";

enum timerId {
    setUpTimer = 1,    // one set-up 200 ms after the last configuring parameter
    bookingTimer = 2,  // the booking check, every second while the package has a booking
};
const int setUpDelayMs = 200;
const int bookingCheckMs = 1000;

// The numbers matter: the parent sends them as integers, the launch message carries them, and
// setUp passes the direction straight to routerName to pick which names are searched.
enum packageDirection { sourcePackage = 0, destinationPackage = 1 };

// Source packages up to this slot have a level list, an auto-title flag and a clean-feed lamp.
const int lastListedSourcePackage = 80;

// Stands for a device, slot or direction that has not been given. isSlotOf rejects it, so a
// revertive can never match an unset device or slot.
const int notConfigured = -1;

// Returns nullptr for a code outside 0 to 2. The caller must test for that; showSourceFormat then
// leaves the background as it is.
const char* standardColour(int standard) {
    switch (standard) {
        case 0: return "dark grey";
        case 1: return "magenta";
        case 2: return "cyan";
        default: return nullptr;
    }
}

}  // namespace

BundleTierCaption::BundleTierCaption(kelm_client_callback* host, const char* path)
    : kelm_script_helper(host, path),
      routerDevice(notConfigured),
      titleDevice(notConfigured),
      packageDevice(notConfigured),
      slot(notConfigured),
      direction(notConfigured),
      bkgCurrentStyle("white"),
      bkgEndStyle("#ffaa00"),
      bkgPastStyle("red"),
      sdhdIndex1(0),
      sdhdIndex2(0),
      sdhdDevice1(notConfigured),
      sdhdDevice2(notConfigured),
      formatDevice(notConfigured),
      autoTitleDevice(notConfigured),
      autoTitleSlot(notConfigured),
      expired(0) {
    introspection.events({"notify=*"})
        .commands({"myParam=[value]"})
        .setting("rtrinstance", routerInstance)
        .setting("titleinstance", titleInstance)
        .setting("pkginstance", packageInstance)
        .setting("slot", slot)
        .setting("direction", direction)
        .setting("layout", layout)
        .setting("bookedtime", expired, ComponentIntrospection::byName);
}

// ---------------------------------------------------------------------------------------------
// Operator events
// ---------------------------------------------------------------------------------------------

void BundleTierCaption::buttonCallback(buttonNotify* notify) {
    // Presses of other controls on the tile end here; only the package button opens the detail.
    if (notify->panel() != ownPanel || notify->id() != packageButton) {
        return;
    }
    // One press is one request for the detail: the release of the same press asks nothing more.
    if (notify->command() == "button" && notify->value() == "released") {
        return;
    }
    // This holds from the change until the set-up timer fires. The members already describe the
    // new package while the button still carries the old name.
    if (setUpDue) {
        debug("BundleTierCaption >>>>>> launch refused: waits for the set-up of slot %1", kelm_string(slot));
        return;
    }
    // The receiver reads the fields by position: package instance, slot, direction, title
    // instance. Slot 12 of a source package gives launchpkgdetail=<package>,12,0,<title>.
    const kelm_string launch = kelm_string("launchpkgdetail=%1,%2,%3,%4")
                                   .arg(packageInstance)
                                   .arg(slot)
                                   .arg(direction)
                                   .arg(titleInstance);
    hostNotify(launch);
    debug("BundleTierCaption >>>>>> launchpkgdetail=%1,%2,%3,%4", packageInstance, kelm_string(slot),
          kelm_string(direction), titleInstance);
}

// ---------------------------------------------------------------------------------------------
// Parent commands
// ---------------------------------------------------------------------------------------------

kelm_string BundleTierCaption::parentCallback(parentNotify* notify) {
    const kelm_string command = notify->command();
    const kelm_string value = notify->value();

    if (command == "rtrinstance") {
        storeInstance(value, routerInstance, routerDevice);
    } else if (command == "titleinstance") {
        // A command that changes nothing must not mark the tile as due, or a repeated instance
        // would block the button and blank the display for no gain.
        if (storeInstance(value, titleInstance, titleDevice)) {
            packageChanged(true);
            timerStart(setUpTimer, setUpDelayMs);
        }
    } else if (command == "pkginstance") {
        if (storeInstance(value, packageInstance, packageDevice)) {
            // The title record comes from the title device, so a new package instance leaves it
            // valid and the booking check may go on.
            packageChanged(false);
            timerStart(setUpTimer, setUpDelayMs);
        }
    } else if (command == "slot") {
        // A parent that sends slot=12 and then direction=1 within 200 ms gets one set-up, which
        // sees both values.
        if (value.toInt() != slot) {
            slot = value.toInt();
            packageChanged(true);
            timerStart(setUpTimer, setUpDelayMs);
        }
    } else if (command == "direction") {
        // Sending the same direction again still runs a set-up, but without marking the tile as
        // due, so the button keeps working meanwhile.
        if (value.toInt() != direction) {
            packageChanged(false);
        }
        direction = value.toInt();
        timerStart(setUpTimer, setUpDelayMs);
    } else if (command == "layout") {
        setLayout(value);
    } else if (command == "SceAutoStyle") {
        sceAutoStyle = value;
    } else if (command == "SceManualStyle") {
        sceManualStyle = value;
    } else if (command == "TitleStyle") {
        titleStyle = value;
    } else if (command == "BkgCurrentStyle") {
        bkgCurrentStyle = value;
    } else if (command == "BkgEndStyle") {
        bkgEndStyle = value;
    } else if (command == "BkgPastStyle") {
        bkgPastStyle = value;
    }
    // Every command gets this empty reply, and one that matches no name above changes nothing.
    return kelm_string();
}

// Until the set-up for the new package the tile shows the one before. Its booking belongs to
// that package: checked on, it would be reported as the new slot's.
void BundleTierCaption::packageChanged(bool titleChanged) {
    // Only the set-up timer clears this flag, so every caller has to start that timer as well.
    // Otherwise the package button would go on refusing presses.
    setUpDue = true;
    if (titleChanged) {
        timerStop(bookingTimer);
        titleRecord = PackageTitleRecord();
        expired = 0;
    }
}

void BundleTierCaption::setLayout(const kelm_string& name) {
    // No layout is named "": a parent that has none to give leaves the tile's own in place.
    if (name.isEmpty()) {
        return;
    }
    // Compared before the name is overwritten. The layout starts empty, so the first name given
    // counts as a change. The package stays the same here, which is why the tile is not marked as
    // due.
    const bool changed = name != layout;
    layout = name;
    panelShow(ownPanel, kelm_string("layouts/%1.kelm_ui").arg(layout), "");
    // A different layout brings new controls that know nothing of the package yet, and the slots
    // answer only when they change: without a new registration and poll a tile that its summary
    // grid switches to the read-only layout would stay blank.
    if (changed) {
        timerStart(setUpTimer, setUpDelayMs);
    }
}

// ---------------------------------------------------------------------------------------------
// Timers
// ---------------------------------------------------------------------------------------------

void BundleTierCaption::timerCallback(int id) {
    if (id == setUpTimer) {
        // Stopping the timer makes the set-up run once for each burst of commands.
        timerStop(id);
        setUpDue = false;
        // The router device is not required: without it the tile still works, with an empty
        // package button. A slot below 1 covers both the unset value and 0.
        if (titleDevice == notConfigured || packageDevice == notConfigured || slot < 1) {
            clearTile();
        } else {
            setUp();
        }
    } else if (id == bookingTimer) {
        checkBooking();
    } else {
        timerStop(id);
    }
}

// Leaves the tile blank and its button disabled. The booking check has to stop too: after a change
// of package instance alone it is still running, and its next tick would colour the empty label
// and report a booking.
void BundleTierCaption::clearTile() {
    timerStop(bookingTimer);
    expired = 0;
    textPut("text", "", ownPanel, packageButton);
    controlDisable(ownPanel, packageButton);
    textPut("text", "", ownPanel, standardLabel);
    textPut("colour.background", "grey", ownPanel, standardLabel);
    controlDisable(ownPanel, standardLabel);
    textPut("text", "", ownPanel, titleLabel);
    controlDisable(ownPanel, titleLabel);
    textPut("text", "", ownPanel, circuitLabel);
    textPut("colour.background", "white", ownPanel, circuitLabel);
    controlDisable(ownPanel, circuitLabel);
    textPut("text", "", ownPanel, bookingLabel);
    controlDisable(ownPanel, bookingLabel);
    controlHide(ownPanel, trace);
    controlHide(ownPanel, cleanFeedLamp);
}

// Blanks the labels before polling, because they are filled only as answers arrive. Until then the
// old package's text would stand under the new name.
void BundleTierCaption::setUp() {
    // Must come before the first registration. With the set empty, the first slot on each device
    // replaces what an earlier set-up registered there.
    registeredThisSetUp.clear();

    controlEnable(ownPanel, packageDetail);
    textPut("text", "", ownPanel, packageDetail);
    controlEnable(ownPanel, standardLabel);
    textPut("text", "", ownPanel, standardLabel);
    textPut("colour.background", "grey", ownPanel, standardLabel);
    controlEnable(ownPanel, titleLabel);
    textPut("text", "", ownPanel, titleLabel);
    controlEnable(ownPanel, circuitLabel);
    textPut("text", "", ownPanel, circuitLabel);
    textPut("colour.background", "white", ownPanel, circuitLabel);
    controlEnable(ownPanel, bookingLabel);
    textPut("text", "", ownPanel, bookingLabel);

    registerAndPoll(titleDevice, slot);

    controlEnable(ownPanel, packageButton);
    // A name the router does not have shows an empty button, not the previous package's name.
    packageName = kelm_string();
    if (routerDevice != notConfigured) {
        routerName(routerDevice, direction, slot, packageName);
    }
    textPut("text", packageName, ownPanel, packageButton);
    debug("BundleTierCaption >>>>>> Pkg index is %1 & name is %2", kelm_string(slot), packageName);

    sdhdDevice1 = lookupDevice(sdhdInstance1);
    sdhdDevice2 = lookupDevice(sdhdInstance2);
    autoTitleDevice = lookupDevice(autoTitleInstance);
    // Only a listed source package has an auto-title flag to follow.
    autoTitleSlot = notConfigured;

    if (direction == sourcePackage) {
        setUpSourcePackage();
    } else {
        hideSourceParts();
    }
}

// Every source package follows its format. Slots 1 to 80 add the package list, the auto-title flag
// and the lamp, while slot 81 and up stop after the format.
void BundleTierCaption::setUpSourcePackage() {
    formatDevice = lookupDevice(sourceFormatInstance);
    registerAndPoll(formatDevice, slot);
    if (slot > lastListedSourcePackage) {
        hideSourceParts();
        return;
    }
    registerAndPoll(packageDevice, slot);
    // The flag's slot is computed from the package slot, so its revertives must be compared with
    // autoTitleSlot and not with slot.
    autoTitleSlot = AutoTitleFlag::slotOf(slot);
    registerAndPoll(autoTitleDevice, autoTitleSlot);
    // The lamp gets its instance and slot before it is shown. The trace is not shown here; it
    // waits for the package list to say which levels are set.
    textPut("ScePkgInstance", packageInstance, ownPanel, cleanFeedLamp);
    textPut("slot", kelm_string(slot), ownPanel, cleanFeedLamp);
    controlShow(ownPanel, cleanFeedLamp);
}

void BundleTierCaption::hideSourceParts() {
    controlHide(ownPanel, trace);
    controlHide(ownPanel, cleanFeedLamp);
    // Takes back the blue that an auto-title flag may have given the previous package's name.
    textPut("colour.text", "black", ownPanel, packageButton);
}

void BundleTierCaption::registerAndPoll(int device, int wantedSlot) {
    // A register without 'ADD' replaces what the tile had on that device, so when two of the
    // tile's slots share one infodriver the second is added to the first.
    const bool add = registeredThisSetUp.count(device) != 0;
    registeredThisSetUp.insert(device);
    infoRegister(device, wantedSlot, wantedSlot, add);
    infoPoll(device, wantedSlot, wantedSlot);
}

// ---------------------------------------------------------------------------------------------
// Revertives
// ---------------------------------------------------------------------------------------------

bool BundleTierCaption::isSlotOf(const revertiveNotify& revertive, int device, int wantedSlot) const {
    // The members are compared as they are now, so once the parent has changed the slot, late
    // answers for the old slot no longer match, even before the set-up runs.
    return device != notConfigured && wantedSlot >= 1 && revertive.device() == device &&
           revertive.index() == wantedSlot;
}

void BundleTierCaption::revertiveCallback(revertiveNotify* notify) {
    // Only infodriver revertives carry the slot texts parsed below.
    if (notify->kind() != kelmKindInfo) {
        return;
    }
    // The first slot that matches takes the revertive.
    if (isSlotOf(*notify, titleDevice, slot)) {
        showTitleRecord(notify->text());
    } else if (isSlotOf(*notify, formatDevice, slot)) {
        // formatDevice keeps its value from an earlier source set-up, so a tile that now shows a
        // destination package has to drop such a revertive here.
        if (direction == sourcePackage) {
            showSourceFormat(notify->text());
        }
    } else if (isSlotOf(*notify, packageDevice, slot)) {
        showPackageList(notify->text());
    } else if (isSlotOf(*notify, autoTitleDevice, autoTitleSlot)) {
        if (!isReadonly()) {
            showAutoTitle(notify->text());
        }
    }
}

void BundleTierCaption::showTitleRecord(const kelm_string& text) {
    titleRecord = PackageTitleRecord(text);
    textPut("text", titleRecord.title(), ownPanel, titleLabel);
    textPut("text", titleRecord.bookingNumber(), ownPanel, bookingLabel);
    // With a booking, the colour and the report come from the first check a second later. Without
    // one there is nothing to check, so both are settled at once.
    if (titleRecord.hasBooking()) {
        timerStart(bookingTimer, bookingCheckMs);
    } else {
        timerStop(bookingTimer);
        textPut("colour.background", isReadonly() ? "black" : "white", ownPanel, bookingLabel);
        // Takes back an earlier report of 1 when the booking is removed from the slot.
        reportBooking(0);
    }
    // The circuit label of source slots 1 to 80 stays blank as setUp left it; slot 81 and every
    // destination package fill it.
    if (direction == destinationPackage || (direction == sourcePackage && slot > lastListedSourcePackage)) {
        textPut("text", titleRecord.circuit(), ownPanel, circuitLabel);
    }
}

void BundleTierCaption::showSourceFormat(const kelm_string& text) {
    const SourceFormatRecord record(text);
    standard = record.standardText();
    aspect = record.aspectText();
    debug("BundleTierCaption::Format_Revertive standard=%1 and aspect=%2", standard, aspect);
    if (const char* colour = standardColour(record.standard())) {
        textPut("colour.background", colour, ownPanel, standardLabel);
    }
    // Aspect 0 shows a dash. A code without a name leaves the label's text unchanged.
    if (record.aspect() == 0) {
        textPut("text", "-", ownPanel, standardLabel);
    } else if (!SourceFormatRecord::aspectName(record.aspect()).isEmpty()) {
        textPut("text", SourceFormatRecord::aspectName(record.aspect()), ownPanel, standardLabel);
    }
}

// Chooses what the trace control follows from the two SD/HD source indexes, where 0 means that the
// level is not set.
void BundleTierCaption::showPackageList(const kelm_string& text) {
    const BundleTierList list(text);
    sdhdIndex1 = list.item(BundleTierList::sdhdSourceItem1);
    sdhdIndex2 = list.item(BundleTierList::sdhdSourceItem2);
    debug("BundleTierCaption::Pkg_Revertive SDHD1=%1 and SDHD2=%2", kelm_string(sdhdIndex1), kelm_string(sdhdIndex2));

    if (sdhdIndex1 == 0 && sdhdIndex2 == 0) {
        controlHide(ownPanel, trace);
        return;
    }
    // Level 1 wins when it is set. With indexes 0 and 57 the trace gets the second instance and
    // source 57; with 12 and 57 it gets the first instance and source 12.
    const bool firstLevel = sdhdIndex1 != 0;
    controlShow(ownPanel, trace);
    textPut("instance", firstLevel ? sdhdInstance1 : sdhdInstance2, ownPanel, trace);
    textPut("source", kelm_string(firstLevel ? sdhdIndex1 : sdhdIndex2), ownPanel, trace);
    textPut("readonly", "true", ownPanel, trace);
    if (sdhdIndex1 == 0 || sdhdIndex2 == 0) {
        return;
    }
    // Both levels set: the trace follows level 1, styled by whether level 2 carries the same source.
    sdhdName1 = kelm_string();
    // Both names are emptied so that one left from the previous list cannot enter the comparison.
    sdhdName2 = kelm_string();
    routerName(sdhdDevice1, 0, sdhdIndex1, sdhdName1);
    routerName(sdhdDevice2, 0, sdhdIndex2, sdhdName2);
    // Names are compared, not indexes, since each level has its own router: index 12 on one and 57
    // on the other count as the same source if their names agree.
    textPut("stylesheet.source", sdhdName1 == sdhdName2 ? "mcr_BundleTierCaption" : "mcr_BundleTierDifferent",
            ownPanel, trace);
}

void BundleTierCaption::showAutoTitle(const kelm_string& text) {
    textPut("colour.text", AutoTitleFlag::isOn(text) ? "blue" : "black", ownPanel, packageButton);
}

// ---------------------------------------------------------------------------------------------
// Booking check
// ---------------------------------------------------------------------------------------------

void BundleTierCaption::checkBooking() {
    // The state is worked out afresh on each tick, so it moves on without a new revertive. For a
    // booking that ends at 18:00, 18:00 sharp is still current, later times are ended, and from
    // 18:00 plus the grace minutes it is past.
    switch (bookingStateAt(kelm_dateTime::now(), titleRecord)) {
        case BookingState::past:
            textPut("colour.background", "red", ownPanel, bookingLabel);
            reportBooking(1);
            break;
        case BookingState::ended:
            textPut("colour.background", "#ffaa00", ownPanel, bookingLabel);
            // Within the grace time only the colour changes; the host still hears 0.
            reportBooking(0);
            break;
        case BookingState::current:
            textPut("colour.background", isReadonly() ? "black" : "white", ownPanel, bookingLabel);
            // The read-only layout has a black label here, so its text must turn white to stay
            // legible.
            textPut("colour.text", isReadonly() ? "white" : "black", ownPanel, bookingLabel);
            reportBooking(0);
            break;
    }
}

// Notifies on every call, so the host hears from a booked tile each second even when nothing
// changed. Slot 12 past its grace time sends bookedtime=12,1.
void BundleTierCaption::reportBooking(int expiredNow) {
    expired = expiredNow;
    hostNotify(kelm_string("bookedtime=%1,%2").arg(slot).arg(expired));
}

// An empty layout, as before the parent names one, counts as not read-only.
bool BundleTierCaption::isReadonly() const { return layout == readonlyLayout; }

KELM_CLIENT_SCRIPT(BundleTierCaption)
