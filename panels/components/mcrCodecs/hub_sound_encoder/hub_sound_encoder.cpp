/*
 * Drives one codec's button from two inputs: parameters from the parent, which choose the codec,
 * and slot changes from the infodrivers, which carry its state. A new instance makes
 * loadCodecConfig read the settings, register and poll the slots and draw the layout. Each later
 * change is matched by device and slot in revertiveCallback and handed to one of the show methods.
 * These share the last status, caller, dialled number, cause and direction, because what one slot
 * displays can depend on what another reported earlier. A slot of 0 means there is none. Before
 * another codec is loaded, forgetCodec must drop everything held for the previous one.
 */
#include "hub_sound_encoder.h"

#include "kelm_export.h"
#include "kelm_router_formats.h"

namespace {

// The layout is loaded into this panel, and buttonCallback ignores events from other panels.
const char* const ownPanel = "1";
const char* const codecButton = "CODEC";
const char* const selectedSheet = "mcrAudioCodecButton_Selected";
const char* const unselectedSheet = "mcrAudioCodecButton_Unselected";

// timerCallback tells the two timers apart by these ids and stops a timer with another id.
const int doublePressTimer = 2;
// Counted from the latest press, because every press starts the timer again.
const int doublePressWindowMs = 400;
const int flashTimer = 3;
// One change of sheet per period, so a full cycle of both sheets takes 1600 ms.
const int flashPeriodMs = 800;

// On the ISDN status infodriver the codec's line-status flag sits 100 slots above its status.
const int lineFlagOffset = 100;
// The one direction value treated as outgoing; all others, including the initial 0, count as
// incoming.
const int outgoingDirection = 2;

// Where the calling-line and dialled numbers are named: a studio book or the master-control one.
struct PhoneBook {
    // A number is found in the index database, and the position found there is then read in the
    // name database. Both must therefore list their entries in the same order.
    int indexDevice;
    int indexDatabase;
    int nameDevice;
    int nameDatabase;
};
const PhoneBook studioBook{299, 1, 299, 3};
const PhoneBook mcrBook{135, 1, 136, 2};

// Numbers this short are extensions: shown as they are, never looked up.
const int longestUnnamedNumber = 4;
// The dialled number carries a 5-character dialling prefix that the phone book does not hold.
const int diallingPrefixLength = 5;
// What the manual-configuration codec reports as its caller while the number is keyed by hand.
const char* const manualConfigCaller = "zzzKELM_Manual_Config";

}  // namespace

// The four devices looked up here are shared by all codecs, so one lookup is enough. The codec's
// own device has to wait for the instance parameter, and loaded stays false until then so that the
// first load does not try to forget a codec.
hub_sound_encoder::hub_sound_encoder(kelm_client_callback* host, const char* path)
    : kelm_script_helper(host, path),
      database("mcr"),
      codecDevice(0),
      combinerDevice(0),
      queue1Device(0),
      queue2Device(0),
      isdnStatusDevice(0),
      queueDevice(0),
      queueSlot(0),
      statusSlot(0),
      cliSlot(0),
      numberSlot(0),
      framingSlot(0),
      causeSlot(0),
      isdnDirection(0),
      pressCount(0),
      flashPhase(false),
      loaded(false),
      layoutShown(false) {
    introspection.events({"notify=*"}).setting("database", database);
    combinerDevice = lookupDevice("Q7_Rtr_Combiner");
    queue1Device = lookupDevice("Q7_Rtr_CFQueueID1");
    queue2Device = lookupDevice("Q7_Rtr_CFQueueID2");
    isdnStatusDevice = lookupDevice("Q7_ISDN_StatusID");
}

// ---- parameters -------------------------------------------------------------------------------

kelm_string hub_sound_encoder::parentCallback(parentNotify* notify) {
    const kelm_string command = notify->command();
    const kelm_string value = notify->value();

    if (command == "instance") {
        // Repeating the current instance does nothing; a reload would drop and renew every
        // registration and lose a press already counted.
        if (value != instance) {
            instance = value;
            loadCodecConfig();
        }
    } else if (command == "selected_instance") {
        selectedInstance = value;
        showSelection();
    } else if (command == "database") {
        // Takes effect with the next number that arrives; numbers already on screen are not looked
        // up again.
        database = value;
    }
    return kelm_string();
}

// The unregistering reads the old codec's devices and status offset, so it has to come before
// those members are cleared.
void hub_sound_encoder::forgetCodec() {
    // Whatever the codec before had and the new one lacks (a setting, a slot, a queue, a layout)
    // must not be read, shown or pressed as the new codec's: its registrations go, and its
    // settings, slots, texts, flash and first press with them.
    if (codecDevice > 0) {
        infoUnregister(codecDevice);
    }
    if (queueDevice > 0) {
        infoUnregister(queueDevice);
    }
    if (codec.statusOffset != 0 && isdnStatusDevice > 0) {
        infoUnregister(isdnStatusDevice);
    }
    codec = CodecInstanceConfig();
    profile = CodecTypeProfile();
    queueDevice = 0;
    queueSlot = 0;
    statusSlot = cliSlot = numberSlot = framingSlot = causeSlot = 0;
    statusText = cliText = numberText = causeText = numberControl = kelm_string();
    isdnDirection = 0;
    pressCount = 0;
    timerStop(doublePressTimer);
    timerStop(flashTimer);
    flashPhase = false;
}

// The order matters: the instance settings give the status offset and the queue, and the type's
// display settings must be read before the layout is drawn and the slots are looked up, since both
// use names from the profile.
void hub_sound_encoder::loadCodecConfig() {
    if (loaded) {
        forgetCodec();
    }
    loaded = true;
    codecDevice = lookupDevice(instance);
    codec = CodecInstanceConfig::read(instance);
    // The line-status flag lies lineFlagOffset slots after the status slot; an offset that leaves
    // no room for it is no ISDN status at all.
    if (!boundedSum(codec.statusOffset, lineFlagOffset)) {
        debug("hub_sound_encoder >>>>>> StatusIDOffset %1 of %2 has no line-status slot: no ISDN status",
              kelm_string(codec.statusOffset), instance);
        // Zero is what the registration, press and status code test, so this one assignment turns
        // off all ISDN status handling for the codec.
        codec.statusOffset = 0;
    }
    registerIsdnStatus();
    registerQueue();
    profile.readDisplaySettings(codec.type);
    showCodecLayout();
    profile.readCauseSetting(codec.type);

    registerCodecSlot(profile.statusParam, statusSlot);
    registerCodecSlot(profile.cliParam, cliSlot);
    registerCodecSlot(profile.numberParam, numberSlot);
    registerCodecSlot(profile.framingParam, framingSlot);
    registerCodecSlot(profile.causeParam, causeSlot);

    debug("hub_sound_encoder >>>>>> iDev=%1, iStatusSlot=%2, iPeerSlot=%3, iFramedSlot=%4, type=%5, "
          "iNumDialledSlot=%6 ",
          kelm_string(codecDevice), kelm_string(statusSlot), kelm_string(cliSlot), kelm_string(framingSlot),
          codec.type, kelm_string(numberSlot));
}

// Offset 7 watches slot 7 for the direction and slot 107 for the line flag. The first registration
// passes false and the later ones true, so that they are added to it on the same device.
void hub_sound_encoder::registerIsdnStatus() {
    if (codec.statusOffset == 0) {
        return;
    }
    infoRegister(isdnStatusDevice, codec.statusOffset, codec.statusOffset, false);
    infoPoll(isdnStatusDevice, codec.statusOffset, codec.statusOffset);
    const int flagSlot = codec.statusOffset + lineFlagOffset;
    infoRegister(isdnStatusDevice, flagSlot, flagSlot, true);
    infoPoll(isdnStatusDevice, flagSlot, flagSlot);
    // A codec without a call timer has no slot to watch; slot 0 is not one.
    if (codec.callTimerSlot > 0) {
        infoRegister(isdnStatusDevice, codec.callTimerSlot, codec.callTimerSlot, true);
        infoPoll(isdnStatusDevice, codec.callTimerSlot, codec.callTimerSlot);
    }
}

// Queue number 4097 becomes slot 1 of the second queue device. With an invalid number queueSlot
// stays 0, and revertiveCallback then matches no queue at all.
void hub_sound_encoder::registerQueue() {
    const DevicePairSlot at = splitOverDevicePair(codec.queueNumber, DevicePairRange::openEnded);
    if (!at.isValid()) {
        return;
    }
    queueDevice = at.device == DevicePairSlot::first ? queue1Device : queue2Device;
    queueSlot = at.slot;
    infoRegister(queueDevice, queueSlot, queueSlot, false);
    infoPoll(queueDevice, queueSlot, queueSlot);
}

void hub_sound_encoder::showCodecLayout() {
    if (!profile.hasLayout) {
        // The layout of the codec before would show its texts as this one's.
        if (layoutShown) {
            panelDestroy(ownPanel);
            layoutShown = false;
        }
        return;
    }
    layoutShown = true;
    // Destroying the panel first removes the texts and control states left by an earlier layout.
    panelDestroy(ownPanel);
    panelShow(ownPanel, kelm_string("devicetype_layouts/%1.kelm_ui").arg(profile.layoutName), kelm_string());
    textPut("instance", instance, ownPanel, "LINE_STATUS");
    textPut("parameter", profile.statusParam, ownPanel, "LINE_STATUS");
    // The first line's controls carry no number, so extra lines start at 2. Two lines give
    // LINE_STATUS2, CLI2, NUM_DIALLED2 and FRAMED2; a count of 1 or less gives none.
    for (int line = 2; line <= profile.lines; ++line) {
        for (const char* control : {"LINE_STATUS", "CLI", "NUM_DIALLED", "FRAMED"}) {
            textPut("instance", instance, ownPanel, kelm_string(control) + kelm_string(line));
        }
    }
    textPut("instance", codec.commsInstance.length() == 0 ? instance : codec.commsInstance, ownPanel, "COMMS");
    textPut("parameter", "Comms", ownPanel, "COMMS");
    textPut("text", codec.name, ownPanel, codecButton);
}

// The slot is written only after a successful lookup. A parameter that is not found leaves it at
// 0, which isCodecSlot never matches, so the feature stays silent for this codec.
void hub_sound_encoder::registerCodecSlot(const kelm_string& param, int& slot) {
    int found = 0;
    // The slot is always on the codec's own device, whatever device the lookup names.
    if (!lookupSlot(instance, param, nullptr, &found, nullptr)) {
        return;
    }
    slot = found;
    // Adds to the codec device's registrations, as up to five slots are watched on it.
    infoRegister(codecDevice, slot, slot, true);
    infoPoll(codecDevice, slot, slot);
}

// ---- presses and timers -----------------------------------------------------------------------

void hub_sound_encoder::buttonCallback(buttonNotify* notify) {
    if (notify->panel() != ownPanel || notify->id() != codecButton) {
        return;
    }
    // A key reports both halves of a tap; counting the release too would make every single tap
    // a double press.
    if (notify->value() == "released") {
        return;
    }
    pressed();
}

// Every press selects the codec, the second of a double press included. Presses are counted until
// the timer runs out, and each press restarts it: taps at 0, 300 and 600 ms all fall in one
// window.
void hub_sound_encoder::pressed() {
    hostNotify(kelm_string("instance=%1").arg(instance));
    hostNotify(kelm_string("cell.all.selected_instance=%1").arg(instance));
    ++pressCount;
    timerStart(doublePressTimer, doublePressWindowMs);
    if (codec.statusOffset != 0) {
        // Clears the line-status flag and ends the call-timer flash: the operator has seen it.
        infoWrite(isdnStatusDevice, "0", codec.statusOffset + lineFlagOffset, false);
        if (codec.callTimerSlot > 0) {
            infoWrite(isdnStatusDevice, "0", codec.callTimerSlot, false);
        }
    }
    // Tested for equality so that a third tap in the same window, which makes the count 3, does
    // not ask for a second adjustment.
    if (pressCount == 2) {
        hostNotify(kelm_string("adjust=%1").arg(kelm_string(codec.sceMono)));
    }
}

void hub_sound_encoder::timerCallback(int id) {
    if (id == doublePressTimer) {
        // No press came within the window, so the next one counts as a first press again.
        pressCount = 0;
        timerStop(doublePressTimer);
    } else if (id == flashTimer) {
        // The timer keeps firing until it is stopped, and each tick shows one of the two sheets
        // and prepares the other. The phase starts false, so a codec's first flash begins with the
        // unselected sheet.
        textPut("statesheet", flashPhase ? selectedSheet : unselectedSheet, ownPanel, codecButton);
        flashPhase = !flashPhase;
    } else {
        timerStop(id);
    }
}

// ---- revertives -------------------------------------------------------------------------------

bool hub_sound_encoder::isCodecSlot(const revertiveNotify& revertive, int slot) const {
    // Zero stands for a device or slot that was not found, so it must not match whatever the
    // revertive carries.
    return slot > 0 && codecDevice > 0 && revertive.device() == codecDevice && revertive.index() == slot;
}

// The first matching branch wins. The device is compared as well as the slot, since the same slot
// number can be in use on several devices.
void hub_sound_encoder::revertiveCallback(revertiveNotify* notify) {
    const revertiveNotify& r = *notify;
    const kelm_string text = r.text();
    if (queueSlot > 0 && queueDevice > 0 && r.device() == queueDevice && r.index() == queueSlot) {
        showQueueTop(text);
    } else if (isCodecSlot(r, statusSlot)) {
        showStatus(text);
    } else if (isCodecSlot(r, cliSlot) && !isDisconnected()) {
        // Not reached while the codec is disconnected, so a caller reported then is not stored in
        // cliText either.
        showCallingNumber(text);
    } else if (isCodecSlot(r, numberSlot)) {
        showNumberDialled(text);
    } else if (isCodecSlot(r, framingSlot)) {
        showFraming(text);
    } else if (isCodecSlot(r, causeSlot)) {
        showCause(text);
    } else if (isdnStatusDevice > 0 && r.device() == isdnStatusDevice && codec.statusOffset > 0) {
        if (r.index() == codec.statusOffset) {
            showIsdnDirection(text.toInt());
        } else if (r.index() == codec.statusOffset + lineFlagOffset) {
            // A press writes 0 to this slot; the background turns white only when that value comes
            // back here.
            textPut("colour.background", text.toInt() == 1 ? "yellow" : "white", ownPanel, "LINE_STATUS");
        } else if (codec.callTimerSlot > 0 && r.index() == codec.callTimerSlot) {
            showCallTimer(text.toInt());
        }
    }
}

void hub_sound_encoder::showQueueTop(const kelm_string& text) {
    const int top = CFQueueState(text).top();
    kelm_string name;
    // The name is looked up even for an empty queue, where top is 0, but the result is then
    // discarded and the control is blanked.
    routerName(combinerDevice, 1, top, name);
    showText("Q_TOP", top != 0 ? name : kelm_string());
}

void hub_sound_encoder::showStatus(const kelm_string& text) {
    statusText = text;
    showText("LINE_STATUS", statusText);
    // Without ISDN status the connected texts themselves give the direction. With it they fall
    // through to the last branch, where the direction slot decides.
    const bool noIsdnStatus = codec.statusOffset == 0;
    if (statusText == profile.disconnected) {
        controlHide(ownPanel, "FRAMED");
        // The cause may have arrived while the codec was still connected; showCause kept it for
        // this moment.
        showText("ZDC", causeText);
        showText("CLI", kelm_string());
        for (int line = 2; line <= profile.lines; ++line) {
            setLineControl("CLI", line, false);
            setLineControl("NUM_DIALLED", line, false);
        }
    } else if (statusText == profile.connectedIn && noIsdnStatus) {
        showText("DIRECTION", "IN");
        controlHide(ownPanel, "NUM_DIALLED");
        controlShow(ownPanel, "CLI");
    } else if (statusText == profile.connectedOut && noIsdnStatus) {
        showText("DIRECTION", "OUT");
        controlHide(ownPanel, "CLI");
        controlShow(ownPanel, "NUM_DIALLED");
    } else {
        // Handles every other status, and the connected ones when ISDN status is in use. The
        // direction slot may have reported before this status, so its stored value is applied to
        // the extra lines.
        controlShow(ownPanel, "FRAMED");
        showText("ZDC", kelm_string());
        const bool outgoing = isdnDirection == outgoingDirection;
        for (int line = 2; line <= profile.lines; ++line) {
            setLineControl("CLI", line, !outgoing);
            setLineControl("NUM_DIALLED", line, outgoing);
        }
    }
}

void hub_sound_encoder::showCallingNumber(const kelm_string& text) {
    cliText = text;
    numberControl = "CLI";
    if (!isComrex()) {
        showNumber(cliText, "CLI");
    } else {
        // This codec type's caller is never looked up in a phone book. When it is the
        // manual-configuration marker, the last dialled number stands in for it.
        showText("CLI", cliText == manualConfigCaller ? numberText : cliText);
    }
}

void hub_sound_encoder::showNumberDialled(const kelm_string& text) {
    numberText = text;
    numberControl = "NUM_DIALLED";
    if (!isComrex()) {
        showNumber(numberText, "NUM_DIALLED");
    } else if (cliText == manualConfigCaller) {
        // Together with showCallingNumber this makes the order of arrival irrelevant: whichever of
        // marker and number comes second puts the number on CLI.
        showText("CLI", numberText);
    }
}

void hub_sound_encoder::showFraming(const kelm_string& text) {
    // Stays null for a framing type other than enum or string, and the control then keeps its
    // sheet.
    const char* sheet = nullptr;
    if (profile.framingType == "enum") {
        // With framed 1 and not framed 3, 1 shows framed and 2 unframed, while 3 is an error on a
        // ComrexAccess and unframed elsewhere. Values outside the range, such as 0 or 4, show
        // unframed.
        const int value = text.toInt();
        const int framed = profile.framed.toInt();
        const int notFramed = profile.notFramed.toInt();
        if (value == framed) {
            sheet = "codec_framed";
        } else if (framed < value && value < notFramed) {
            sheet = "codec_unframed";
        } else if (value == notFramed && isComrex()) {
            sheet = "codec_error";
        } else {
            sheet = "codec_unframed";
        }
    } else if (profile.framingType == "string") {
        // Compared as text, so "01" does not equal a framed value of "1".
        sheet = text == profile.framed ? "codec_framed" : "codec_unframed";
    }
    if (sheet) {
        textPut("statesheet", sheet, ownPanel, "FRAMED");
    }
}

void hub_sound_encoder::showCause(const kelm_string& text) {
    // The text goes straight into causeText, even while connected, so that showStatus can display
    // it at the next disconnect.
    if (!callClearCauseText(text.toInt(), causeText)) {
        return;
    }
    if (isDisconnected()) {
        showText("ZDC", causeText);
    }
}

void hub_sound_encoder::showIsdnDirection(int direction) {
    isdnDirection = direction;
    if (direction == outgoingDirection) {
        showText("DIRECTION", "OUT");
        controlShow(ownPanel, "NUM_DIALLED");
        // A ComrexAccess keeps CLI visible on outgoing calls, because its dialled number can be
        // shown there.
        if (!isComrex()) {
            controlHide(ownPanel, "CLI");
        }
        for (int line = 2; line <= profile.lines; ++line) {
            setLineControl("NUM_DIALLED", line, true);
            setLineControl("CLI", line, false);
        }
    } else {
        showText("DIRECTION", "IN");
        controlShow(ownPanel, "CLI");
        controlHide(ownPanel, "NUM_DIALLED");
        for (int line = 2; line <= profile.lines; ++line) {
            setLineControl("NUM_DIALLED", line, false);
            // showStatus hid the extra caller lines at the disconnect; a direction report must not
            // bring them back.
            if (!isDisconnected()) {
                setLineControl("CLI", line, true);
            }
        }
    }
}

void hub_sound_encoder::showCallTimer(int value) {
    if (value == 1) {
        timerStart(flashTimer, flashPeriodMs);
        return;
    }
    timerStop(flashTimer);
    // The flash may have stopped on either sheet, so the one that matches the selection is put
    // back.
    showSelection();
}

void hub_sound_encoder::showNumber(kelm_string& number, const kelm_string& control) {
    const PhoneBook& book = database == "studio" ? studioBook : mcrBook;
    if (number.length() <= longestUnnamedNumber) {
        showText(control, number);
        return;
    }
    // Kept with its prefix, so that a number missing from the phone book is shown exactly as it
    // came.
    const kelm_string asArrived = number;
    if (control == "NUM_DIALLED") {
        // 900100207123456 becomes 0207123456. The number is passed by reference, so the caller's
        // member keeps the shortened form.
        number.remove(0, diallingPrefixLength);
    }
    const int index = routerIndex(book.indexDevice, book.indexDatabase, number);
    // An index of 0 means the number is not in the book.
    if (index == 0) {
        showText(control, asArrived);
        return;
    }
    kelm_string name;
    routerName(book.nameDevice, book.nameDatabase, index, name);
    showText(control, name);
}

// ---- helpers ----------------------------------------------------------------------------------

void hub_sound_encoder::showText(const kelm_string& control, const kelm_string& text) {
    textPut("text", text, ownPanel, control);
}

void hub_sound_encoder::showSelection() {
    textPut("statesheet", instance == selectedInstance ? selectedSheet : unselectedSheet, ownPanel, codecButton);
}

void hub_sound_encoder::setLineControl(const char* control, int line, bool visible) {
    const kelm_string id = kelm_string(control) + kelm_string(line);
    if (visible) {
        controlShow(ownPanel, id);
    } else {
        controlHide(ownPanel, id);
    }
}

KELM_CLIENT_SCRIPT(hub_sound_encoder)
