// The kelm_winmsg helpers on Windows, over the system's own calls: a thread's computer-based
// training hook sees every window the thread makes (to refuse it, or to put an observer in front
// of its procedure), and the observer brackets each call of the procedure.
#include "kelm_winmsg.h"

#include <map>
#include <utility>

namespace kelm_winmsg {

namespace {

struct ThreadState {
    MessageBoxSink messageBoxSink;
    bool createFails = false;
    WindowHooks hooks;
    HHOOK creationHook = nullptr;
    std::map<HWND, WNDPROC> observed;  // window -> its own procedure
};

ThreadState& state() {
    static thread_local ThreadState instance;
    return instance;
}

LRESULT CALLBACK observingProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ThreadState& s = state();
    const auto found = s.observed.find(hwnd);
    if (found == s.observed.end()) return DefWindowProcA(hwnd, message, wParam, lParam);
    const WNDPROC own = found->second;
    if (s.hooks.entering) s.hooks.entering(hwnd);
    const LRESULT result = CallWindowProcA(own, hwnd, message, wParam, lParam);
    if (s.hooks.leaving) s.hooks.leaving(hwnd);
    if (message == WM_NCDESTROY) {
        s.observed.erase(hwnd);
        if (s.hooks.destroyed) s.hooks.destroyed(hwnd);
    }
    return result;
}

bool observing(const ThreadState& s) { return s.hooks.created || s.hooks.destroyed || s.hooks.entering || s.hooks.leaving; }

LRESULT CALLBACK creationHook(int code, WPARAM wParam, LPARAM lParam) {
    ThreadState& s = state();
    if (code == HCBT_CREATEWND) {
        if (s.createFails) return 1;  // refuses the creation
        if (observing(s)) {
            const auto hwnd = reinterpret_cast<HWND>(wParam);
            const auto own = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hwnd, GWLP_WNDPROC));
            s.observed[hwnd] = own;
            SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&observingProcedure));
            if (s.hooks.created) s.hooks.created(hwnd);
        }
    }
    return CallNextHookEx(s.creationHook, code, wParam, lParam);
}

// The hook stays only while something needs it.
void updateCreationHook() {
    ThreadState& s = state();
    const bool needed = s.createFails || observing(s);
    if (needed && !s.creationHook)
        s.creationHook = SetWindowsHookExA(WH_CBT, &creationHook, nullptr, GetCurrentThreadId());
    else if (!needed && s.creationHook) {
        UnhookWindowsHookEx(s.creationHook);
        s.creationHook = nullptr;
    }
}

}  // namespace

int pumpPostedMessages() {
    int count = 0;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageA(&msg);
        ++count;
    }
    return count;
}

void setMessageBoxSink(MessageBoxSink sink) { state().messageBoxSink = std::move(sink); }

void showMessageBox(const char* text, const char* caption) {
    const ThreadState& s = state();
    if (s.messageBoxSink)
        s.messageBoxSink(text ? text : "", caption ? caption : "");
    else
        MessageBoxA(nullptr, text, caption, MB_OK);
}

void setCreateWindowFails(bool fails) {
    state().createFails = fails;
    updateCreationHook();
}

void setWindowHooks(WindowHooks hooks) {
    state().hooks = std::move(hooks);
    updateCreationHook();
}

}  // namespace kelm_winmsg
