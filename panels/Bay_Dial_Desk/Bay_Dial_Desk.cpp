/*
 * Turns a chosen codec and a number into two parameter writes, first the dial string and then the
 * dial command. A codec button's report sets the selection, and selectCodec then works out the
 * device, slots and PIN rule that later key releases use. Phone book reports store the number, or
 * take it as the PIN, and a released Dial key combines the two in dialNumber. The PIN outlives a
 * change of codec, while device, slots and pinRequired are worked out afresh. Set-up has to read
 * the PIN and the prefix list before the first selectCodec, which depends on both.
 */
#include "Bay_Dial_Desk.h"

#include "kelm_export.h"

namespace {

const char* const ownPanel = "1";
const char* const phoneBook = "DATABASE";
const char* const pinLabel = "PIN";
const char* const dialKey = "Dial";
const char* const adjustKey = "Adjust";
const char* const numberLabel = "Dial_Number";
const char* const codecPrefix = "Codec_";

const int pinLength = 4;
// Numbers this short are internal extensions and go out without a PIN.
const int extensionLength = 3;
const int defaultPrefixCount = 6;
// A line prefix that needs no PIN.
const char* const noPinPrefix = "-1";
// What goes in front of every number that needs the PIN; the prefix list only says whether.
const char* const dialPrefix = "5";

const char* const defaultPinMessage = "Default PIN number is used automatically";
const char* const noPinMessage = "No PIN number required";
const char* const askPinMessage = "Always precede the number to dial with a PIN number";

// A negative count is clamped to 0, because the cast to size_t would turn it into a huge length.
// stars(4) gives "****".
kelm_string stars(int count) { return kelm_string(std::string(static_cast<size_t>(count > 0 ? count : 0), '*')); }

kelm_string codecButton(int n) { return kelm_string("Codec_%1").arg(n); }

}  // namespace

Bay_Dial_Desk::Bay_Dial_Desk(kelm_client_callback* host, const char* path)
    : kelm_script_helper(host, path),
      codecCount(0),
      position(0),
      codecDevice(0),
      hangupSlot(0),
      numberSlot(0),
      dialSlot(0),
      answerSlot(0),
      pinRequired(true),
      pinPresent(false),
      defaultPin(false),
      numberKeyed(false),
      numberIsPin(false) {
    introspection.events({"notify=*"}).commands({"myParam=[value]"});
    panelShow(ownPanel, "layouts/Bay_Dial_Desk.kelm_ui", kelm_string());
    setSize(1280, 960);
    setSize(ownPanel);
    initDialDesk();
}

// ---- set-up and codec selection ---------------------------------------------------------------

void Bay_Dial_Desk::initDialDesk() {
    codecList = kelm_stringlist(getOpsAreaSetting("ISDN_Codecs"), ',');
    codecCount = codecList.count();
    for (int n = 1; n <= codecCount; ++n) {
        textPut(kelm_string("instance=%1").arg(codecList[n - 1]), ownPanel, codecButton(n));
    }
    if (codecCount <= 2) {
        controlHide(ownPanel, codecButton(3));
        controlHide(ownPanel, codecButton(4));
    }

    // Only a PIN of exactly four characters is taken; with any other length defaultPin stays false
    // and the operator is asked to key one.
    const kelm_string configuredPin = getOpsAreaSetting("Default_ISDN_PIN");
    if (configuredPin.length() == pinLength) {
        pin = configuredPin;
        pinPresent = true;
        defaultPin = true;
        textPut("text", maskedPin(), ownPanel, pinLabel);
        textPut("statesheet", "Q7PanelLabelNormal", ownPanel, pinLabel);
        showPinMessage(defaultPinMessage);
        controlEnable(ownPanel, dialKey);
    }

    const kelm_string prefixes = getOpsAreaSetting("ISDN_Prefix");
    // Without a configured list six entries of "0" stand in. None equals "-1", so those lines need
    // a PIN.
    if (prefixes.isEmpty()) {
        for (int n = 0; n < defaultPrefixCount; ++n) {
            prefixList << kelm_string("0");
        }
    } else {
        prefixList = kelm_stringlist(prefixes, ',');
    }

    // No button has reported yet, so the selection is made by hand. position has to match it: 1
    // stands for codecList[0] and prefixList[0].
    selectedInstance = codecCount > 0 ? codecList[0] : kelm_string();
    position = 1;
    selectCodec();
}

// Points later writes at selectedInstance. The caller sets selectedInstance and position first;
// position decides the PIN rule, the instance decides device and slots.
void Bay_Dial_Desk::selectCodec() {
    for (int n = 1; n <= codecCount; ++n) {
        // Every button gets the selected instance, not its own, so the one chosen before learns
        // that it no longer is.
        textPut(kelm_string("selected_instance=%1").arg(selectedInstance), ownPanel, codecButton(n));
    }
    // Cleared before the lookup, so that one which finds nothing leaves 0, refused by canWrite,
    // and not the previous codec's device.
    codecDevice = 0;
    lookupInstance(selectedInstance, &codecDevice, nullptr);

    const CodecInstanceConfig codec = CodecInstanceConfig::read(selectedInstance);
    textPut("text", codec.number, ownPanel, "Codec_Number");
    textPut("text", codec.name, ownPanel, "Codec_Name");
    // Has to be set before lookUpCodecSettings, which reads the settings by this type.
    codecType = codec.type;

    showLineNeeds();
    lookUpCodecSettings();

    for (const char* child : {"Codec_Enc", "Codec_Dec", "Codec_Framed"}) {
        textPut(kelm_string("instance=%1").arg(selectedInstance), ownPanel, child);
    }
    debug("Bay_Dial_Desk >>>>>> instance=%1, Device=%2, NumToDial Slot=%3 ", selectedInstance,
          kelm_string(codecDevice), kelm_string(numberSlot));
    if (navigateAvailable(selectedInstance)) {
        controlEnable(ownPanel, adjustKey);
    } else {
        controlDisable(ownPanel, adjustKey);
    }
}

// Decides whether the selected line needs a PIN and sets the keys to match. With the list "0,-1",
// position 2 finds "-1" and needs none. A position outside the list gives an empty prefix, which
// counts as needing one.
void Bay_Dial_Desk::showLineNeeds() {
    // The position comes from the key's id: checked before it is counted down, so that no id
    // can wrap it round to another line.
    linePrefix = position >= 1 && position <= prefixList.count() ? prefixList[position - 1] : kelm_string();
    if (linePrefix == noPinPrefix) {
        showPinMessage(noPinMessage);
        controlDisable(ownPanel, pinLabel);
        controlEnable(ownPanel, dialKey);
        pinRequired = false;
        return;
    }
    controlEnable(ownPanel, pinLabel);
    pinRequired = true;
    if (defaultPin) {
        showPinMessage(defaultPinMessage);
        controlEnable(ownPanel, dialKey);
    } else {
        // Dial goes grey even if a PIN was keyed earlier. The PIN itself is kept, and keyedNumber
        // enables the key again for a short number or a new PIN.
        controlDisable(ownPanel, dialKey);
        showPinMessage(askPinMessage);
    }
}

void Bay_Dial_Desk::lookUpCodecSettings() {
    struct Setting {
        const char* name;
        CodecTypeProfile::Action* action;
        int* slot;
    };
    // The table points at the members, so the loop fills them in place. Its order is also the
    // order of the slot lookups.
    const Setting settings[] = {{"Hangup", &hangup, &hangupSlot},
                                {"NumberDialled", &numberDialled, &numberSlot},
                                {"Dial", &dial, &dialSlot},
                                {"Answer", &answer, &answerSlot}};
    for (const Setting& setting : settings) {
        // A slot and value looked up for the codec selected before name another codec's
        // parameter: a model without the setting leaves the key without a slot, never with those.
        *setting.action = CodecTypeProfile::Action();
        *setting.slot = 0;
        // The parameter name read here is what the slot lookup needs, so a model without the
        // setting skips that lookup and keeps slot 0.
        if (!CodecTypeProfile::readSetting(codecType, setting.name, *setting.action)) {
            continue;
        }
        if (!lookupSlot(selectedInstance, setting.action->param, nullptr, setting.slot, nullptr)) {
            *setting.slot = 0;
        }
    }
}

// ---- events -----------------------------------------------------------------------------------

void Bay_Dial_Desk::buttonCallback(buttonNotify* notify) {
    if (notify->panel() != ownPanel) {
        return;
    }
    const kelm_string id = notify->id();
    const kelm_string command = notify->command();
    const kelm_string value = notify->value();

    if (id.startsWith(codecPrefix) && command == "instance") {
        selectedInstance = value;
        // For "Codec_2" the underscore is at 5, so mid(6) gives "2" and position becomes 2. It
        // must be set before selectCodec, which uses it to find the line prefix.
        position = id.mid(id.find('_') + 1).toInt();
        selectCodec();
    } else if (id == phoneBook && command == "Mnumber") {
        keyedNumber(value);
    } else if (id == phoneBook && command == "Dnumber") {
        phoneBookNumber(value);
    } else if (id == phoneBook && command == "Dname") {
        textPut("text", value, ownPanel, "Dial_Name");
    }

    // Reports from the children end here; the call keys act on release, not on press.
    if (value != "released") {
        return;
    }
    if (id == dialKey) {
        dialNumber();
    } else if (id == "Hangup") {
        writeAction("Hangup", hangup, hangupSlot, "Bay_Dial_Desk iDev=%1, sHangValue=%2, iSlot=%3");
    } else if (id == "Answer") {
        writeAction("Answer", answer, answerSlot, "Bay_Dial_Desk iDev=%1, sAnswerValue=%2, iSlot=%3");
    } else if (id == adjustKey) {
        navigate(selectedInstance);
    }
}

// Takes a number typed on the keypad, which may turn out to be the PIN. Dial is enabled here but
// never disabled: 55555 with no PIN known leaves the key as it was, and dialNumber then writes
// nothing.
void Bay_Dial_Desk::keyedNumber(const kelm_string& value) {
    number = value;
    numberKeyed = true;
    numberIsPin = false;
    if (number.length() <= extensionLength) {
        controlEnable(ownPanel, dialKey);
    }
    // Four keyed digits on a line that needs a PIN, with none configured, are the PIN.
    if (number.length() == pinLength && !defaultPin && pinRequired) {
        // Keying 4321 on such a line stores it as the PIN, and keying four other digits later
        // replaces it. With a default PIN, 1234 is an ordinary number.
        pin = number;
        numberIsPin = true;
        textPut("text", maskedPin(), ownPanel, pinLabel);
        pinPresent = true;
        controlEnable(ownPanel, dialKey);
        textPut("stylesheet", "Q7PoolCodeLabel", ownPanel, pinLabel);
    }
    // Comes after the PIN decision, because shownNumber masks by numberIsPin; any earlier and the
    // digits would appear in the clear.
    textPut("text", shownNumber(), ownPanel, numberLabel);
}

void Bay_Dial_Desk::phoneBookNumber(const kelm_string& value) {
    number = value;
    numberKeyed = false;
    numberIsPin = false;
    textPut("text", number, ownPanel, numberLabel);
    // A listed number is sent with the PIN in it, so without one Dial is greyed and the PIN label
    // raises the alarm look.
    if (pinRequired && !pinPresent) {
        controlDisable(ownPanel, dialKey);
        textPut("statesheet", "enum_alarm", ownPanel, pinLabel);
    }
}

// Builds dialString for the codec and, beside it, shown, the same text with any PIN as stars. Only
// shown may go to the label or the debug output.
void Bay_Dial_Desk::dialNumber() {
    kelm_string shown;
    if (!pinRequired || number.length() == extensionLength) {
        dialString = number;
        shown = shownNumber();
    } else if (pin.length() == pinLength) {
        // A keyed number gets just the prefix: 020799 becomes 5020799. A listed one gets the PIN
        // as well: 0161999 with PIN 9876 becomes 598760161999.
        if (numberKeyed) {
            dialString = dialPrefix + number;
            shown = dialPrefix + shownNumber();
        } else {
            dialString = dialPrefix + pin + number;
            shown = dialPrefix + maskedPin() + number;
        }
        textPut("text", shown, ownPanel, numberLabel);
    } else {
        // No PIN of four characters is known, so nothing is written.
        return;
    }

    // The codec's button reads the number back from the slot: a number that a revertive cannot
    // bring back whole is not dialled at all.
    if (dialString.length() > revertiveTextLimit) {
        // Logs the length and not the string, which may contain the PIN.
        debug("Bay_Dial_Desk number not dialled: %1 characters, longer than a slot gives back (%2)",
              kelm_string(dialString.length()), kelm_string(revertiveTextLimit));
        return;
    }
    // The number goes before the dial command, or the codec would dial the previous one.
    if (!canWrite(numberSlot, "NumberDialled") || !canWrite(dialSlot, "Dial")) {
        // Both slots are checked before the first write, so a number is not left in the codec
        // without its dial command. The check stops at the first slot missing, and just that one
        // is logged.
        return;
    }
    infoWrite(codecDevice, dialString, numberSlot, false);
    infoWrite(codecDevice, dial.value, dialSlot, false);
    debug("Bay_Dial_Desk DIALLING  iDev=%1, sDialString=%2, iNumberSlot=%3, sDialValue=%4, iDialSlot=%5",
          kelm_string(codecDevice), shown, kelm_string(numberSlot), dial.value, kelm_string(dialSlot));
}

// Shared by Hangup and Answer. The format must take device, value and slot as %1, %2 and %3, in
// that order.
void Bay_Dial_Desk::writeAction(const char* setting, const CodecTypeProfile::Action& action, int slot,
                                const char* format) {
    if (!canWrite(slot, setting)) {
        return;
    }
    infoWrite(codecDevice, action.value, slot, false);
    debug(format, kelm_string(codecDevice), action.value, kelm_string(slot));
}

// Without the codec's device or the setting's slot a write would land on another device's
// slot 0; it is left out and said so.
bool Bay_Dial_Desk::canWrite(int slot, const char* what) const {
    // Device 0 and slot 0 are what a failed lookup leaves behind, so both must be at least 1.
    if (codecDevice >= 1 && slot >= 1) {
        return true;
    }
    debug("Bay_Dial_Desk %1 not written: instance=%2 has device %3, slot %4", what, selectedInstance,
          kelm_string(codecDevice), kelm_string(slot));
    return false;
}

// ---- display helpers --------------------------------------------------------------------------

void Bay_Dial_Desk::showPinMessage(const char* message) { textPut("PIN", message, ownPanel, phoneBook); }

kelm_string Bay_Dial_Desk::shownNumber() const { return numberIsPin ? stars(number.length()) : number; }

// An empty PIN gives an empty string, so the star count follows the real length.
kelm_string Bay_Dial_Desk::maskedPin() const { return stars(pin.length()); }

// ---- host callbacks without work --------------------------------------------------------------

kelm_string Bay_Dial_Desk::parentCallback(parentNotify*) { return kelm_string(); }

void Bay_Dial_Desk::revertiveCallback(revertiveNotify*) {}

void Bay_Dial_Desk::timerCallback(int id) { timerStop(id); }

KELM_CLIENT_SCRIPT(Bay_Dial_Desk)
