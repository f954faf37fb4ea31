/*
 * Runs simulated driver processes, each with a message window for one device, and ties windows to
 * the components whose code made them. A request that reaches a driver's window is written to the
 * transcript, and a command in it may change the host's device state. In the other direction, a
 * device change or a test's action is noted by toLinks and then sent through the window to its
 * links. The lists of pools, window owners and entered procedures serve the whole process: the
 * first pool installs the hooks that keep them, and the last one removes them.
 */
#include "drivers_internal.h"
#include "quoted_words.h"
#include "panel_host/whole_number.h"

#include "kelm_driver_messages.h"
#include "kelm_sim_driver.h"
#include "kelm_winlib.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace panel_host {

namespace {

namespace messages = kelm_winmsg::driver_messages;

bool isInfodriver(DriverKind kind) { return kind == DriverKind::Info || kind == DriverKind::Multiviewer; }

// A GPI driver gets no look-up, which agrees with findWindow: that never returns a GPI driver's
// window either.
kelm_winmsg::SimulatedDriver::LookUp lookUpOf(DriverKind kind) {
    using LookUp = kelm_winmsg::SimulatedDriver::LookUp;
    return kind == DriverKind::Router ? LookUp::router : isInfodriver(kind) ? LookUp::infodriver : LookUp::none;
}

std::string hex(std::uintptr_t value) {
    // Room for "0x", up to 16 digits and the terminator, 19 characters in all.
    char text[24];
    std::snprintf(text, sizeof text, "0x%lx", static_cast<unsigned long>(value));
    return text;
}

// ---- the process-wide part: every live host's pool, the window owners, the hooks ------------

struct WindowOwner {
    DriverPool* pool;
    uint64_t component;
};

// The newest pool stands last; windowCreated relies on that order. As a static inside the
// function, the list exists from its first use, whatever the order in which files are initialised.
std::vector<DriverPool*>& pools() {
    static std::vector<DriverPool*> instance;
    return instance;
}

// An owner is kept as a component id, not a pointer to its state, so enteringWindow can look it up
// afresh and notice that the component is gone.
std::map<HWND, WindowOwner>& owners() {
    static std::map<HWND, WindowOwner> instance;
    return instance;
}

// For every window procedure running now, the host whose component it runs for (null: none).
std::vector<Host::Impl*>& entered() {
    static std::vector<Host::Impl*> instance;
    return instance;
}

// A window made while a component's code runs belongs to that component (its links' windows):
// whatever reaches the window later runs as that component's code.
void windowCreated(HWND hwnd) {
    // Goes from the newest host back to the first one with component code on its stack, and takes
    // the innermost component there: with ids 3 and 7 running, 7 gets the window. When no
    // component runs, the window stays without an owner.
    for (auto it = pools().rbegin(); it != pools().rend(); ++it) {
        if ((*it)->impl->running.empty()) continue;
        owners()[hwnd] = WindowOwner{*it, (*it)->impl->running.back()->id};
        return;
    }
}

void windowDestroyed(HWND hwnd) { owners().erase(hwnd); }

// Puts the window's owner on its host's running stack for the length of the procedure, so that
// debug lines and new windows count as that component's. Procedures nest when one sends a message
// to another window, so each call adds exactly one entry to entered(), null included, for
// leavingWindow to take off.
void enteringWindow(HWND hwnd) {
    Host::Impl* impl = nullptr;
    if (auto owner = owners().find(hwnd); owner != owners().end()) {
        auto& components = owner->second.pool->impl->components;
        auto state = components.find(owner->second.component);
        // A window can outlive its component; its messages then run as no component's code.
        if (state != components.end() && state->second->alive) {
            impl = owner->second.pool->impl;
            impl->running.push_back(state->second.get());
        }
    }
    entered().push_back(impl);
}

// Undoes the latest enteringWindow: running loses an entry only if that call added one. This holds
// only while procedures end in the reverse order of their start.
void leavingWindow(HWND) {
    if (entered().empty()) return;
    if (Host::Impl* impl = entered().back()) impl->running.pop_back();
    entered().pop_back();
}

#ifndef _WIN32
// The look-up libraries' exports: the window of a present driver of the device.
HWND findWindow(int device, bool infodriver) {
    // A device number may have both an infodriver and a router driver, and the flag keeps them
    // apart: for device 5, infoHwnd(5) gives the first one's window and grdHwnd(5) the other's. A
    // GPI driver would pass the comparison with false, so the router kind is tested as well. Older
    // hosts are searched first.
    for (DriverPool* pool : pools())
        for (const auto& driver : pool->drivers)
            if (driver->device() == device && driver->present() && isInfodriver(driver->kind()) == infodriver &&
                (infodriver || driver->kind() == DriverKind::Router))
                return kelm_winmsg::windowFromWord(driver->window());
    return 0;
}
HWND infoHwnd(int device) { return findWindow(device, true); }
HWND grdHwnd(int device) { return findWindow(device, false); }
#endif

// On Windows the look-up libraries are DLL files beside the program, which find the drivers'
// processes by their windows' titles; on Linux they are provided here.
void installProcessHooks() {
    kelm_winmsg::setWindowHooks({windowCreated, windowDestroyed, enteringWindow, leavingWindow});
#ifndef _WIN32
    kelm_winmsg::provideLibrary(messages::infodriverLookUpLibrary,
                                {{messages::infodriverLookUp, reinterpret_cast<void*>(&infoHwnd)}});
    kelm_winmsg::provideLibrary(messages::routerLookUpLibrary,
                                {{messages::routerLookUp, reinterpret_cast<void*>(&grdHwnd)}});
#endif
}

void removeProcessHooks() {
    kelm_winmsg::setWindowHooks({});
#ifndef _WIN32
    kelm_winmsg::removeLibrary(messages::infodriverLookUpLibrary);
    kelm_winmsg::removeLibrary(messages::routerLookUpLibrary);
#endif
    owners().clear();
}

}  // namespace

// ---- the pool ------------------------------------------------------------------------------------

DriverPool::DriverPool(Host::Impl* owner) : impl(owner) {
    // Tested before this pool joins the list, so that only the first one installs the hooks.
    if (pools().empty()) installProcessHooks();
    pools().push_back(this);
}

DriverPool::~DriverPool() {
    // The drivers go while the hooks are still installed and this pool is still listed, so
    // anything their windows set off on the way out finds both.
    drivers.clear();
    // These entries point to this pool and must not outlive it; those of other live hosts stay.
    for (auto it = owners().begin(); it != owners().end();)
        it = it->second.pool == this ? owners().erase(it) : std::next(it);
    pools().erase(std::remove(pools().begin(), pools().end(), this), pools().end());
    if (pools().empty()) removeProcessHooks();
}

// The reference stays good when more drivers are added: the vector holds pointers, and growing it
// moves those, not the drivers.
Driver& DriverPool::add(const DriverSpec& spec) {
    drivers.push_back(std::make_unique<Driver>(this, spec));
    return *drivers.back();
}

Driver* DriverPool::find(int device) {
    Driver* first = nullptr;
    for (const auto& driver : drivers) {
        if (driver->device() != device) continue;
        if (driver->present()) return driver.get();
        // Remembered only as a fallback. If the first of two drivers for a device has ended and
        // the second runs, the second is returned.
        if (!first) first = driver.get();
    }
    return first;
}

// Goes to every driver with this device number, whatever its kind; Driver::deviceChanged drops
// changes that are not of its own kind.
void DriverPool::deviceChanged(DeviceKind kind, int device, int index, int value, const std::string& text) {
    for (const auto& driver : drivers)
        if (driver->device() == device) driver->deviceChanged(static_cast<int>(kind), index, value, text);
}

bool DriverPool::dispatchPostedMessage() {
    MSG msg;
    // No window and no message range are given, so this takes the thread's next message for any
    // window. The queue belongs to the thread rather than to a pool, so with two hosts alive
    // either may dispatch the other's messages.
    if (!PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) return false;
    DispatchMessageA(&msg);
    return true;
}

// ---- one driver -------------------------------------------------------------------------------------

Driver::Driver(DriverPool* pool, const DriverSpec& spec)
    : pool_(pool), spec_(spec), window_(std::make_unique<kelm_winmsg::SimulatedDriver>(spec.device, lookUpOf(spec.kind))) {
    // From here on the window's answer is the record of the driver's state: tx() reads it, and
    // announceState changes it. spec_.tx stays as declared.
    window_->stateAnswer = spec.tx ? messages::stateTx : messages::stateRx;
    window_->slots = spec.slots;
    // Both callbacks hold this. They stay valid because the pool keeps each driver at a fixed
    // address and the window is the driver's own member.
    window_->slotReader = [this](int index) { return readAnswer(index); };
    window_->onRequest = [this](const kelm_winmsg::SimulatedDriver::Request& request) {
        record(request.message, request.wParam, request.lParam, request.text);
    };
    // A driver whose window could not be made stays in the pool; its actions then only note that
    // the process has ended.
    const std::string started = present() ? "driver process started: " : "driver process did not start: ";
    pool_->impl->transcript.add({pool_->impl->clock, driverName(spec.device), Direction::Note,
                                 started + driverKindName(spec.kind) + (spec.tx ? ", TX" : ", RX") + ", window " +
                                     hex(window()),
                                 {}, false});
}

Driver::~Driver() = default;

// Asks the window layer each time instead of keeping a flag, so it also turns false when the
// window goes without goAway.
bool Driver::present() const { return IsWindow(window_->window()); }
bool Driver::tx() const { return window_->stateAnswer != messages::stateRx; }
int Driver::linkCount() const { return static_cast<int>(window_->hosts().size()); }
std::uintptr_t Driver::window() const { return kelm_winmsg::handleWord(window_->window()); }

// Reads the host's device store at the moment of the request, so the answer follows changes made
// since the driver started. For a router the index is a destination and the answer its source.
// When the crosspoint or GPI look-up fails, the answer is empty, not "0".
std::string Driver::readAnswer(int index) const {
    const DeviceStore& store = pool_->impl->site.devices;
    std::string text;
    if (spec_.kind == DriverKind::Router) {
        int source = 0;
        if (store.crosspoint(spec_.device, index, &source)) text = std::to_string(source);
    } else if (spec_.kind == DriverKind::Gpi) {
        int state = 0;
        if (store.gpi(spec_.device, index, &state)) text = std::to_string(state);
    } else {
        store.slot(spec_.device, index, &text);
    }
    return text;
}

void Driver::record(unsigned message, std::uintptr_t wParam, std::intptr_t lParam, const std::string& text) {
    const std::string line = requestText(message, wParam, lParam, text);
    received_.push_back(line);
    pool_->impl->transcript.add({pool_->impl->clock, driverName(spec_.device), Direction::Delivered, line, {}, false});
    // Carried out only after the request is in the transcript, so its effects, or the note that
    // refuses it, follow it there.
    if (message == messages::commandToDriver) carryOut(text);
}

// A driver carries out what its own device can do; a standby driver leaves it to the active one.
void Driver::carryOut(const std::string& command) {
    Host::Impl& impl = *pool_->impl;
    auto note = [&](const std::string& why) {
        impl.transcript.add({impl.clock, driverName(spec_.device), Direction::Note,
                             "command not carried out (" + why + "): " + command, {}, false});
    };
    if (!tx()) return note("the driver is RX");
    const std::vector<std::string> words = quotedWords(command);
    const std::string verb = wordAt(words, 0);
    int numbers[3] = {};
    const bool router = verb == "RC" && spec_.kind == DriverKind::Router;
    const bool gpi = verb == "GS" && spec_.kind == DriverKind::Gpi;
    const bool info = verb == "IW" && isInfodriver(spec_.kind);
    // The verb must fit the driver's kind: RC sent to a GPI driver is noted and changes nothing.
    // Past this point exactly one of the three flags is true.
    if (!router && !gpi && !info) return note("not a command of a " + std::string(driverKindName(spec_.kind)));
    // RC <device> <source> <dest> '<mask>' <flag>; GS <device> <index> <state>; IW <device> '<text>' <slot> <flag>
    const int positions[3] = {1, info ? 3 : 2, 3};
    // IW has only two numbers to read, since its word 2 is text. "IW 2 'on' 9 0" takes words 1 and
    // 3, which gives device 2 and slot 9.
    for (int i = 0; i < (info ? 2 : 3); ++i)
        if (!parseInt(wordAt(words, positions[i]), &numbers[i])) return note("malformed");
    if (numbers[0] != spec_.device) return note("not its device");
    // The command names the source before the destination, while setCrosspoint takes the
    // destination first: "RC 1 12 7" fills numbers with 1, 12, 7 and routes source 12 to
    // destination 7.
    if (router) impl.setCrosspoint(spec_.device, numbers[2], numbers[1]);
    if (gpi) impl.setGpi(spec_.device, numbers[1], numbers[2]);
    if (info) impl.setSlot(spec_.device, numbers[1], wordAt(words, 2));
}

// Only writes the transcript; the caller does the sending right after. Called first, it puts the
// Sent line ahead of whatever the links do in response.
void Driver::toLinks(const std::string& what) {
    Host::Impl& impl = *pool_->impl;
    impl.transcript.add({impl.clock, driverName(spec_.device), Direction::Sent, what, {}, false});
    for (HWND link : window_->hosts())
        if (!kelm_winmsg::isOwnWindow(link))
            impl.transcript.add({impl.clock, driverName(spec_.device), Direction::Note,
                                 "link window " + hex(kelm_winmsg::handleWord(link)) + " is gone: not sent there", {}, false});
}

// Pumps the host, so that what the links' code has queued is handled before the action returns to
// its caller.
void Driver::settle() { pool_->impl->pump(); }

// Follows a change in the host's device state. Unlike the actions below, it passes over an ended
// driver in silence and does not pump the host. The kinds must match: a GPI change on device 3 is
// not sent by a router driver of device 3.
void Driver::deviceChanged(int kind, int index, int value, const std::string& text) {
    if (!present()) return;
    const auto deviceKind = static_cast<DeviceKind>(kind);
    if (deviceKind == DeviceKind::Router && spec_.kind == DriverKind::Router) {
        toLinks("revertive " + std::to_string(index) + " " + std::to_string(value));
        window_->sendRevertive(index, value);
    } else if (deviceKind == DeviceKind::Gpi && spec_.kind == DriverKind::Gpi) {
        toLinks("revertive " + std::to_string(index) + " " + std::to_string(value));
        window_->sendRevertive(index, value);
    } else if (deviceKind == DeviceKind::Info && isInfodriver(spec_.kind)) {
        toLinks("text-revertive " + std::to_string(index) + "," + text);
        window_->sendTextRevertive(index, text);
    }
}

// The actions below are a driver process's own: one that has ended does nothing but say so.
bool Driver::stillRunning(const char* what) {
    if (present()) return true;
    pool_->impl->transcript.add({pool_->impl->clock, driverName(spec_.device), Direction::Note,
                                 std::string("the driver process has ended: no ") + what, {}, false});
    return false;
}

// Sends the value as given and leaves the device store alone, so links can be told something the
// device does not hold.
void Driver::revertive(int index, int value) {
    if (!stillRunning("revertive")) return;
    toLinks("revertive " + std::to_string(index) + " " + std::to_string(value));
    window_->sendRevertive(index, value);
    settle();
}

void Driver::textRevertive(int index, const std::string& text) {
    if (!stillRunning("text revertive")) return;
    toLinks("text-revertive " + std::to_string(index) + "," + text);
    window_->sendTextRevertive(index, text);
    settle();
}

void Driver::offerCommand(const std::string& text) {
    if (!stillRunning("command")) return;
    toLinks("command " + text);
    window_->offerCommand(text);
    settle();
}

void Driver::becomeTx() { announceState(true); }
void Driver::becomeRx() { announceState(false); }

void Driver::announceState(bool tx) {
    if (!stillRunning(tx ? "TX" : "RX")) return;
    // Set before the links are told, so a link that asks for the state while handling the news
    // gets the new one.
    window_->stateAnswer = tx ? messages::stateTx : messages::stateRx;
    toLinks(tx ? "tx" : "rx");
    if (tx) window_->becomeTx();
    else window_->becomeRx();
    settle();
}

// The links are told while the window still exists, and only then is it closed. The driver object
// stays in its pool, so what it received can still be read.
void Driver::goAway() {
    if (!stillRunning("going away")) return;
    toLinks("gone");
    window_->gone();
    window_->closeWindow();
    settle();
}

// Only arms the window; nothing is sent or noted now.
void Driver::vanishOnNextRequest() { window_->vanishOnNextRequest = true; }

// Writes the window's own slots, not the host's device store, and tells no link.
void Driver::setSlot(int index, const std::string& text) { window_->slots[index] = text; }

void Driver::sendMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
    if (!stillRunning("message")) return;
    // These carry a pointer in lparam, which only a driver in the same process could give; a
    // made-up number would be read as an address. Texts go as text revertives, commands or blocks.
    if (message == WM_CREATE || message == WM_COPYDATA || message == messages::textRevertive ||
        message == messages::command) {
        pool_->impl->transcript.add({pool_->impl->clock, driverName(spec_.device), Direction::Note,
                                     "message " + std::to_string(message) +
                                         " carries a pointer: not sent (use text, command or block)",
                                     {}, false});
        return;
    }
    toLinks("message " + std::to_string(message) + " " + std::to_string(wParam) + " " + std::to_string(lParam));
    window_->sendMessage(message, wParam, lParam);
    settle();
}

void Driver::sendBlock(unsigned message, std::uintptr_t wParam, const std::string& data, std::uint32_t size) {
    if (!stillRunning("copy-data block")) return;
    toLinks("block " + std::to_string(message) + " " + std::to_string(wParam) + " " + std::to_string(size) + " '" +
            data + "'");
    // Repeated to fill the block, so that it ends without a terminator as a faulty driver's may.
    std::string bytes;
    while (!data.empty() && bytes.size() < size) bytes += data;
    // Whole copies are added, so bytes may be longer than size: "abc" for a size of 8 gives 9
    // bytes, and the size goes along as its own argument. Empty data skips the loop, which would
    // otherwise never end.
    window_->sendBlock(message, wParam, bytes, size);
    settle();
}

std::vector<std::string> Driver::received() const { return received_; }

// Returns what came in since the last call and moves the cursor to the end: with 5 lines received
// and 3 already taken, it gives the last 2. received() still returns all 5.
std::vector<std::string> Driver::takeReceived() {
    std::vector<std::string> out(received_.begin() + static_cast<std::ptrdiff_t>(takeCursor_), received_.end());
    takeCursor_ = received_.size();
    return out;
}

}  // namespace panel_host
