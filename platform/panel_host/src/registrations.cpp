/*
 * Keeps index ranges in a map from kind and device to component to ranges, which the registering
 * calls edit and the queries search. Removing a component's last range may leave an empty entry
 * for the device, which the queries treat as no registration.
 */
#include "registrations.h"

namespace panel_host {

void DeviceRegistrations::add(DeviceKind kind, int device, uint64_t component, IndexRange range, bool keepEarlier) {
    // Both lookups create what is missing, so a first registration needs no case of its own.
    std::vector<IndexRange>& own = ranges_[key(kind, device)][component];
    if (!keepEarlier) own.clear();
    own.push_back(range);
}

void DeviceRegistrations::remove(DeviceKind kind, int device, uint64_t component) {
    auto byDevice = ranges_.find(key(kind, device));
    if (byDevice != ranges_.end()) byDevice->second.erase(component);
}

void DeviceRegistrations::forget(uint64_t component) {
    for (auto& [device, byComponent] : ranges_) byComponent.erase(component);
}

std::vector<uint64_t> DeviceRegistrations::componentsFor(DeviceKind kind, int device, int index) const {
    std::vector<uint64_t> out;
    auto byDevice = ranges_.find(key(kind, device));
    if (byDevice == ranges_.end()) return out;
    // Components come out in ascending number, the map's order. The break lists a component once
    // even when its ranges overlap.
    for (const auto& [component, ranges] : byDevice->second)
        for (const IndexRange& range : ranges)
            if (range.contains(index)) {
                out.push_back(component);
                break;
            }
    return out;
}

std::vector<IndexRange> DeviceRegistrations::rangesOf(DeviceKind kind, int device, uint64_t component) const {
    auto byDevice = ranges_.find(key(kind, device));
    if (byDevice == ranges_.end()) return {};
    auto own = byDevice->second.find(component);
    return own == byDevice->second.end() ? std::vector<IndexRange>() : own->second;
}

std::set<uint64_t> DeviceRegistrations::componentsOn(int device) const {
    std::set<uint64_t> out;
    // The kind leads the key, so one device's entries are not adjacent and the whole map is
    // scanned.
    for (const auto& [deviceKey, byComponent] : ranges_)
        if (deviceKey.second == device)
            for (const auto& [component, ranges] : byComponent)
                if (!ranges.empty()) out.insert(component);
    return out;
}

}  // namespace panel_host
