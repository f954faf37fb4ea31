// The host's driver processes and the bookkeeping that ties windows to components.
#pragma once

#include "host_internal.h"
#include "panel_host/drivers.h"

namespace panel_host {

// One per host: its drivers, and its share of the process-wide window hooks and look-up
// libraries (installed while any host lives).
struct DriverPool {
    explicit DriverPool(Host::Impl* impl);
    ~DriverPool();
    DriverPool(const DriverPool&) = delete;
    DriverPool& operator=(const DriverPool&) = delete;

    Driver& add(const DriverSpec& spec);
    // The present driver of the device (the first declared when none is present); null if none.
    Driver* find(int device);
    // A change of a device's state: its drivers send it to their links.
    void deviceChanged(DeviceKind kind, int device, int index, int value, const std::string& text);
    // Hands the oldest posted window message to its window; false when none is waiting.
    static bool dispatchPostedMessage();

    Host::Impl* impl;
    std::vector<std::unique_ptr<Driver>> drivers;
};

}  // namespace panel_host
