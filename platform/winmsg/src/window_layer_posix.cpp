#include "kelm_winmsg.h"

#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <vector>

namespace {

struct WindowClass {
    WNDPROC proc;
    int extraBytes;
};

// The procedure and class name are copied from the class at creation, so delivery needs no class
// lookup.
struct Window {
    std::string className;
    WNDPROC proc;
    // False only for a window created under HWND_MESSAGE; a broadcast passes over those.
    bool topLevel;
    LPARAM extraWord;
};

struct Bus {
    std::map<std::string, WindowClass> classes;
    std::map<HWND, Window> windows;
    std::deque<MSG> posted;
    HWND nextHandle = 1;
    bool createFails = false;
    kelm_winmsg::MessageBoxSink messageBoxSink;
    kelm_winmsg::WindowHooks hooks;
};

// Built on first use, so it is ready even for a call made during static initialisation.
Bus& bus() {
    static Bus instance;
    return instance;
}

// Handles are handed out round the range so a closed window's number is not met again soon.
HWND allocateHandle() {
    Bus& b = bus();
    for (int tries = 0; tries < 0xFFFE; ++tries) {
        const HWND candidate = b.nextHandle;
        b.nextHandle = b.nextHandle >= 0xFFFE ? 1 : b.nextHandle + 1;
        if (!b.windows.count(candidate)) return candidate;
    }
    return 0;
}

LRESULT deliver(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto found = bus().windows.find(hwnd);
    if (found == bus().windows.end()) return 0;
    // Copied before the call because the procedure may destroy its own window, which would leave
    // the iterator dangling.
    const WNDPROC proc = found->second.proc;
    const kelm_winmsg::WindowHooks& hooks = bus().hooks;
    if (hooks.entering) hooks.entering(hwnd);
    const LRESULT result = proc(hwnd, message, wParam, lParam);
    if (hooks.leaving) hooks.leaving(hwnd);
    return result;
}

// A copy-data block crosses a process boundary on Windows: the receiver gets its own copy,
// valid only for the duration of the send.
LRESULT deliverCopyData(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    const auto* block = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (!block) return deliver(hwnd, WM_COPYDATA, wParam, 0);
    std::vector<char> data(block->cbData);
    if (block->cbData && block->lpData) std::memcpy(data.data(), block->lpData, block->cbData);
    // An empty block arrives with a null pointer. The sender's bytes stay untouched if the
    // receiver writes into its copy, which dies when this function returns.
    COPYDATASTRUCT copy{block->dwData, block->cbData, data.empty() ? nullptr : data.data()};
    return deliver(hwnd, WM_COPYDATA, wParam, reinterpret_cast<LPARAM>(&copy));
}

LRESULT sendOne(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA) return deliverCopyData(hwnd, wParam, lParam);
    return deliver(hwnd, message, wParam, lParam);
}

}  // namespace

// A name already registered gives 0 and keeps its first procedure, since emplace does not
// overwrite. The atom is 0xC000 plus the class count, so the first class gets 0xC001.
ATOM RegisterClassA(const WNDCLASSA* windowClass) {
    if (!windowClass || !windowClass->lpszClassName || !windowClass->lpfnWndProc) return 0;
    const bool added =
        bus().classes.emplace(windowClass->lpszClassName, WindowClass{windowClass->lpfnWndProc, windowClass->cbWndExtra})
            .second;
    return added ? static_cast<ATOM>(0xC000 + bus().classes.size()) : 0;
}

bool UnregisterClassA(const char* className, HINSTANCE) {
    if (!className) return false;
    for (const auto& entry : bus().windows)
        if (entry.second.className == className) return false;  // still in use, as on Windows
    return bus().classes.erase(className) > 0;
}

HWND CreateWindowExA(DWORD, const char* className, const char*, DWORD, int, int, int, int, HWND parent, HMENU,
                     HINSTANCE, void* createParam) {
    Bus& b = bus();
    if (b.createFails || !className) return 0;
    const auto cls = b.classes.find(className);
    if (cls == b.classes.end()) return 0;
    const HWND hwnd = allocateHandle();
    if (!hwnd) return 0;
    // The window must be in the map before the hook and WM_CREATE run, so that the procedure can
    // already store its extra word or send to itself.
    b.windows[hwnd] = Window{className, cls->second.proc, parent != HWND_MESSAGE, 0};
    if (b.hooks.created) b.hooks.created(hwnd);
    // Lives on this stack frame: the procedure may read the creation parameter only during
    // WM_CREATE.
    CREATESTRUCTA create{createParam};
    deliver(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create));
    return hwnd;
}

// WM_DESTROY is delivered while the handle still works. The queue is cleared afterwards, so
// messages the procedure posts to itself during WM_DESTROY are dropped too, and the destroyed hook
// runs last, when IsWindow already says false.
bool DestroyWindow(HWND hwnd) {
    if (!IsWindow(hwnd)) return false;
    deliver(hwnd, WM_DESTROY, 0, 0);
    Bus& b = bus();
    b.windows.erase(hwnd);
    for (auto it = b.posted.begin(); it != b.posted.end();)
        it = it->hwnd == hwnd ? b.posted.erase(it) : it + 1;
    if (b.hooks.destroyed) b.hooks.destroyed(hwnd);
    return true;
}

bool IsWindow(HWND hwnd) { return hwnd != 0 && bus().windows.count(hwnd) > 0; }

int GetClassNameA(HWND hwnd, char* out, int size) {
    const auto found = bus().windows.find(hwnd);
    if (found == bus().windows.end() || !out || size <= 0) return 0;
    // One byte is kept for the terminator: an eight-letter name in an eight-byte buffer is cut to
    // seven letters.
    const int length = static_cast<int>(std::min<size_t>(found->second.className.size(), size - 1));
    std::memcpy(out, found->second.className.data(), length);
    out[length] = '\0';
    return length;
}

LPARAM GetWindowLongPtrA(HWND hwnd, int index) {
    const auto found = bus().windows.find(hwnd);
    return found == bus().windows.end() || index != 0 ? 0 : found->second.extraWord;
}

LPARAM SetWindowLongPtrA(HWND hwnd, int index, LPARAM value) {
    const auto found = bus().windows.find(hwnd);
    if (found == bus().windows.end() || index != 0) return 0;
    const LPARAM previous = found->second.extraWord;
    found->second.extraWord = value;
    return previous;
}

LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd != HWND_BROADCAST) return sendOne(hwnd, message, wParam, lParam);
    // The handles are gathered first because a procedure may create or destroy windows, which
    // would upset a loop over the map. A target destroyed meanwhile is skipped by deliver.
    std::vector<HWND> targets;
    for (const auto& entry : bus().windows)
        if (entry.second.topLevel) targets.push_back(entry.first);
    for (HWND target : targets) sendOne(target, message, wParam, lParam);
    return 0;
}

bool PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!IsWindow(hwnd)) return false;
    bus().posted.push_back(MSG{hwnd, message, wParam, lParam});
    return true;
}

// Takes the oldest match. A zero hwnd matches each window, first and last both zero match each
// message, and otherwise the range includes both ends. Without PM_REMOVE the message stays queued.
bool PeekMessageA(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove) {
    auto& posted = bus().posted;
    for (auto it = posted.begin(); it != posted.end(); ++it) {
        if (hwnd != 0 && it->hwnd != hwnd) continue;
        if ((first != 0 || last != 0) && (it->message < first || it->message > last)) continue;
        if (msg) *msg = *it;
        if (remove & PM_REMOVE) posted.erase(it);
        return true;
    }
    return false;
}

LRESULT DispatchMessageA(const MSG* msg) { return msg ? deliver(msg->hwnd, msg->message, msg->wParam, msg->lParam) : 0; }

LRESULT DefWindowProcA(HWND, UINT, WPARAM, LPARAM) { return 0; }

namespace kelm_winmsg {

void showMessageBox(const char* text, const char* caption) {
    // Null becomes empty text here, as a std::string cannot be built from a null pointer.
    const std::string body = text ? text : "";
    const std::string title = caption ? caption : "";
    if (bus().messageBoxSink)
        bus().messageBoxSink(body, title);
    else
        std::fprintf(stderr, "[%s] %s\n", title.c_str(), body.c_str());
}

int pumpPostedMessages() {
    int count = 0;
    auto& posted = bus().posted;
    while (!posted.empty()) {
        // Copied and removed before delivery, since the procedure may post, peek or destroy
        // windows and so change the queue. What it posts is handled and counted in this same call.
        const MSG msg = posted.front();
        posted.pop_front();
        deliver(msg.hwnd, msg.message, msg.wParam, msg.lParam);
        ++count;
    }
    return count;
}

void setMessageBoxSink(MessageBoxSink sink) { bus().messageBoxSink = std::move(sink); }

void setCreateWindowFails(bool fails) { bus().createFails = fails; }

void setWindowHooks(WindowHooks hooks) { bus().hooks = std::move(hooks); }

}  // namespace kelm_winmsg
