// A simulated driver whose window lives in this process, on the Linux stand-in's window table.
#include "kelm_sim_driver.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "kelm_driver_messages.h"

namespace kelm_winmsg {

using namespace driver_messages;

SimulatedDriver::SimulatedDriver(int device, LookUp) : device_(device) {
    registerWindowClass(simulatedDriverClass, &SimulatedDriver::windowProcedure);
    // Passing this as the create parameter lets WM_CREATE store it in the window, before any
    // request can arrive.
    window_ = createWindow(simulatedDriverClass, 0, this);
}

SimulatedDriver::~SimulatedDriver() {
    closeWindow();
    UnregisterClassA(simulatedDriverClass, nullptr);  // refused while other simulated drivers live
}

LRESULT SimulatedDriver::windowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE)
        SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LPARAM>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
    auto* driver = reinterpret_cast<SimulatedDriver*>(GetWindowLongPtrA(hwnd, 0));
    return driver && message != WM_CREATE && message != WM_DESTROY ? driver->handle(message, wParam, lParam) : 0;
}

void SimulatedDriver::closeWindow() {
    // After a vanish window_ is already 0, so the destructor's call does nothing here.
    if (window_) DestroyWindow(window_);
    window_ = 0;  // its number may soon belong to another window
}

// Turns the message into a Request and lets answer() decide; the closing and sending that the
// Answer asks for happen here.
LRESULT SimulatedDriver::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA) {
        const auto* block = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        if (!block || !block->lpData) return 0;
        const auto* bytes = static_cast<const char*>(block->lpData);
        // The closing true marks a copy-data request, so answer() does not take a block for a
        // registration even if its number matches one.
        const Request request{messageOf(block->dwData), wParamOf(block->dwData), 0,
                              std::string(bytes, strnlen(bytes, block->cbData)), true};
        // Copied before answer() runs the callbacks, so the reply names this window whatever they
        // do to window_.
        const HWND sender = window_;
        const Answer answered = answer(request);
        // The asker gets 0, and a read gets no reply block.
        if (answered.vanish) {
            closeWindow();
            return 0;
        }
        if (request.message != readSlot) return answered.result;
        // Answer before returning, as a driver does, with the slot text and its number as result.
        char text[textBlockSize] = {};
        // Longer text is cut to leave the final NUL of the zeroed array in place.
        std::strncpy(text, answered.replyText.c_str(), sizeof text - 1);
        // The data word carries the leading number of the text: "37.5" gives 37, "abc" gives 0.
        COPYDATASTRUCT replyBlock{dataWord(reply, static_cast<WPARAM>(std::atoi(text))), sizeof text, text};
        // Has to go out before this call returns: ordinal2 reads its answer as soon as its own
        // send is over.
        SendMessageA(windowFromWord(wParam & 0xFFFF), WM_COPYDATA, sender, reinterpret_cast<LPARAM>(&replyBlock));
        return answered.result;
    }
    const Answer answered = answer({message, wParam, lParam, "", false});
    if (answered.vanish) {
        closeWindow();
        return 0;
    }
    // By now answer() has added the host to hosts_, and the host hears of the window while still
    // inside its registration send.
    if (answered.announce) SendMessageA(windowFromWord(wParam & 0xFFFF), driverWindow, window_, 0);
    return answered.result;
}

void SimulatedDriver::toHosts(UINT message, WPARAM wParam, LPARAM lParam) {
    // A copy, since a host may register from within the send and change hosts_.
    const std::vector<HWND> targets = hosts_;
    for (HWND host : targets)
        if (isOwnWindow(host)) SendMessageA(host, message, wParam, lParam);
}

// One address space: texts go by pointer, as a driver's text revertives and commands carry them.
void SimulatedDriver::sendTextRevertive(int index, const std::string& text) {
    // Lives until toHosts returns, which is as long as a host may use the pointer.
    const std::string body = std::to_string(index) + "," + text;
    toHosts(textRevertive, device_, reinterpret_cast<LPARAM>(body.c_str()));
}

void SimulatedDriver::offerCommand(const std::string& text) {
    toHosts(command, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void SimulatedDriver::sendBlock(UINT message, WPARAM wParam, const std::string& data, std::uint32_t size) {
    // Short data is padded with NULs and long data cut, so the block is always size bytes; with
    // size 0 its pointer is null.
    std::vector<char> bytes(size, '\0');
    if (size > 0) std::memcpy(bytes.data(), data.data(), std::min<size_t>(data.size(), size));
    COPYDATASTRUCT block{dataWord(message, wParam), size, bytes.empty() ? nullptr : bytes.data()};
    toHosts(WM_COPYDATA, window_, reinterpret_cast<LPARAM>(&block));
}

}  // namespace kelm_winmsg
