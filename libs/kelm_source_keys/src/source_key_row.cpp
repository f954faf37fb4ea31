/*
 * Holds the row's source list from a read until the next read or clear, and draws single keys from
 * it. showKey goes through sourceOf, so a key beyond the list is drawn as "None".
 */
#include "kelm_source_keys.h"

void SourceKeyRow::read(kelm_script_helper& component, int device, int database, int entry) {
    kelm_string list;
    component.routerName(device, database, entry, list);
    sources_ = kelm_stringlist(list, ',');
    // Set even when the list came back empty: it records that a read took place, not that there
    // are sources.
    read_ = true;
}

void SourceKeyRow::clear() {
    sources_.clear();
    read_ = false;
}

int SourceKeyRow::sourceOf(int key) const { return sources_[key - 1].toInt(); }

int SourceKeyRow::positionOf(int source) const { return sources_.find(kelm_string(source)); }

void SourceKeyRow::showKey(kelm_script_helper& component, int device, int key, const kelm_string& panel,
                           const kelm_string& control) const {
    const int source = sourceOf(key);
    if (source < 0) {
        component.textPut("text", "", panel, control);
        component.controlDisable(panel, control);
        return;
    }
    // A control disabled earlier for a negative source would otherwise stay disabled.
    component.controlEnable(panel, control);
    if (source == 0) {
        component.textPut("text", "None", panel, control);
        return;
    }
    kelm_string name;
    component.routerName(device, 0, source, name);
    component.textPut("text", name, panel, control);
}
