// Driver processes where the message-window layer is not built (the Windows build, until the
// automatics' links use the real Win32 messaging): a declared driver is noted in the transcript
// and stands for nothing. It has no window, receives nothing and sends nothing, so a site or a
// validate run that declares drivers still runs, without them.
#include "drivers_internal.h"

namespace kelm_winmsg {
class SimulatedDriver {};
}  // namespace kelm_winmsg

namespace panel_host {

DriverPool::DriverPool(Host::Impl* owner) : impl(owner) {}

DriverPool::~DriverPool() = default;

Driver& DriverPool::add(const DriverSpec& spec) {
    drivers.push_back(std::make_unique<Driver>(this, spec));
    return *drivers.back();
}

Driver* DriverPool::find(int device) {
    for (const auto& driver : drivers)
        if (driver->device() == device) return driver.get();
    return nullptr;
}

void DriverPool::deviceChanged(DeviceKind, int, int, int, const std::string&) {}

bool DriverPool::dispatchPostedMessage() { return false; }

Driver::Driver(DriverPool* pool, const DriverSpec& spec) : pool_(pool), spec_(spec) {
    pool_->impl->transcript.add({pool_->impl->clock, driverName(spec.device), Direction::Note,
                                 "driver processes are not simulated in this build: the driver stands for nothing",
                                 {}, false});
}

Driver::~Driver() = default;

bool Driver::present() const { return false; }
bool Driver::tx() const { return spec_.tx; }
int Driver::linkCount() const { return 0; }
std::uintptr_t Driver::window() const { return 0; }

void Driver::revertive(int, int) {}
void Driver::textRevertive(int, const std::string&) {}
void Driver::offerCommand(const std::string&) {}
void Driver::becomeTx() {}
void Driver::becomeRx() {}
void Driver::goAway() {}
void Driver::vanishOnNextRequest() {}
void Driver::setSlot(int, const std::string&) {}
void Driver::sendMessage(unsigned, std::uintptr_t, std::intptr_t) {}
void Driver::sendBlock(unsigned, std::uintptr_t, const std::string&, std::uint32_t) {}
void Driver::deviceChanged(int, int, int, const std::string&) {}

std::vector<std::string> Driver::received() const { return received_; }

std::vector<std::string> Driver::takeReceived() { return {}; }

}  // namespace panel_host
