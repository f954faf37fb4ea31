/*
 * Runs a grid of router keys: it finds the keys in the layout, gives them their parameters and
 * hands each one a router index from a comma list. Parent commands store settings and either act
 * at once or start a 1 ms timer. The resolve timer finds the map device and then starts the
 * refresh timer, which collects the keys and sends them everything again. The list comes directly
 * from "map" or from a name database entry chosen by page and offset. Key events travel the other
 * way, up to the host, and an index event also updates the selection on all keys.
 */
#include "kelm_router_grid.h"

#include <utility>

namespace {

const char* const settingsSeparator = "---------------------------";
// A page's device map lies this many entries after its map.
const int deviceMapDistance = 100;

}  // namespace

ButtonGridCore::ButtonGridCore(kelm_script_helper& owner, ButtonGridOptions options)
    : owner_(owner), options_(std::move(options)) {
    // Gives the parent 100 ms to choose a layout before the default one is shown.
    owner_.timerStart(showDefaultTimer, 100);
}

// The lists, settings and key count are produced by functions when asked for, so the answers
// follow the keys found by the last refresh.
void ButtonGridCore::declareQueries(ComponentIntrospection& table) {
    table.events([this] { return gridEventsAndCommands(owner_, "_events"); })
        .commands([this] { return gridEventsAndCommands(owner_, "_commands"); })
        .listsByName()
        .settingLines([this] { return settings(); })
        .setting("buttonGridCount", [this] { return kelm_string(keys_.count()); }, ComponentIntrospection::byName);
}

// The name is put directly before the format, which is why the messages here begin with a colon.
void ButtonGridCore::debug(const kelm_string& format, const kelm_string& a1, const kelm_string& a2,
                           const kelm_string& a3, const kelm_string& a4, const kelm_string& a5) const {
    kelm_script_helper::debug(options_.name + format, a1, a2, a3, a4, a5);
}

// Some names are compared exactly and others in lower case: "PAGEINDEX" works, but "mapdb" is not
// MapDB and goes on to the keys as an ordinary parameter.
kelm_string ButtonGridCore::parentCommand(parentNotify* command) {
    const kelm_string name = command->command();
    const kelm_string lowerName = name.lower();
    const kelm_string value = command->value();

    if (name == "instance") {
        instance_ = value;
        // Resolving waits for the timer, so a mapgroup that follows directly is already stored
        // when the device is looked up.
        owner_.timerStart(resolveTimer, 1);
    } else if (name == "layout") {
        if (applyLayout("1", layout_, owner_, command)) {
            panelFilled_ = true;
            // A new layout brings other controls, so the keys have to be collected and filled
            // again.
            owner_.timerStart(keyRefreshTimer, 1);
        }
    } else if (lowerName == "subcomponent") {
        // Only parameters for the keys themselves (panel 1, control "1" standing for every key).
        if (command->sub(0) == 1 && command->sub(1) == "1") {
            addComponentParams(owner_, command, subParams_);
            owner_.timerStart(keyRefreshTimer, 1);
        }
    } else if (lowerName == "mapgroup") {
        if (value != mapGroup_) {
            mapGroup_ = value;
            owner_.timerStart(resolveTimer, 1);
        }
    } else if (name == "MapDB") {
        // MapDB and MapOffset are only stored and take effect at the next page read. Send them
        // before pageindex, or that page is read with the old values, at first database 6 and
        // offset 1000.
        mapDatabase_ = value.toInt();
    } else if (name == "MapOffset") {
        mapOffset_ = value.toInt();
    } else if (name == "map") {
        // Kept as well as sent, so that refreshKeys can give the same map to keys that appear
        // later.
        mapText_ = value;
        debug(": Map string passed directly: %1\n", mapText_);
        sendButtonIndexes(mapText_);
    } else if (lowerName == "pageindex") {
        pageIndex_ = value.toInt();
        readPageMap(": pageIndex=%1, +MapOffset=%2, iDev_Router=%3, iMapDB=%4, sMapString=%5\n");
        sendButtonIndexes(mapText_);
    } else if (name == "pagedevice" && options_.pageDeviceMaps) {
        // Like a page map, a page without a device map gives its keys no device indexes rather
        // than the previous page's.
        deviceMapText_ = kelm_string();
        const std::optional<int> page = pageMapEntry();
        // Both additions are bounded, so numbers that are too large give no entry instead of
        // overflowing. Page 3 with offset 1000 has its map at 1003 and its device map at 1103.
        const std::optional<int> entry = page ? boundedSum(*page, deviceMapDistance) : std::nullopt;
        if (entry) {
            owner_.routerName(mapDevice_, mapDatabase_, *entry, deviceMapText_);
        } else {
            debug(": page %1 with MapOffset %2 has no device map entry\n", kelm_string(pageIndex_),
                  kelm_string(mapOffset_));
        }
        debug(": Device page mapping string for Pkg Mgr Device PTI: %1\n", deviceMapText_);
        sendDeviceIndexes(deviceMapText_);
    } else if (name == "selectedIndex" || name == "index") {
        // The parent's "index" means the selected index. It must not reach the keys as "index",
        // which refreshKeys uses for a different parameter.
        toEveryKey("selectedIndex", value);
    } else if (lowerName == "passfullmap") {
        passFullMap_ = value.lower() == "true";
    } else {
        // Passed on under the name as it was written, and not stored: keys collected later do not
        // receive it. "pagedevice" also ends up here when the grid has no device maps.
        toEveryKey(name, value);
    }
    return kelm_string();
}

kelm_stringlist ButtonGridCore::settings() {
    kelm_stringlist lines = layoutChoices(layout_, options_.layoutsFolder);
    if (!mapGroup_.isEmpty()) {
        lines << kelm_string("MapGroup=%1").arg(mapGroup_);
    }
    lines << kelm_string("MapDB=%1").arg(mapDatabase_);
    lines << kelm_string("MapOffset=%1").arg(mapOffset_);
    lines << kelm_string("passFullMap=%1").arg(passFullMap_ ? "true" : "false");
    // mapText_ also holds text read for a page, so a map is listed as a setting only while no page
    // is chosen.
    if (pageIndex_ != -1) {
        lines << kelm_string("pageIndex=%1").arg(pageIndex_);
    } else if (mapText_.find(',') != -1) {
        lines << kelm_string("map=%1").arg(mapText_);
    }
    lines << settingsSeparator;
    lines << returnComponentParams("subComponent", subParams_);
    return lines;
}

void ButtonGridCore::controlEvent(buttonNotify* event) {
    if (event->panel() != "1") {
        return;
    }
    // The host hears of the event before the keys change. An "index" event with value 12 goes up
    // first and then sets selectedIndex=12 on every key, including the one that sent it.
    owner_.hostNotify(kelm_string("%1=%2").arg(notifyCommandPath(*event)).arg(event->value()));
    if (event->command() == "index") {
        toEveryKey("selectedIndex", event->value());
    }
}

// Each timer is stopped as it is handled and so runs once per start. False leaves the id to the
// owner.
bool ButtonGridCore::timer(int id) {
    switch (id) {
    case showDefaultTimer:
        owner_.timerStop(showDefaultTimer);
        // A layout the parent chose during the first 100 ms stays. Keys placed by the default
        // layout are collected once it is shown, so that parameters that arrived with the grid
        // (and found an empty panel) reach them.
        if (!panelFilled_) {
            owner_.panelShow("1", "default.kelm_ui");
            panelFilled_ = true;
            owner_.timerStart(keyRefreshTimer, 1);
        }
        return true;
    case keyRefreshTimer:
        owner_.timerStop(keyRefreshTimer);
        refreshKeys();
        return true;
    case resolveTimer:
        owner_.timerStop(resolveTimer);
        // Must come before the refresh, which may read a page map from this device.
        resolveMapDevice();
        owner_.timerStart(keyRefreshTimer, 1);
        return true;
    default:
        return false;
    }
}

// Without a map group the instance itself supplies the map device; with one, the group names the
// member of a composite instance that does.
void ButtonGridCore::resolveMapDevice() {
    if (mapGroup_.isEmpty()) {
        owner_.lookupInstance(instance_, &mapDevice_, nullptr);
    } else {
        mapDevice_ = tovhelper::compositeInstances(instance_, mapGroup_, "device").toInt();
    }
    // A missing member gives empty text and so device 0, for which nothing is registered.
    if (mapDevice_ > 0) {
        // Index 1 only: the registration is what brings the map database's changes.
        owner_.routerRegister(mapDevice_, 1, 1);
    }
}

// The order matters: every later step works on the list from collectKeys, and the resets to index
// -1 and selection 0 come before the map so that they do not follow the real indexes.
void ButtonGridCore::refreshKeys() {
    collectKeys();
    setButtonParams();
    toEveryKey("instance", instance_);
    toEveryKey("index", "-1");
    toEveryKey("selectedIndex", "0");
    // Text already held is sent without another read. The page is read here when there is none,
    // for example because pageindex arrived before the map device was known.
    if (!mapText_.isEmpty()) {
        debug(": Init Map string passed directly: %1\n", mapText_);
        sendButtonIndexes(mapText_);
    } else if (pageIndex_ != -1) {
        readPageMap(": Init pageIndex=%1, +MapOffset=%2, iDev_Router=%3, iMapDB=%4, sMapString=%5\n");
        sendButtonIndexes(mapText_);
    }
}

void ButtonGridCore::collectKeys() {
    // Replaces the whole list, so keys of a previous layout drop out. Ids "10", "title", "2" and
    // "1" become 1, 2, 10.
    keys_ = keyIdsOf(owner_.getIdList("1", ""));
    debug(": getIdList found %1 buttons\n", kelm_string(keys_.count()));
}

void ButtonGridCore::setButtonParams() {
    debug(": setButtonParams called for %1 getIdList buttons\n", kelm_string(keys_.count()));
    for (const kelm_string& key : keys_) {
        // The parameters were stored once under control "1"; here each key receives them under its
        // own id.
        setComponentParam(subParams_, "1", key, owner_);
    }
}

std::optional<int> ButtonGridCore::pageMapEntry() const { return boundedSum(pageIndex_, mapOffset_); }

// The format in what receives, in this order, the page, the entry, the map device, the database
// and the text.
void ButtonGridCore::readPageMap(const char* what) {
    // A page without a map entry is an empty page: the host leaves the text alone when it has no
    // name, and the previous page's map must not be shown under the new page.
    mapText_ = kelm_string();
    const std::optional<int> entry = pageMapEntry();
    if (!entry) {
        debug(": page %1 with MapOffset %2 has no map entry\n", kelm_string(pageIndex_), kelm_string(mapOffset_));
        return;
    }
    owner_.routerName(mapDevice_, mapDatabase_, *entry, mapText_);
    debug(what, kelm_string(pageIndex_), kelm_string(*entry), kelm_string(mapDevice_), kelm_string(mapDatabase_),
          mapText_);
    // Tested after the debug line, so the log still shows the marker as it was read.
    if (mapText_ == "!!!") {
        mapText_ = kelm_string();
    }
}

// Runs over the keys and not the items, so that every key is written and none keeps an index from
// the page before. "12,0,7" on three keys sends 12, 0 and 7; items beyond the last key are
// ignored. An empty map has to clear all keys, which relies on items[i] reading as empty past the
// end of the list.
void ButtonGridCore::sendButtonIndexes(const kelm_string& map) {
    const kelm_stringlist items(map, ',');
    for (int i = 0; i < keys_.count(); ++i) {
        const kelm_string& key = keys_[i];
        const int index = items[i].toInt();
        // Every key gets the complete list ahead of its own index, also when that index is 0.
        if (passFullMap_) {
            owner_.textPut("fullMap", map, "1", key);
        }
        if (index != 0) {
            debug(": sending buttonIndex='%1' to button %2\n", kelm_string(index), key);
            owner_.textPut("buttonIndex", kelm_string(index), "1", key);
            // Keys with index 0 get no page number.
            if (options_.pageIndexToKeys) {
                owner_.textPut("pageindex", kelm_string(pageIndex_), "1", key);
            }
        } else {
            debug(": sending buttonIndex='0' to button %1\n", key);
            owner_.textPut("buttonIndex", "0", "1", key);
        }
    }
}

// Pairs items with keys as sendButtonIndexes does, but under "deviceindex" and without the full
// map or the page number.
void ButtonGridCore::sendDeviceIndexes(const kelm_string& map) {
    const kelm_stringlist items(map, ',');
    for (int i = 0; i < keys_.count(); ++i) {
        const kelm_string& key = keys_[i];
        const int index = items[i].toInt();
        if (index != 0) {
            debug(": sending DeviceIndex='%1' to button %2\n", kelm_string(index), key);
            owner_.textPut("deviceindex", kelm_string(index), "1", key);
        } else {
            debug(": sending DeviceIndex='0' to button %1\n", key);
            owner_.textPut("deviceindex", "0", "1", key);
        }
    }
}

// Reaches the keys of the last collection; before the first one the list is empty and nothing is
// sent.
void ButtonGridCore::toEveryKey(const kelm_string& param, const kelm_string& value) {
    tovhelper::controlTextList(owner_, param, value, "1", keys_);
}

// Changes from another device or database are ignored, and so are all changes while no page is
// chosen, since the keys then do not show a database entry.
void ButtonGridCore::databaseChange(revertiveNotify* change) {
    if (change->kind() != kelmKindDatabase || change->device() != mapDevice_ ||
        change->database() != mapDatabase_ || pageIndex_ == -1) {
        return;
    }
    debug(":  Map Database change:  Dev: %1  DB: %2  Index: %3  Value: %4\n", kelm_string(change->device()),
          kelm_string(change->database()), kelm_string(change->index()), change->text());
    // A page without an entry yields an empty optional, which equals no index. With page 3 and
    // offset 1000, only a change of entry 1003 reloads the keys.
    if (change->index() == pageMapEntry()) {
        debug(":  Map changed - reloading page %1\n", kelm_string(pageIndex_));
        // The page as the database now has it; "!!!" (an emptied page) clears the keys.
        kelm_string map = change->text();
        if (map == "!!!") {
            map = kelm_string();
        }
        sendButtonIndexes(map);
    }
}
