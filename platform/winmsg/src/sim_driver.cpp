/*
 * Plays a driver behind a window of its own: the window procedure hands messages to handle, which
 * records each request, runs the callback and works out the result. Registrations fill hosts_, and
 * the sending methods reach those windows through toHosts, so nothing goes out until a host has
 * registered. A slot read is answered by a second block, sent back while the asker is still
 * waiting in its own send.
 */
#include "kelm_sim_driver.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace kelm_winmsg {

namespace {
const char* const className = "kelmSimulatedDriver";
constexpr UINT registerCopyData = 0xC00C, registerInterfaceLibrary = 0xC070, deregister = 0xC00D;
constexpr UINT commandToDriver = 2777, readSlot = 2778, reply = 2984, askTxRx = 2732, setTxRx = 2733;
}  // namespace

SimulatedDriver::SimulatedDriver(int device) : device_(device) {
    // The extra window bytes, one pointer wide, are where windowProcedure keeps the object's
    // address.
    RegisterClassA(className, &SimulatedDriver::windowProcedure, sizeof(void*));
    window_ = CreateWindowExA(className, 0, this);
}

SimulatedDriver::~SimulatedDriver() {
    // The window has to go first, since a class with a living window cannot be unregistered.
    closeWindow();
    UnregisterClassA(className);  // refused while other simulated drivers live
}

std::vector<std::string> SimulatedDriver::commands() const {
    std::vector<std::string> texts;
    for (const Request& request : requests_)
        if (request.message == commandToDriver) texts.push_back(request.text);
    return texts;
}

LRESULT SimulatedDriver::windowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE)
        SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LPARAM>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
    auto* driver = reinterpret_cast<SimulatedDriver*>(GetWindowLongPtrA(hwnd, 0));
    // Creation and destruction are not requests: passed on, they would enter requests_ and could
    // use up vanishOnNextRequest.
    return driver && message != WM_CREATE && message != WM_DESTROY ? driver->handle(message, wParam, lParam) : 0;
}

void SimulatedDriver::closeWindow() {
    if (window_) DestroyWindow(window_);
    window_ = 0;  // its number may soon belong to another window
}

// Returns false once the window is closed, and the caller must then return 0 without answering.
// The callback runs before the flag is tested, so it can make the driver vanish on the very
// request it is seeing. Registrations leave the flag set for the next other request.
bool SimulatedDriver::record(const Request& request) {
    requests_.push_back(request);
    if (onRequest) onRequest(request);
    if (!vanishOnNextRequest || request.message == registerCopyData || request.message == registerInterfaceLibrary)
        return true;
    vanishOnNextRequest = false;
    closeWindow();
    return false;
}

// An entry in slots wins over slotReader, even when its text is empty.
std::string SimulatedDriver::slotText(int index) const {
    const auto slot = slots.find(index);
    if (slot != slots.end()) return slot->second;
    return slotReader ? slotReader(index) : std::string();
}

LRESULT SimulatedDriver::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA) {
        const auto* block = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        if (!block || !block->lpData) return 0;
        // The high half of the data word is the request and the low half the slot: 0x0ADA0005 is
        // request 2778, readSlot, for slot 5.
        const UINT request = static_cast<UINT>((block->dwData >> 16) & 0xFFFF);
        const int index = static_cast<int>(block->dwData & 0xFFFF);
        // The text ends at the first NUL or at cbData, so a block without a terminator is not read
        // past its end.
        std::string text(static_cast<const char*>(block->lpData), strnlen(static_cast<const char*>(block->lpData), block->cbData));
        // Copied before the callback and slotReader run, so the reply still names this window if
        // window_ is zeroed meanwhile.
        const HWND sender = window_;
        if (!record({request, static_cast<WPARAM>(index), 0, text})) return 0;
        if (request != readSlot) return 1;
        // Answer before returning, as a driver does, with the slot text and its number as result.
        char answer[513] = {};
        // Text beyond 512 characters is cut; the last byte of the zeroed array stays as
        // terminator.
        std::strncpy(answer, slotText(index).c_str(), sizeof answer - 1);
        // The low half carries the leading number of the text: "37.5" gives 37, "abc" gives 0 and
        // "-1" gives 65535.
        COPYDATASTRUCT replyBlock{(static_cast<std::uintptr_t>(reply) << 16) | (std::atoi(answer) & 0xFFFF), sizeof answer, answer};
        SendMessageA(static_cast<HWND>(wParam & 0xFFFF), WM_COPYDATA, sender, reinterpret_cast<LPARAM>(&replyBlock));
        return 1;
    }
    if (!record({message, wParam, lParam, ""})) return 0;
    switch (message) {
    case registerCopyData:
    case registerInterfaceLibrary: {
        // A registration names the device in lParam; one for another device is recorded but gets 0
        // and adds no host.
        if (lParam != device_) return 0;
        const HWND host = static_cast<HWND>(wParam & 0xFFFF);
        // A host that registers twice is kept once, or it would get every later message twice.
        if (std::find(hosts_.begin(), hosts_.end(), host) == hosts_.end()) hosts_.push_back(host);
        if (answersBroadcast) SendMessageA(host, 2042, window_, 0);
        return 1;
    }
    case deregister:  // names no host; hosts that have gone are skipped when sending
        return 1;
    case askTxRx:
        return stateAnswer;
    case setTxRx:  // the pair's other driver takes the opposite part; this one answers queries so
        stateAnswer = wParam == 1 ? 1 : 2;
        return 1;
    default:
        return 0;
    }
}

void SimulatedDriver::toHosts(UINT message, WPARAM wParam, LPARAM lParam) {
    // Works on a copy, because a host may register during the send and so change hosts_ under the
    // loop.
    const std::vector<HWND> targets = hosts_;
    for (HWND host : targets)
        if (IsWindow(host)) SendMessageA(host, message, wParam, lParam);
}

void SimulatedDriver::sendRevertive(int index, int value, UINT message) {
    // Value in the high half, index in the low: index 3 with value 10 gives 0x000A0003.
    toHosts(message, 0, static_cast<LPARAM>((static_cast<std::uint32_t>(value & 0xFFFF) << 16) | (index & 0xFFFF)));
}

void SimulatedDriver::sendTextRevertive(int index, const std::string& text) {
    const std::string body = std::to_string(index) + "," + text;
    // The pointer is good only during the send, so a host that wants the text later must copy it.
    toHosts(2722, device_, reinterpret_cast<LPARAM>(body.c_str()));
}

void SimulatedDriver::offerCommand(const std::string& text) { toHosts(2776, 0, reinterpret_cast<LPARAM>(text.c_str())); }
void SimulatedDriver::sendMessage(UINT message, WPARAM wParam, LPARAM lParam) { toHosts(message, wParam, lParam); }

void SimulatedDriver::sendBlock(UINT message, WPARAM wParam, const std::string& data, std::uint32_t size) {
    // The block has exactly size bytes: "abc" with size 5 gains two NULs, with size 2 it becomes
    // "ab". Size 0 sends a null data pointer.
    std::vector<char> bytes(size, '\0');
    if (size > 0) std::memcpy(bytes.data(), data.data(), std::min<size_t>(data.size(), size));
    COPYDATASTRUCT block{(static_cast<std::uintptr_t>(message & 0xFFFF) << 16) | (wParam & 0xFFFF), size,
                         bytes.empty() ? nullptr : bytes.data()};
    toHosts(WM_COPYDATA, window_, reinterpret_cast<LPARAM>(&block));
}

void SimulatedDriver::becomeTx() { toHosts(2180, 0, 0); }
void SimulatedDriver::becomeRx() { toHosts(2190, 0, 0); }
void SimulatedDriver::gone() { toHosts(2175, 0, 0); }

}  // namespace kelm_winmsg
