/*
 * Gives layout controls their behaviour: a kind object without state of its own works on the
 * Control passed to it. The base kind stores and reads plain properties, and the list kind handles
 * items and selection itself and hands unknown names down to the base. Commands come in through
 * put, queries through get, and a selection moved by a command is told to the event sink. Kinds
 * are found by name in one registry shared by the process and guarded by a mutex.
 */
#include "panel_host/controls.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>

namespace panel_host {

// An unset property and one set to an empty text look the same to the caller.
std::string Control::property(const std::string& name) const {
    auto it = properties.find(name);
    return it == properties.end() ? std::string() : it->second;
}

void ControlKind::put(Control& control, const std::string& name, const std::string& value, bool /*hasValue*/,
                      const ControlEventSink& /*events*/) const {
    control.properties[name] = value;
}

// This base version answers whatever it is asked: an unknown parameter comes back as "name=" with
// nothing behind it. "all" joins the stored properties by line breaks, with none after the last.
std::optional<std::string> ControlKind::get(const Control& control, const std::string& param) const {
    if (param == "all") {
        std::string all;
        for (const auto& [name, value] : control.properties) {
            if (!all.empty()) all += '\n';
            all += name + "=" + value;
        }
        return all;
    }
    return param + "=" + control.property(param);
}

namespace {

// The selection is an index, so it is found again by its text after the sort: with "c", "a", "b"
// and index 0 selected, "c" moves to index 2 and so does the selection. Among equal texts it lands
// on the first. No event is sent, as the selected text is the same.
void sortItems(Control& control) {
    std::string selectedText = control.selected >= 0 ? control.items[control.selected] : std::string();
    std::stable_sort(control.items.begin(), control.items.end());
    if (control.selected >= 0)
        control.selected = static_cast<int>(std::find(control.items.begin(), control.items.end(), selectedText) -
                                            control.items.begin());
}

// An index out of range or already selected changes nothing and sends nothing, so "next" on the
// last item is silent. The index is stored before the event goes out, so a handler that reads the
// control sees the new selection.
void moveSelection(Control& control, int index, const ControlEventSink& events) {
    if (index < 0 || index >= static_cast<int>(control.items.size()) || index == control.selected) return;
    control.selected = index;
    if (events) events("selection=" + control.items[index]);
}

}  // namespace

// Selects the first item with this text without sending an event, unlike the "selected" command in
// put.
bool ListKind::selectText(Control& control, const std::string& text) {
    auto it = std::find(control.items.begin(), control.items.end(), text);
    if (it == control.items.end()) return false;
    control.selected = static_cast<int>(it - control.items.begin());
    return true;
}

void ListKind::put(Control& control, const std::string& name, const std::string& value, bool hasValue,
                   const ControlEventSink& events) const {
    const int count = static_cast<int>(control.items.size());
    // A "clear" that carries a value is not this command; it falls through to the base and is
    // stored as a property.
    if (name == "clear" && !hasValue) {
        control.items.clear();
        control.selected = -1;
    } else if (name == "add") {
        if (control.property("sort") != "true") {
            control.items.push_back(value);
            return;
        }
        // A sorted list stays sorted: the entry goes in behind its equals, without sorting the
        // whole list again (a list of a large database is filled one entry at a time).
        auto at = std::upper_bound(control.items.begin(), control.items.end(), value);
        // The index is worked out before the insert, which makes the iterator invalid. With "a",
        // "b", "d" and "d" selected at 2, adding "c" inserts at 2 and moves the selection to 3,
        // still on "d".
        const int index = static_cast<int>(at - control.items.begin());
        control.items.insert(at, value);
        if (control.selected >= index) ++control.selected;
    } else if (name == "remove.text") {
        // Removes the first match and leaves later duplicates. Losing the selected item sets the
        // selection to -1 without an event; an item removed above it shifts the index down by one.
        auto it = std::find(control.items.begin(), control.items.end(), value);
        if (it == control.items.end()) return;
        int index = static_cast<int>(it - control.items.begin());
        control.items.erase(it);
        if (control.selected == index) control.selected = -1;
        else if (control.selected > index) --control.selected;
    } else if (name == "sort") {
        // Stored as a property because "add" reads it to choose between appending and inserting in
        // order. Turning sorting off leaves the items as they stand.
        control.properties[name] = value;
        if (value == "true") sortItems(control);
    } else if (name == "selected") {
        // Dropping the selection sends no event. With nothing selected, both "next" and "previous"
        // start at the first item.
        if (value == "none") control.selected = -1;
        else if (value == "next") moveSelection(control, control.selected < 0 ? 0 : control.selected + 1, events);
        else if (value == "previous") moveSelection(control, control.selected < 0 ? 0 : control.selected - 1, events);
        else {
            auto it = std::find(control.items.begin(), control.items.end(), value);
            if (it != control.items.end()) moveSelection(control, static_cast<int>(it - control.items.begin()), events);
        }
    } else if (name == "selected.id") {
        char* end = nullptr;
        long index = std::strtol(value.c_str(), &end, 10);
        // The end pointer tells "no digits" from a real 0; text behind the digits is ignored, so
        // "3x" selects 3. The range is tested as a long, before the cast could cut it.
        if (end != value.c_str() && index >= 0 && index < count) moveSelection(control, static_cast<int>(index), events);
    } else if (name == "selected.text.begins") {
        // The first item that begins with the text wins, and an empty text matches the first item
        // of the list. If that item is already selected, no event follows.
        for (int i = 0; i < count; ++i)
            if (control.items[i].compare(0, value.size(), value) == 0) {
                moveSelection(control, i, events);
                break;
            }
    } else {
        ControlKind::put(control, name, value, hasValue, events);
    }
}

// Names answered here come from the items and the selection, so a stored property of the same name
// is hidden. "all" goes to the base and lists properties without the items.
std::optional<std::string> ListKind::get(const Control& control, const std::string& param) const {
    if (param == "items") {
        std::string joined;
        for (size_t i = 0; i < control.items.size(); ++i) {
            if (i) joined += '\n';
            joined += control.items[i];
        }
        return "items=" + joined;
    }
    if (param == "selectedindex") return "selectedindex=" + std::to_string(control.selected);
    if (param == "selected" || param == "text")
        return param + "=" + (control.selected >= 0 ? control.items[control.selected] : std::string());
    if (param == "count") return "count=" + std::to_string(control.items.size());
    return ControlKind::get(control, param);
}

namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, std::unique_ptr<ControlKind>> kinds;
    Registry() {
        kinds["list"] = std::make_unique<ListKind>();
        kinds["keyboard"] = std::make_unique<KeyboardKind>();
        kinds["plain"] = std::make_unique<ControlKind>();
    }
};

Registry& registry() {
    // Built on first use, which C++ makes thread-safe, so a kind can be added even while other
    // static objects are still being set up.
    static Registry instance;
    return instance;
}

}  // namespace

// An unknown name gets the "plain" kind, so that entry has to stay registered. The reference
// outlives the lock and holds until add replaces the kind under that name.
const ControlKind& ControlKinds::get(const std::string& name) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.kinds.find(name);
    return it != r.kinds.end() ? *it->second : *r.kinds["plain"];
}

bool ControlKinds::has(const std::string& name) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.kinds.count(name) > 0;
}

// Replaces a kind already registered under the name and destroys the old one. The pointer must not
// be null, since get dereferences it without a check.
void ControlKinds::add(const std::string& name, std::unique_ptr<ControlKind> kind) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.kinds[name] = std::move(kind);
}

}  // namespace panel_host
