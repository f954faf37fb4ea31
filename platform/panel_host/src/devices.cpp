/*
 * Answers questions about the stored state of devices without ever creating an entry for one. The
 * lookups go through find for the device and then search one of its maps, so an unknown device and
 * an unknown index both end as a plain "not there".
 */
#include "panel_host/devices.h"

namespace panel_host {

const DeviceState* DeviceStore::find(int number) const {
    auto it = devices_.find(number);
    return it == devices_.end() ? nullptr : &it->second;
}

// On false the output is left untouched, so a caller can preset its default. The pointer may be
// null when just the existence matters.
bool DeviceStore::crosspoint(int device, int dest, int* source) const {
    const DeviceState* state = find(device);
    if (!state) return false;
    auto it = state->crosspoints.find(dest);
    if (it == state->crosspoints.end()) return false;
    if (source) *source = it->second;
    return true;
}

bool DeviceStore::slot(int device, int slot, std::string* text) const {
    const DeviceState* state = find(device);
    if (!state) return false;
    auto it = state->slots.find(slot);
    if (it == state->slots.end()) return false;
    if (text) *text = it->second;
    return true;
}

bool DeviceStore::gpi(int device, int index, int* value) const {
    const DeviceState* state = find(device);
    if (!state) return false;
    auto it = state->gpis.find(index);
    if (it == state->gpis.end()) return false;
    if (value) *value = it->second;
    return true;
}

bool DeviceStore::name(int device, int database, int index, std::string* text) const {
    const DeviceState* state = find(device);
    if (!state) return false;
    auto db = state->names.find(database);
    if (db == state->names.end()) return false;
    auto it = db->second.find(index);
    if (it == db->second.end()) return false;
    if (text) *text = it->second;
    return true;
}

// Returns the first index whose text matches exactly, in the map's order. 0 stands for not found,
// so a name stored at index 0 cannot be told from a missing one.
int DeviceStore::nameIndex(int device, int database, const std::string& name) const {
    const DeviceState* state = find(device);
    if (!state) return 0;
    auto db = state->names.find(database);
    if (db == state->names.end()) return 0;
    for (const auto& [index, text] : db->second)
        if (text == name) return index;
    return 0;
}

}  // namespace panel_host
