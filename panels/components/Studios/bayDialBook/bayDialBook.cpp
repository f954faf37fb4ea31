/*
 * Runs a menu, a list page and a keypad page over one device's name databases. parentCallback
 * takes the layouts and the instance. A new instance drops the old book at once, and a timer then
 * has loadPhoneBook read the new one and show the keypad page, so the keypad layout has to be set
 * before that timer fires. buttonCallback hands operator events to one handler per panel, and
 * these write the controls and notify the host. The paths share device and entryCount, which
 * describe the loaded book, and entryPicked, which tells dropBook whether there is a pick to
 * withdraw.
 */
#include "bayDialBook.h"

#include "kelm_export.h"

namespace {

// Panel ids: buttonCallback routes events by them, and the text calls use them to address a
// control, so they must differ from each other.
const char* const listPanel = "1";
const char* const keypadPanel = "2";
const char* const menuPanel = "3";
const char* const list = "LB_Database";

const int loadTimer = 1;

// Name databases of the phone-book device.
const int countDatabase = 0;
// The databases share one index: entry k has its name, its number and its details at index k of
// their own databases. showEntry relies on this when it finds k by name and reads the rest with
// it.
const int numberDatabase = 1;
const int nameDatabase = 3;
// The order is binding, because showEntry counts the database up by one for each control:
// Assistance reads 4, DEL 5, Centre 6 and Coding 7. clearEntryDetails lists the same controls
// again, so a new detail has to be added there too.
const char* const detailControls[] = {"Assistance", "DEL", "Centre", "Coding"};  // databases 4 to 7
const int firstDetailDatabase = 4;

// How far Big_Up and Big_Down move the list selection.
const int bigStep = 9;

const char* const selectedSheet = "mcrMenubutton_selected";
const char* const deselectedSheet = "mcrMenubutton_deselected";

}  // namespace

// Only the menu can be shown here, since its file is fixed; the files of the other two pages
// depend on layouts that the parent sends later.
bayDialBook::bayDialBook(kelm_client_callback* host, const char* path)
    : kelm_script_helper(host, path), device(0), entryCount(0), entryPicked(false) {
    introspection.events({"notify=*"})
        .commands({"myParam=[value]"})
        .setting("layoutDB", listLayout)
        .setting("layoutKeypad", keypadLayout);
    panelShow(menuPanel, "layouts/bayDialMenu.kelm_ui", kelm_string());
}

// ---- parameters -------------------------------------------------------------------------------

kelm_string bayDialBook::parentCallback(parentNotify* notify) {
    const kelm_string command = notify->command();
    const kelm_string value = notify->value();

    if (command == "instance") {
        // The same instance sent again changes nothing, so it neither clears the list nor costs
        // the operator the current pick.
        if (value != instance) {
            instance = value;
            // Dropping comes before the timer starts, so that no pick of the old device stays on
            // the screen while the new book is waiting to be read.
            dropBook();
            timerStart(loadTimer, 10);
        }
    } else if (command == "layoutDB") {
        if (value != listLayout) {
            listLayout = value;
            listPageFile = kelm_string("layouts/%1.kelm_ui").arg(value);
            // The page is only prepared here; menuEvent shows it later from the stored
            // listPageFile.
            panelInit(listPanel, listPageFile, kelm_string());
        }
    } else if (command == "layoutKeypad") {
        if (value != keypadLayout) {
            keypadLayout = value;
            keypadPageFile = kelm_string("layouts/%1.kelm_ui").arg(value);
            panelInit(keypadPanel, keypadPageFile, kelm_string());
        }
    } else if (command == "PIN") {
        textPut("text", value, keypadPanel, "PIN");
    }
    return kelm_string();
}

void bayDialBook::timerCallback(int id) {
    // Stopping the timer first gives one load for each start, not one for each tick.
    timerStop(id);
    if (id == loadTimer) {
        loadPhoneBook();
    }
}

// Reads the entry count, then the names at indexes 1 to that count, and adds them in that order,
// so list row 0 holds index 1. It appends without clearing, which is why dropBook has to run
// before it. A count of zero or less adds nothing, but the keypad page is still shown.
void bayDialBook::loadPhoneBook() {
    lookupInstance(instance, &device, nullptr);
    kelm_string count;
    routerName(device, countDatabase, 1, count);
    entryCount = count.toInt();
    // The count is an entry of the device's names: a book holds no more entries than a database.
    if (entryCount > maxDatabaseSize) {
        debug("bayDialBook:: entry count '%1' read as %2\n", count, kelm_string(maxDatabaseSize));
        entryCount = maxDatabaseSize;
    }
    for (int k = 1; k <= entryCount; ++k) {
        // A fresh string on each turn keeps an index without an answer from being listed under the
        // name read before it.
        kelm_string name;
        routerName(device, nameDatabase, k, name);
        textPut("add", name, listPanel, list);
    }
    panelShow(keypadPanel, keypadPageFile, kelm_string());
    textPut("statesheet", selectedSheet, menuPanel, "Manual");
}

// A name is looked up in the device whose book listed it: a name of another device would find
// that device's entry at the same index, and the screen would dial a number that is not the
// name's. So a new device's book starts on an empty list, and a pick from the old one goes.
void bayDialBook::dropBook() {
    device = 0;
    // With no entries listed and no pick there is nothing to undo, as on the first instance, so
    // the host gets no needless notifications.
    if (entryCount == 0 && !entryPicked) {
        return;
    }
    entryCount = 0;
    textPut("clear", listPanel, list);
    // The list is cleared in either case, but the details and the host's name and number are
    // withdrawn only if an entry was picked.
    if (entryPicked) {
        entryPicked = false;
        selectedName = kelm_string();
        clearEntryDetails();
        notifyNoEntry();
    }
}

void bayDialBook::revertiveCallback(revertiveNotify*) {}

// ---- operator events --------------------------------------------------------------------------

void bayDialBook::buttonCallback(buttonNotify* notify) {
    const kelm_string panel = notify->panel();
    const kelm_string id = notify->id();
    const kelm_string command = notify->command();
    const kelm_string value = notify->value();
    if (panel == listPanel) {
        listPageEvent(id, command, value);
    } else if (panel == keypadPanel) {
        keypadPageEvent(id, command, value);
    } else if (panel == menuPanel && value == "released") {
        menuEvent(id);
    }
}

// Selection and keyboard events are tested before the release check, because they are recognised
// by their command and their value need not be "released". The keys below that check act on
// release, so one click moves the list once.
void bayDialBook::listPageEvent(const kelm_string& id, const kelm_string& command, const kelm_string& value) {
    if (id == list && command == "selection") {
        showEntry(value);
    } else if (id == "Keyboard" && command == "button") {
        kelm_string typed;
        textGet("text", listPanel, "Keyboard", typed);
        textPut("selected.text.begins", typed, listPanel, list);
    } else if (value != "released") {
        return;
    } else if (id == "Up") {
        textPut("selected", "previous", listPanel, list);
    } else if (id == "Down") {
        textPut("selected", "next", listPanel, list);
    } else if (id == "Big_Up") {
        // The list's answer may be any number: a step past the int range is past either end.
        const std::optional<int> back = boundedDifference(selectedIndex(), bigStep);
        // A result of 9 or less goes to the top. From row 19 the step gives 10 and is taken; from
        // row 15 it gives 6, so the list jumps to row 0.
        jumpList(back && *back > bigStep ? *back : 0);
    } else if (id == "Big_Down") {
        const std::optional<int> on = boundedSum(selectedIndex(), bigStep);
        // A result within the last nine rows goes to the final row. With 30 entries the limit is
        // 21: from row 10 the step gives 19 and is taken, from row 13 it gives 22, so the list
        // jumps to row 29.
        jumpList(!on || *on > entryCount - bigStep ? entryCount - 1 : *on);
    }
}

int bayDialBook::selectedIndex() {
    kelm_string index;
    textGet("selectedindex", listPanel, list, index);
    return index.toInt();
}

// The target is a row counted from 0, not a database index. It is built into the command itself,
// so this call passes no separate value.
void bayDialBook::jumpList(int target) {
    textPut(kelm_string("selected.id=%1").arg(kelm_string(target)), listPanel, list);
}

// Finds the entry's index by its name and reads the number and details at that index. Names
// therefore have to be unique within a book, since two equal names give the same lookup. The host
// is told the name first and then the number.
void bayDialBook::showEntry(const kelm_string& name) {
    selectedName = name;
    entryPicked = true;
    textPut("text", selectedName, listPanel, "Location");
    hostNotify(kelm_string("Dname=%1").arg(selectedName));
    const int k = routerIndex(device, nameDatabase, selectedName);
    kelm_string number;
    routerName(device, numberDatabase, k, number);
    textPut("text", number, listPanel, "DB_Number");
    hostNotify(kelm_string("Dnumber=%1").arg(number));
    // One text for all four details: a database without an answer repeats the one before it.
    kelm_string detail;
    int database = firstDetailDatabase;
    for (const char* control : detailControls) {
        routerName(device, database++, k, detail);
        textPut("text", detail, listPanel, control);
    }
}

void bayDialBook::keypadPageEvent(const kelm_string& id, const kelm_string& command, const kelm_string& value) {
    if (id == "Keypad" && command == "button") {
        // The number is read back from the control and kept in keyedNumber, where a later Store
        // key finds it.
        textGet("text", keypadPanel, "Keypad", keyedNumber);
        showKeyedNumber(keyedNumber);
    } else if (value != "released") {
        return;
    } else if (id.startsWith("Store_")) {
        kelm_string prefix;
        kelm_string number;
        // The part after the underscore pairs the keys: "Store_2" splits into "Store" and "2", and
        // the number goes to "Recall_2".
        id.split('_', prefix, number);
        textPut("text", keyedNumber, keypadPanel, kelm_string("Recall_%1").arg(number));
    } else if (id.startsWith("Recall_")) {
        // The Recall key's own text is the only store of its number. Reading it into keyedNumber
        // also makes the recalled number the one that the next Store key saves.
        textGet("text", keypadPanel, id, keyedNumber);
        showKeyedNumber(keyedNumber);
    }
}

void bayDialBook::showKeyedNumber(const kelm_string& number) {
    textPut("text", number, keypadPanel, "Number_To_Dial");
    hostNotify(kelm_string("Mnumber=%1").arg(number));
}

void bayDialBook::menuEvent(const kelm_string& id) {
    if (id == "Database") {
        textPut("statesheet", selectedSheet, menuPanel, "Database");
        textPut("statesheet", deselectedSheet, menuPanel, "Manual");
        panelShow(listPanel, listPageFile, kelm_string());
        panelRemove(keypadPanel);
        textPut("text", kelm_string(), keypadPanel, "Number_To_Dial");
        textPut("text", kelm_string(), keypadPanel, "Keypad");
        notifyNoEntry();
    } else if (id == "Manual") {
        textPut("statesheet", deselectedSheet, menuPanel, "Database");
        textPut("statesheet", selectedSheet, menuPanel, "Manual");
        panelRemove(listPanel);
        panelShow(keypadPanel, keypadPageFile, kelm_string());
        clearEntryDetails();
        textPut("selected=none", listPanel, list);
        // The details and the selection are already gone, so a later change of instance need not
        // withdraw the pick a second time.
        entryPicked = false;
        notifyNoEntry();
    }
}

// Empties the controls only; the list selection and entryPicked are left to the caller.
void bayDialBook::clearEntryDetails() {
    for (const char* control : {"DB_Number", "Location", "Assistance", "DEL", "Centre", "Coding"}) {
        textPut("text", kelm_string(), listPanel, control);
    }
}

void bayDialBook::notifyNoEntry() {
    hostNotify("Dname=");
    hostNotify("Dnumber=");
}

KELM_CLIENT_SCRIPT(bayDialBook)
