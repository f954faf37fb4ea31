// Which components asked for the revertives of which indexes of a device (RR, IR, GR), so the
// host knows whom a device change or a poll reaches.
#pragma once

#include "panel_host/devices.h"

#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace panel_host {

struct IndexRange {
    int first;
    int last;
    bool contains(int64_t index) const { return index >= first && index <= last; }
};

class DeviceRegistrations {
public:
    // A register command: the range replaces the component's earlier ones of the device, or is
    // added to them ('ADD').
    void add(DeviceKind kind, int device, uint64_t component, IndexRange range, bool keepEarlier);
    // An unregister command: the component's ranges of the device go.
    void remove(DeviceKind kind, int device, uint64_t component);
    // A destroyed component: all its ranges go.
    void forget(uint64_t component);

    // The components registered for the index, in the order they were made.
    std::vector<uint64_t> componentsFor(DeviceKind kind, int device, int index) const;
    // The component's own ranges of the device (none when it has not registered).
    std::vector<IndexRange> rangesOf(DeviceKind kind, int device, uint64_t component) const;
    // The components with any range of any kind on the device.
    std::set<uint64_t> componentsOn(int device) const;

private:
    using Key = std::pair<int, int>;  // kind, device
    static Key key(DeviceKind kind, int device) { return {static_cast<int>(kind), device}; }

    std::map<Key, std::map<uint64_t, std::vector<IndexRange>>> ranges_;
};

}  // namespace panel_host
