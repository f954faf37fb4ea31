// The devices as the components see them: changes to the store, the revertives they cause for
// every registered component (and for the driver processes' links), and polls.
#include "host_internal.h"

#include "drivers_internal.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace panel_host {
namespace {

// The number a slot's text leads with, as a revertive's value carries it: leading blanks and a
// sign, then digits; a number too large for an int is held at its end of the range, never
// wrapped (a slot's text comes from anywhere).
int32_t slotValue(const std::string& text) {
    // strtoll holds a longer number at its own range's ends, which lie beyond an int's.
    return static_cast<int32_t>(std::clamp<long long>(std::strtoll(text.c_str(), nullptr, 10), INT32_MIN, INT32_MAX));
}

}  // namespace

void putRecordText(kelm_revertive_record& record, const std::string& text) {
    // The field holds 256 bytes with the NUL: longer texts are cut, as a real host's are.
    const size_t length = std::min(text.size(), sizeof record.text - 1);
    std::memcpy(record.text, text.data(), length);
    std::memset(record.text + length, 0, sizeof record.text - length);
}

DeviceModel* Host::Impl::modelFor(int device, int index) const {
    if (auto it = slotModels.find({device, index}); it != slotModels.end()) return it->second.get();
    if (auto it = deviceModels.find(device); it != deviceModels.end()) return it->second.get();
    return nullptr;
}

kelm_revertive_record Host::Impl::makeRecord(DeviceKind kind, int device, int index) const {
    kelm_revertive_record record{};
    record.device = device;
    record.index = index;
    record.kind = static_cast<int32_t>(kind);
    std::string text;
    switch (kind) {
    case DeviceKind::Router: {
        int source = 0;
        if (site.devices.crosspoint(device, index, &source)) {
            record.value = source;
            site.devices.name(device, 0, source, &text);
        }
        break;
    }
    case DeviceKind::Info:
        site.devices.slot(device, index, &text);
        record.value = slotValue(text);
        break;
    case DeviceKind::Gpi: {
        int state = 0;
        site.devices.gpi(device, index, &state);
        record.value = state;
        text = std::to_string(state);
        break;
    }
    }
    putRecordText(record, text);
    return record;
}

void Host::Impl::broadcast(DeviceKind kind, int device, int index, int value, const std::string& text) {
    kelm_revertive_record record{};
    record.device = device;
    record.index = index;
    record.value = value;
    record.kind = static_cast<int32_t>(kind);
    putRecordText(record, text);
    int64_t delay = 0;
    if (auto it = latency.find(device); it != latency.end()) delay = it->second;
    for (uint64_t target : registrations.componentsFor(kind, device, index)) queueRevertive(target, record, kelmRevertive, delay);
}

void Host::Impl::setCrosspoint(int device, int dest, int source) {
    site.devices.device(device).crosspoints[dest] = source;
    kelm_revertive_record record = makeRecord(DeviceKind::Router, device, dest);
    broadcast(DeviceKind::Router, device, dest, record.value, record.text);
    drivers->deviceChanged(DeviceKind::Router, device, dest, record.value, record.text);
}

void Host::Impl::setSlot(int device, int slot, const std::string& text) {
    site.devices.device(device).slots[slot] = text;
    const int32_t value = slotValue(text);
    broadcast(DeviceKind::Info, device, slot, value, text);
    drivers->deviceChanged(DeviceKind::Info, device, slot, value, text);
}

void Host::Impl::setGpi(int device, int index, int state) {
    site.devices.device(device).gpis[index] = state;
    broadcast(DeviceKind::Gpi, device, index, state, std::to_string(state));
    drivers->deviceChanged(DeviceKind::Gpi, device, index, state, std::to_string(state));
}

void Host::Impl::setName(int device, int database, int index, const std::string& text) {
    site.devices.device(device).names[database][index] = text;
    kelm_revertive_record record{};
    record.device = device;
    record.database = database;
    record.index = index;
    record.kind = kelmKindDatabase;
    putRecordText(record, text);
    // Every component with any registration on the device hears of the change.
    for (uint64_t target : registrations.componentsOn(device)) queueRevertive(target, record, kelmDatabase, 0);
}

void Host::Impl::poll(ComponentState& state, DeviceKind kind, int device, int first, int last,
                      const std::string& command) {
    // A poll over a huge range would stall the host; real drivers cap it too.
    constexpr int64_t maxPoll = 65536;
    if (static_cast<int64_t>(last) - first + 1 > maxPoll) {
        addLine(&state, Direction::Note, "poll of more than 65536 indexes cut to the first 65536");
        last = static_cast<int>(first + maxPoll - 1);
    }
    // The host answers a poll only for what the poller registered for; a component that polls
    // anything else gets nothing there from a real host. That is no fault of the component (a
    // poll may ask ahead of a registration, or for what another component watches), so it is
    // noted and counted, not reported as a broken contract.
    const std::vector<IndexRange> own = registrations.rangesOf(kind, device, state.id);
    auto registeredIndex = [&own](int64_t index) {
        for (const IndexRange& range : own)
            if (range.contains(index)) return true;
        return false;
    };
    bool outside = false;
    for (int64_t index = first; index <= last; ++index) {
        if (!registeredIndex(index)) {
            outside = true;
            continue;
        }
        kelm_revertive_record record = makeRecord(kind, device, static_cast<int>(index));
        if (options.pollAnswersAllRegistered) {
            for (uint64_t target : registrations.componentsFor(kind, device, static_cast<int>(index)))
                queueRevertive(target, record, kelmRevertive, 0);
        } else {
            queueRevertive(state.id, record, kelmRevertive, 0);
        }
    }
    if (outside) {
        unansweredPolls.push_back(state.path + ": " + command);
        addLine(&state, Direction::Note, "poll outside its registrations, not answered there: " + command);
    }
}

}  // namespace panel_host
