/*
 * Exchanges window messages with one driver, either as WM_COPYDATA blocks (mode 1) or through the
 * interface library (mode 2). In mode 1 requests go out through copyDataSend, and the driver's
 * answer comes back as a nested WM_COPYDATA that leaves its text and value in the process-wide
 * replyStore. Incoming blocks are unpacked by copyDataReceive and sent on to the own window, where
 * handle acts at once or queues a record and posts drain. drainQueue later gives the records to
 * the callback in order of arrival. connectDriver has to set the mode before readSlot or
 * sendCommand can send.
 */
#include "zdRemoteDrive.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kelm_driver_messages.h"
#include "kelm_script_helper.h"
#include "kelm_utf8.h"
#include "kelm_win32.h"
#include "kelm_winlib.h"
#include "zdConfig.h"

// The link's own readSlot, setTxRx and driverWindow share their names with messages; those
// messages are spelled out with their namespace.
namespace driver_messages = kelm_winmsg::driver_messages;
using namespace driver_messages;

void IzdRemoteDriveCallback::zdeConnected(int) {}
void IzdRemoteDriveCallback::zdeDisconnected(int) {}
void IzdRemoteDriveCallback::ExtHostRevertive(int, int, int, std::string) {}
// Claims the command as dealt with, so a callback that does not override this never has commands
// sent back to the driver.
bool IzdRemoteDriveCallback::ExtHostCommand(int, int, int, std::string, int) { return true; }
void IzdRemoteDriveCallback::zdeTxRxState(int, int) {}

namespace {

// The last reply any link of the process received; every exchange completes before the next
// begins, all on the host's thread.
struct ReplyStore {
    char text[textBlockSize];
    int value;
};
// copyDataSend clears it, copyDataReceive fills it during the send, and copyDataSend reads it once
// SendMessageA has returned.
ReplyStore replyStore{};

// The messages a peer may have the own window handle by way of a copy-data block. drain and
// interfaceLibrary are not among them, so such a block is refused. A new driver message has to be
// added here as well as in handle.
bool isDriverMessage(int message) {
    switch (message) {
    case driverWindow:
    case driverGone:
    case becameTx:
    case becameRx:
    case textRevertive:
    case revertive:
    case revertive2:
    case command:
        return true;
    default:
        return false;
    }
}

using WindowLookup = HWND (*)(int device);

// Loads the look-up library, asks it for the device's window and frees it again.
HWND lookUpWindow(const char* library, const char* exportName, const char* what, int device) {
    HMODULE module = LoadLibraryA(library);
    // A missing library, a missing export and a look-up answer of 0 all reach connectDriver as 0,
    // which then falls back to the broadcast.
    if (!module) return 0;
    HWND window = 0;
    // Through the generic function type, which converts to any other without a warning.
    if (auto lookup = reinterpret_cast<WindowLookup>(reinterpret_cast<void (*)()>(GetProcAddress(module, exportName)))) {
        window = lookup(device);
        char line[96];
        std::snprintf(line, sizeof line, "zdRemoteDrive: Handle for %s %d is 0x%0x", what, device,
                      kelm_winmsg::handleNumber(window));
        kelm_win32::debugOutput(line);
    }
    FreeLibrary(module);
    return window;
}

}  // namespace

zdRemoteDrive::zdRemoteDrive(IzdRemoteDriveCallback* callback, const char* name)
    : zdCheck(name), callback_(callback), workstation_(zdConfig::workstationNumber()) {
    char className[64];
    // The object's address keeps the class name unique among the links alive in this process, so
    // each link can register and unregister its own class.
    std::snprintf(className, sizeof className, "zdRemoteDriveMessageWindow_%p", static_cast<void*>(this));
    kelm_winmsg::registerWindowClass(className, &zdRemoteDrive::windowProcedure);
    ownWindow_ = kelm_winmsg::createWindow(className, HWND_MESSAGE, this);
    if (!ownWindow_) kelm_winmsg::showMessageBox("Cannot create zdRemoteDriveMessageWindow", "Very Serious Error!");
}

zdRemoteDrive::~zdRemoteDrive() {
    // Cleared first, because DestroyWindow sends WM_DESTROY and that runs disconnectDriver: the
    // driver is still deregistered, but the callback is no longer called.
    callback_ = nullptr;
    if (ownWindow_) {
        char className[256];
        // The name is read back while the window exists; the class can be unregistered only after
        // its window is gone.
        GetClassNameA(ownWindow_, className, sizeof className);
        DestroyWindow(ownWindow_);
        UnregisterClassA(className, nullptr);
    }
    queue_.clear();
}

LRESULT zdRemoteDrive::windowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The constructor passes the link as creation parameter, and it is kept in the window's extra
    // bytes at offset 0. Messages that Windows sends before WM_CREATE find no link there and get
    // the default handling.
    if (message == WM_CREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        if (create) SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LPARAM>(create->lpCreateParams));
    }
    auto* link = reinterpret_cast<zdRemoteDrive*>(GetWindowLongPtrA(hwnd, 0));
    if (!link) return DefWindowProcA(hwnd, message, wParam, lParam);
    return link->handle(hwnd, message, wParam, lParam);
}

LRESULT zdRemoteDrive::handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COPYDATA:
        copyDataReceive(hwnd, static_cast<int>(wParam & 0xFFFF), reinterpret_cast<const COPYDATASTRUCT*>(lParam));
        return 1;
    case interfaceLibrary:
        return kelmif32::ordinal1(hwnd, wParam, lParam);
    case WM_DESTROY:
        disconnectDriver();
        break;
    case driver_messages::driverWindow:
        driverWindow_ = kelm_winmsg::windowFromWord(wParam);
        break;
    case driverGone:
        // Window and mode are reset before the callback runs, so a readSlot or sendCommand made
        // from inside it sends nothing.
        driverWindow_ = 0;
        sendingMode_ = 0;
        if (callback_) callback_->zdeDisconnected(device_);
        break;
    case becameTx:
        reportTxRx(2);
        break;
    case becameRx:
        reportTxRx(1);
        break;
    case textRevertive:
    case command:
        // A pointer from another process would be read as an address of ours.
        if (!kelm_winmsg::peersShareMemory && reinterpret_cast<const char*>(lParam) != deliveringText_) {
            char line[96];
            std::snprintf(line, sizeof line, "zdRemoteDrive: message %u without a copy-data block dropped", message);
            kelm_win32::debugOutput(line);
            break;
        }
        // The text pointer may be good only during this send, so the record takes a copy of the
        // text and 0 in place of the pointer.
        queue(message, wParam, 0, reinterpret_cast<const char*>(lParam));
        break;
    case revertive:
    case revertive2:
        queue(message, wParam, lParam, nullptr);
        break;
    case drain:
        drainQueue();
        break;
    default:
        // The system's own messages (creation, timers...) lie below the user-defined range that
        // drivers use; those are not worth a line.
        if (message >= WM_USER) {
            char line[80];
            std::snprintf(line, sizeof line, "zdRemoteDrive: message %u from a driver ignored", message);
            kelm_win32::debugOutput(line);
        }
        break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

void zdRemoteDrive::reportTxRx(int state) {
    txRxState_ = state;
    if (callback_) callback_->zdeTxRxState(device_, state);
}

void zdRemoteDrive::queue(UINT message, WPARAM wParam, LPARAM lParam, const char* text) {
    queue_.push_back(MessageRecord{static_cast<std::int32_t>(message), static_cast<std::int32_t>(wParam),
                                   static_cast<std::int32_t>(lParam), text ? text : ""});
    PostMessageA(ownWindow_, drain, 0, 0);
}

void zdRemoteDrive::drainQueue() {
    MSG further;
    // One drain is posted per record, yet one pass empties the whole queue, so one surplus drain
    // is removed here. With three records queued, the first drain delivers all three, the second
    // is taken out here and the third finds nothing to do.
    PeekMessageA(&further, ownWindow_, drain, drain, PM_REMOVE);
    while (!queue_.empty()) {
        // Copied and removed before the callback runs, because the callback may talk to a driver
        // and cause new records or another drain. No record is then delivered twice, and the loop
        // picks up the new ones.
        const MessageRecord record = queue_.front();
        queue_.pop_front();
        if (callback_) dispatch(record);
    }
}

void zdRemoteDrive::dispatch(const MessageRecord& record) {
    switch (record.message) {
    case command: {
        // Numbers as the workstation's C runtime reads them: one too large for an int reads as
        // the largest, never as a wrapped other number.
        const decodeKELMString words(record.text.c_str(), '\'');
        // Word 2 is handed over twice, as a number and as text. The value stands before the index
        // in the command but after it in the call.
        const bool handled = callback_->ExtHostCommand(words.token(1).toInt(), words.token(3).toInt(),
                                                       words.token(2).toInt(), words.token(2).c_str(),
                                                       words.token(4).toInt());
        // Sends the stored text and not one rebuilt from the words, so its spacing and quotes are
        // kept.
        if (!handled) sendCommand(record.text.c_str());
        break;
    }
    case textRevertive: {
        // Only the first comma separates: 25,4,on gives index 25 and the text 4,on. Without a
        // comma the record is dropped. The device is taken from wparam here, not from the link.
        const size_t comma = record.text.find(',');
        if (comma == std::string::npos) break;
        callback_->ExtHostRevertive(record.wparam, kelm_string(record.text.substr(0, comma)).toInt(), 0,
                                    record.text.substr(comma + 1));
        break;
    }
    case revertive:
    case revertive2: {
        // Index and value share one 32-bit word, read as unsigned so that a set top bit does not
        // count as a sign. No device comes with it, so the link's own is reported.
        const auto packed = static_cast<std::uint32_t>(record.lparam);
        callback_->ExtHostRevertive(device_, revertiveIndex(packed), revertiveValue(packed), "");
        break;
    }
    default:
        break;
    }
}

bool zdRemoteDrive::connectDriver(char kind, int device, int mode) {
    // Leaves the old driver while device_ still holds its number, which the deregistration and the
    // callback need.
    if (driverWindow_ && IsWindow(driverWindow_)) disconnectDriver();
    device_ = device;
    sendingMode_ = mode;
    driverWindow_ = 0;
    if (kind == 'I' || kind == 'i')
        driverWindow_ = lookUpWindow(infodriverLookUpLibrary, infodriverLookUp, "Infodriver", device);
    else if (kind == 'R' || kind == 'r')
        driverWindow_ = lookUpWindow(routerLookUpLibrary, routerLookUp, "GRD", device);

    // Decided before registering: a driver answering the broadcast announces its window
    // (driverWindow) during the send, and that is all it does.
    const bool found = driverWindow_ != 0;
    const HWND target = found ? driverWindow_ : HWND_BROADCAST;
    // The driver gets only the low 16 bits of the handle word: 0x51234 goes out as 0x1234.
    const WPARAM ownLow = kelm_winmsg::handleWord(ownWindow_) & 0xFFFF;
    if (mode == 1)
        SendMessageA(target, registerCopyData, ownLow, device);
    else if (mode == 2)
        SendMessageA(target, registerInterfaceLibrary, ownLow, device);
    // True even when a driver announced its window during the broadcast; zdeConnected and the
    // TX/RX question belong to the direct path.
    if (!found) return true;

    if (callback_) callback_->zdeConnected(device_);
    const LRESULT state = SendMessageA(driverWindow_, askTxRx, 0, 0);
    // A forced TX is reported as plain TX, and an answer other than the three known ones as 0.
    reportTxRx(state == stateRx ? 1 : (state == stateTx || state == stateTxForced) ? 2 : 0);
    return false;
}

bool zdRemoteDrive::disconnectDriver() {
    // Reset even when the driver's window is already gone, so the state of a lost driver does not
    // linger. In that case there is no deregistration and no callback.
    txRxState_ = 0;
    if (!driverWindow_ || !IsWindow(driverWindow_)) return true;
    SendMessageA(driverWindow_, deregister, 0, device_);
    // With the window forgotten, a second call returns true and does not report the disconnection
    // again, as when the link is destroyed after an explicit disconnect.
    driverWindow_ = 0;
    sendingMode_ = 0;
    if (callback_) callback_->zdeDisconnected(device_);
    return false;
}

// Waits for the driver: the answer is in the buffer when the send returns. With mode 0 nothing is
// sent and the content comes out empty. Either output pointer may be null.
void zdRemoteDrive::readSlot(int index, int* value, std::string* content) {
    char buffer[textBlockSize] = {};
    constexpr int replyLength = static_cast<int>(textBlockSize) - 1;  // the text, without its terminator
    if (sendingMode_ == 1)
        copyDataSend(ownWindow_, driverWindow_, driver_messages::readSlot, index, buffer, replyLength);
    else if (sendingMode_ == 2)
        kelmif32::ordinal2(driverWindow_, driver_messages::readSlot, index, buffer, 1, replyLength);
    // A reply may fill the whole of replyLength without a terminator, so this byte ends the text
    // in either mode.
    buffer[textBlockSize - 1] = '\0';
    if (value) *value = kelm_string(buffer).toInt();
    if (content) *content = buffer;
}

void zdRemoteDrive::sendText(const char* text) {
    // A command longer than the block loses its end, but never half a character of it.
    const char* command = text ? text : "";
    // Zero-filled because copyDataSend sends the full block: the text is terminated and no stack
    // leftovers go out with it.
    char buffer[textBlockSize] = {};
    std::memcpy(buffer, command, kelm_utf8::wholeCharacterLength(command, std::strlen(command), textBlockSize - 1));
    if (sendingMode_ == 1)
        copyDataSend(ownWindow_, driverWindow_, commandToDriver, 0, buffer, 0);
    else if (sendingMode_ == 2)
        kelmif32::ordinal2(driverWindow_, commandToDriver, 0, buffer, 1, static_cast<int>(std::strlen(buffer)) + 1);
}

void zdRemoteDrive::routeCrosspoint(int device, int destination, int source, const char* mask, int flag) {
    char text[textBlockSize];
    // The source comes before the destination here, the reverse of the parameters: device 3,
    // destination 10, source 25, mask A and flag 0 give RC 3 25 10 'A' 0.
    std::snprintf(text, sizeof text, "RC %d %d %d '%s' %d", device, source, destination, mask ? mask : "", flag);
    sendText(text);
}

void zdRemoteDrive::sendCommand(const char* text) { sendText(text); }

// The new state is reported straight after the send, without waiting for becameTx or becameRx; if
// the driver sends those too, the callback hears the state again. Types other than 1 and 2 do
// nothing.
void zdRemoteDrive::setTxRx(int type, bool force) {
    if (type == 2) {
        SendMessageA(driverWindow_, driver_messages::setTxRx, force ? stateTxForced : stateTx, 0);
        reportTxRx(2);
    } else if (type == 1) {
        SendMessageA(driverWindow_, driver_messages::setTxRx, stateRx, 0);
        reportTxRx(1);
    }
}

int zdRemoteDrive::copyDataSend(HWND ownWindow, HWND target, int message, int wparam, char* buffer, int replySize) {
    // A request that reaches no driver must not read as the last reply of another one.
    replyStore = ReplyStore{};
    // The length is fixed, so the buffer must hold textBlockSize bytes however short its text is.
    COPYDATASTRUCT block{dataWord(message, wparam), textBlockSize, buffer};
    char line[96];
    if (!IsWindow(target)) {
        std::snprintf(line, sizeof line, "zdRemoteDrive: no driver window for message %d", message);
        kelm_win32::debugOutput(line);
    } else {
        SendMessageA(target, WM_COPYDATA, kelm_winmsg::handleWord(ownWindow), reinterpret_cast<LPARAM>(&block));
        // A driver that closes while handling the message is only logged; a reply it gave before
        // that is still used.
        if (!IsWindow(target)) {
            std::snprintf(line, sizeof line, "zdRemoteDrive: driver window 0x%x went away during message %d",
                          kelm_winmsg::handleNumber(target), message);
            kelm_win32::debugOutput(line);
        }
    }
    if (replySize != 0 && buffer) {
        const size_t limit = std::min(static_cast<size_t>(replySize), static_cast<size_t>(textBlockSize));
        size_t i = 0;
        // The terminator is added only when there is room: with a replySize of 4, AB becomes A, B
        // and NUL, while ABCD fills all four places without one.
        for (; i < limit && replyStore.text[i]; ++i) buffer[i] = replyStore.text[i];
        if (i < limit) buffer[i] = '\0';
    }
    return replyStore.value;
}

void zdRemoteDrive::copyDataReceive(HWND ownWindow, int senderWindow, const COPYDATASTRUCT* block) {
    if (!block || !block->lpData) return;
    const int message = static_cast<int>(messageOf(block->dwData));
    const int wparam = static_cast<int>(wParamOf(block->dwData));
    // The block's length alone tells the two kinds apart: an integer block carries a number as
    // hexadecimal text, a text block the text itself.
    const bool integerBlock = block->cbData == integerBlockSize;
    if (!integerBlock && block->cbData != textBlockSize) {
        kelm_win32::debugOutput("zdRemoteDrive: copy-data block of unknown size dropped");
        return;
    }
    // Our own NUL-terminated copy, so a peer's block without a terminator cannot run us off its end.
    char text[textBlockSize] = {};
    std::memcpy(text, block->lpData, block->cbData);
    if (!integerBlock && !std::memchr(text, '\0', block->cbData)) {
        kelm_win32::debugOutput("zdRemoteDrive: copy-data text without its terminator cut to 512 characters");
        text[kelm_utf8::wholeCharacterLength(text, block->cbData, block->cbData - 1)] = '\0';
    }
    // Also ends an integer block, whose terminator is not checked above, before strtoul reads it.
    text[block->cbData - 1] = '\0';

    // A reply is stored and not answered; otherwise two peers would go on answering each other's
    // replies.
    if (message == reply) {
        // The local buffer started as zeros, so after a short integer block the rest of the store
        // is zero too.
        std::memcpy(replyStore.text, text, sizeof replyStore.text);
        replyStore.value = wparam;
        return;
    }
    COPYDATASTRUCT answer{0, block->cbData, text};
    LRESULT result = 0;
    auto refuse = [&](const char* why) {
        kelm_win32::debugOutput(why);
        answer.dwData = dataWord(reply, 0);
        SendMessageA(kelm_winmsg::windowFromWord(static_cast<WPARAM>(senderWindow)), WM_COPYDATA,
                     kelm_winmsg::handleWord(ownWindow), reinterpret_cast<LPARAM>(&answer));
    };
    // A peer's block must not reach the window's own creation, destruction or copy-data
    // handling (a creation message would plant the peer's number as the link).
    if (!isDriverMessage(message)) return refuse("zdRemoteDrive: copy-data request of an unknown message answered with 0");
    // A text revertive or command carries its text's address in lparam: from an integer block
    // that address would be a number of the peer's choosing.
    if (integerBlock && (message == textRevertive || message == command))
        return refuse("zdRemoteDrive: integer block for a text message answered with 0");
    if (integerBlock) {
        // The text 1a becomes 26; text that does not start with a hexadecimal number becomes 0.
        const unsigned long lparam = std::strtoul(text, nullptr, 16);
        result = SendMessageA(ownWindow, message, wparam, static_cast<LPARAM>(lparam));
        std::snprintf(text, integerBlockSize, "%08lx", lparam);
    } else {
        // Makes this text the one pointer handle accepts during the send. The previous value is
        // put back, not null, since a block can arrive while another is still being handled.
        const char* outer = deliveringText_;
        deliveringText_ = text;
        result = SendMessageA(ownWindow, message, wparam, reinterpret_cast<LPARAM>(text));
        deliveringText_ = outer;
    }
    // What the own window returned travels as the reply's wparam, the same field from which
    // copyDataSend takes its return value.
    answer.dwData = dataWord(reply, static_cast<int>(result));
    SendMessageA(kelm_winmsg::windowFromWord(static_cast<WPARAM>(senderWindow)), WM_COPYDATA,
                 kelm_winmsg::handleWord(ownWindow), reinterpret_cast<LPARAM>(&answer));
}
