// The interface library over the window layer, the same on Linux and Windows. A driver may live
// in another process, so a request and its buffer travel as a text copy-data block, and the
// driver's reply comes back to a message-only window of the library's own, which copies it into
// the caller's buffer.
#include "kelm_winlib.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "kelm_driver_messages.h"

namespace {

using namespace kelm_winmsg::driver_messages;

struct PendingReply {
    char* buffer;
    int length;
    int value;
};
thread_local PendingReply* pending = nullptr;

LRESULT CALLBACK replyProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_COPYDATA) return DefWindowProcA(hwnd, message, wParam, lParam);
    const auto* block = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (!pending || !block || !block->lpData || messageOf(block->dwData) != reply) return 0;
    // Only the reply's own bytes, never past the caller's length, always terminated inside it.
    const size_t limit = std::min<size_t>(block->cbData, static_cast<size_t>(pending->length));
    const char* text = static_cast<const char*>(block->lpData);
    size_t i = 0;
    for (; i < limit && text[i]; ++i) pending->buffer[i] = text[i];
    if (i < static_cast<size_t>(pending->length)) pending->buffer[i] = '\0';
    else pending->buffer[pending->length - 1] = '\0';
    pending->value = static_cast<int>(wParamOf(block->dwData));
    return 1;
}

HWND replyWindow() {
    static thread_local HWND window{};
    if (window && IsWindow(window)) return window;
    kelm_winmsg::registerWindowClass("kelmif32ReplyWindow", &replyProcedure);  // once for the program
    window = kelm_winmsg::createWindow("kelmif32ReplyWindow", HWND_MESSAGE, nullptr);
    return window;
}

}  // namespace

namespace kelmif32 {

LRESULT ordinal1(HWND, WPARAM, LPARAM) { return 0; }

int ordinal2(HWND driverWindow, UINT message, WPARAM wParam, char* buffer, int, int length) {
    if (!buffer || length <= 0 || !IsWindow(driverWindow)) return 0;
    char text[textBlockSize] = {};
    for (int i = 0; i < length && i < static_cast<int>(textBlockSize) - 1 && buffer[i]; ++i) text[i] = buffer[i];
    COPYDATASTRUCT block{dataWord(message, wParam), textBlockSize, text};
    PendingReply answer{buffer, length, 0};
    PendingReply* outer = pending;
    pending = &answer;
    const HWND own = replyWindow();
    const LRESULT sent =
        SendMessageA(driverWindow, WM_COPYDATA, kelm_winmsg::handleWord(own), reinterpret_cast<LPARAM>(&block));
    pending = outer;
    return answer.value ? answer.value : static_cast<int>(sent);
}

}  // namespace kelmif32
