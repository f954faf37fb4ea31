#include "hubXptSocketRoster.h"

#include "kelm_export.h"

namespace {

const char* const ownPanel = "1";
const char* const portList = "PORT_LIST";
const char* const keyboard = "Keyboard";
const char* const destKey = "Dest_Selected";
const char* const indexLabel = "Lbl_Index";
const char* const portLabel = "Lbl_Port";
const char* const longNameLabel = "Lbl_Portlong";

const int fillTimer = 1;
const int showSelectionTimer = 2;
const int clearSelectionTimer = 3;
const int fuzzySearchTimer = 4;

const int sourceNames = 0;
const int destNames = 1;
// Long names sit two databases above the short ones (2 for sources, 3 for destinations).
const int longNamesOffset = 2;
const int bigPage = 25;

const char* const beginsSearch = "begins";
const char* const fuzzySearch = "fuzzy";
const char* const deselectedLook = "hubXptSocketRosterDeselect";

// What each sort key chooses: how a search text is applied, what the panel is told, whether the
// list keeps its names in alphabetical order, and the look of the list and the key.
struct SortKey {
    const char* id;
    const char* searchType;
    const char* event;
    const char* sort;
    const char* look;
};
const SortKey sortKeys[] = {
    {"SORT_AZ", beginsSearch, "searchType=off", "true", "hubXptSocketRosterAZ"},
    {"SORT_INDEX", beginsSearch, "searchType=off", "false", "hubXptSocketRosterIndex"},
    {"SORT_BEGINS", beginsSearch, "searchType=begins", "true", "hubXptSocketRosterBegins"},
    {"SORT_FUZZY", fuzzySearch, "searchType=fuzzy", "true", "hubXptSocketRosterFuzzy"},
};
const SortKey& azKey = sortKeys[0];

const SortKey* sortKeyNamed(const kelm_string& id) {
    for (const SortKey& key : sortKeys) {
        if (id == key.id) {
            return &key;
        }
    }
    return nullptr;
}

}  // namespace

hubXptSocketRoster::hubXptSocketRoster(kelm_client_callback* host, const char* path)
    : kelm_script_helper(host, path), device(-1), database(-1), size(0), selectedIndex(0) {
    introspection.events({"notify=*"})
        .commands({"myParam=[value]"})
        .setting("instance", instance)
        .setting("database", database)
        .setting("layout", layoutName);
    panelShow(ownPanel, "p1.kelm_ui");
}

// ---------------------------------------------------------------------------------------------
// Parameters
// ---------------------------------------------------------------------------------------------

kelm_string hubXptSocketRoster::parentCallback(parentNotify* notify) {
    const kelm_string command = notify->command();
    const kelm_string value = notify->value();

    if (command == "instance") {
        if (storeInstance(value, instance, device)) {
            // The same index on another router is another port: a pick made on the old one
            // must neither be renamed nor shown on the destination key.
            forgetSelection();
            timerStart(fillTimer, 100);
        }
    } else if (command == "database") {
        // Takes effect at the next fill, which a new instance starts.
        database = value.toInt();
    } else if (command == "layout") {
        if (value != layoutName) {
            layoutName = value;
            panelDestroy("1");
            panelDestroy("2");
            panelShow(ownPanel, kelm_string("layouts/%1.kelm_ui").arg(layoutName));
        }
    } else if (command == "textInput") {
        searchText = value;
        if (searchType == fuzzySearch) {
            // Typing in fuzzy mode asks the router for every name; wait until the operator pauses.
            timerStart(fuzzySearchTimer, 300);
        } else {
            search(searchText);
        }
    } else if (command == "index") {
        showPortNamed(value.toInt());
    }
    return kelm_string();
}

void hubXptSocketRoster::showPortNamed(int index) {
    routerName(device, database, index, searchText);
    search(searchText);
    if (searchText == "---") {
        clearLabels();
    }
}

// ---------------------------------------------------------------------------------------------
// Timers
// ---------------------------------------------------------------------------------------------

void hubXptSocketRoster::timerCallback(int id) {
    timerStop(id);
    switch (id) {
    case fillTimer:
        fill();
        break;
    case showSelectionTimer:
        showSelection();
        break;
    case clearSelectionTimer:
        clearSelection();
        break;
    case fuzzySearchTimer:
        search(searchText);
        break;
    default:
        break;
    }
}

void hubXptSocketRoster::fill() {
    size = getDatabaseSize(device, database);
    // Registering index 1 is what brings the router's name changes (database callbacks).
    if (device > 0) {
        routerRegister(device, 1, 1, false);
    }
    searchType = beginsSearch;
    textPut("stylesheet.source", deselectedLook, ownPanel, sortButton);
    sortButton = azKey.id;
    textPut("sort", "true", ownPanel, portList);
    textPut("stylesheet.source", azKey.look, ownPanel, portList);
    textPut("stylesheet.source", azKey.look, ownPanel, azKey.id);
    refill();
    if (database == sourceNames) {
        styleLabels("mcrRtrSourceLabel");
        clearLabels();
    } else if (database == destNames) {
        styleLabels("mcrRtrDestLabel");
        clearLabels();
        textPut("instance", instance, ownPanel, destKey);
    }
}

void hubXptSocketRoster::showSelection() {
    hostNotify(kelm_string("index=%1").arg(selectedIndex));
    textPut("text", kelm_string(selectedIndex), ownPanel, indexLabel);
    textPut("text", selectedName, ownPanel, portLabel);
    const std::optional<int> longNames = boundedSum(database, longNamesOffset);
    if (longNames) {
        routerName(device, *longNames, selectedIndex, longName);
    } else {
        debug("hubXptSocketRoster >>>>>> database %1 has no long names", kelm_string(database));
        longName = kelm_string();
    }
    textPut("text", longName, ownPanel, longNameLabel);
    if (database == destNames) {
        textPut("buttonIndex", kelm_string(selectedIndex), ownPanel, destKey);
    }
}

void hubXptSocketRoster::clearSelection() {
    textPut("selected=none", ownPanel, portList);
    textPut("buttonIndex", "0", ownPanel, destKey);
}

void hubXptSocketRoster::forgetSelection() {
    timerStop(showSelectionTimer);
    timerStop(clearSelectionTimer);
    selectedIndex = 0;
    selectedName = kelm_string();
    textPut("selected=none", ownPanel, portList);
    if (database == destNames) {
        textPut("buttonIndex", "0", ownPanel, destKey);
    }
    clearLabels();
}

// ---------------------------------------------------------------------------------------------
// The list
// ---------------------------------------------------------------------------------------------

void hubXptSocketRoster::refill() {
    textPut("clear", ownPanel, portList);
    // An entry the router does not name repeats the entry before it, as the list always has.
    kelm_string name;
    for (int i = 1; i <= size; ++i) {
        routerName(device, database, i, name);
        textPut("add", name, ownPanel, portList);
    }
}

void hubXptSocketRoster::search(const kelm_string& text) {
    debug("hubXptSocketRoster >>>>>> Search is %1", kelm_string("selected.text.%1").arg(searchType));
    if (searchType != fuzzySearch) {
        // The list itself selects the first line that matches.
        textPut(kelm_string("selected.text.%1").arg(searchType), text, ownPanel, portList);
    } else {
        searchAnywhere(text);
    }
}

void hubXptSocketRoster::searchAnywhere(const kelm_string& text) {
    debug("hubXptSocketRoster >>>>>> keyboard text is %1, iDevSize=%2", text, kelm_string(size));
    textPut("clear", ownPanel, portList);
    const kelm_string wanted = text.lower();
    kelm_string name;
    for (int i = 1; i <= size; ++i) {
        routerName(device, database, i, name);
        if (wanted.isEmpty() || name.lower().find(wanted) >= 0) {
            textPut("add", name, ownPanel, portList);
            debug("hubXptSocketRoster >>>>>>  added %1", name);
        }
    }
}

void hubXptSocketRoster::chooseSort(const kelm_string& id) {
    const SortKey* key = sortKeyNamed(id);
    if (!key) {
        return;
    }
    searchType = key->searchType;
    hostNotify(key->event);
    textPut("stylesheet.source", deselectedLook, ownPanel, sortButton);
    sortButton = key->id;
    textPut("sort", key->sort, ownPanel, portList);
    textPut("stylesheet.source", key->look, ownPanel, portList);
    textPut("stylesheet.source", key->look, ownPanel, key->id);
    refill();
}

void hubXptSocketRoster::pageBy(int lines) {
    kelm_string reply;
    textGet("selectedindex", ownPanel, portList, reply);
    // Near either end a big step goes all the way to the first or the last line; so does a step
    // from a line the list answers beyond the int range.
    const std::optional<int> moved = boundedSum(reply.toInt(), lines);
    int target = moved.value_or(lines < 0 ? 0 : size - 1);
    if (lines < 0 && target <= bigPage) {
        target = 0;
    } else if (lines > 0 && target > size - bigPage) {
        target = size - 1;
    }
    textPut(kelm_string("selected.id=%1").arg(target), ownPanel, portList);
}

void hubXptSocketRoster::styleLabels(const char* sheet) {
    textPut("stylesheet.source", sheet, ownPanel, indexLabel);
    textPut("stylesheet.source", sheet, ownPanel, portLabel);
    textPut("stylesheet.source", sheet, ownPanel, longNameLabel);
}

void hubXptSocketRoster::clearLabels() {
    textPut("text", "", ownPanel, indexLabel);
    textPut("text", "", ownPanel, portLabel);
    textPut("text", "", ownPanel, longNameLabel);
}

// ---------------------------------------------------------------------------------------------
// Operator and children
// ---------------------------------------------------------------------------------------------

void hubXptSocketRoster::buttonCallback(buttonNotify* notify) {
    if (notify->panel() != ownPanel) {
        return;
    }
    const kelm_string control = notify->id();
    const kelm_string name = notify->command();
    const kelm_string value = notify->value();
    if (control == portList) {
        if (name == "selection" && value != "released") {
            listSelected(value);
        }
    } else if (control == keyboard) {
        if (name == "button" && value == "released") {
            textGet("text", ownPanel, keyboard, searchText);
            search(searchText);
        }
    } else if (control == destKey) {
        destKeyEvent(name, value);
    } else if (value == "released") {
        keyReleased(control);
    }
}

void hubXptSocketRoster::listSelected(const kelm_string& name) {
    selectedName = name;
    selectedIndex = routerIndex(device, database, selectedName);
    timerStart(showSelectionTimer, 600);
    if (database == destNames) {
        timerStart(clearSelectionTimer, 12000);
    }
}

void hubXptSocketRoster::keyReleased(const kelm_string& key) {
    if (key == "AZ_BACK") {
        hostNotify("command=close");
        textPut("text", "", ownPanel, keyboard);
        // A rename after closing names no port: the one picked before was cleared.
        forgetSelection();
    } else if (key == "LIST_UP") {
        textPut("selected", "previous", ownPanel, portList);
    } else if (key == "LIST_DOWN") {
        textPut("selected", "next", ownPanel, portList);
    } else if (key == "LIST_BIG_UP") {
        pageBy(-bigPage);
    } else if (key == "LIST_BIG_DOWN") {
        pageBy(bigPage);
    } else if (key == "LBL_AZ") {
        hostNotify(kelm_string("rename=%1").arg(selectedIndex));
    } else {
        chooseSort(key);
    }
}

void hubXptSocketRoster::destKeyEvent(const kelm_string& name, const kelm_string& value) {
    if (name == "VESKState") {
        debug("hubXptSocketRoster Dest_Selected Pressed. HostNotify bcommand=%1 & value=%2", name, value);
        hostNotify(kelm_string("%1=%2").arg(name).arg(value));
    } else if (name == "destTally") {
        hostNotify(kelm_string("%1=%2").arg(name).arg(value));
    }
}

// ---------------------------------------------------------------------------------------------
// Devices
// ---------------------------------------------------------------------------------------------

void hubXptSocketRoster::revertiveCallback(revertiveNotify*) {}

void hubXptSocketRoster::databaseCallback(revertiveNotify* notify) {
    if (device <= 0 || notify->device() != device || notify->database() != database) {
        return;
    }
    refill();
    debug("hubXptSocketRoster >>>>>> Databasecallback Rtr=%1 & DB=%2", kelm_string(device), kelm_string(database));
}

KELM_CLIENT_SCRIPT(hubXptSocketRoster)
