// Window messages for Linux, shaped like the Windows calls the external-control link makes.
//
// All windows live in one process-wide table and run on the thread that uses them. A send
// calls the receiver's window procedure at once (so a peer's reply sent while a request is being
// handled arrives before the request's send returns, as on Windows). Posted messages wait in one
// queue until pumpPostedMessages() runs them; they are never run inside a send, so a handler
// that posts to itself is never re-entered from a peer's send.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

using HWND = std::uint32_t;  // 0 is no window; handles stay below 0xFFFF so their low 16 bits name them
using UINT = unsigned int;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

constexpr HWND HWND_BROADCAST = 0xFFFF;     // every top-level window
constexpr HWND HWND_MESSAGE = 0xFFFFFFFDu;  // parent of message-only windows (never broadcast to)
constexpr UINT WM_CREATE = 1;
constexpr UINT WM_DESTROY = 2;
constexpr UINT WM_COPYDATA = 74;
constexpr UINT PM_REMOVE = 1;
constexpr UINT MB_OK = 0;

struct COPYDATASTRUCT {
    std::uintptr_t dwData;
    std::uint32_t cbData;
    void* lpData;
};

struct CREATESTRUCTA {
    void* lpCreateParams;
};

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

bool RegisterClassA(const char* className, WNDPROC proc, int extraWindowBytes);
bool UnregisterClassA(const char* className);
// parent HWND_MESSAGE makes a message-only window, 0 a top-level one. Sends WM_CREATE with a
// CREATESTRUCTA holding createParam. Returns 0 when the class is unknown or no handle is free.
HWND CreateWindowExA(const char* className, HWND parent, void* createParam);
// Sends WM_DESTROY, then drops the window and every message still posted to it.
bool DestroyWindow(HWND hwnd);
bool IsWindow(HWND hwnd);
int GetClassNameA(HWND hwnd, char* out, int size);
LPARAM GetWindowLongPtrA(HWND hwnd, int index);
LPARAM SetWindowLongPtrA(HWND hwnd, int index, LPARAM value);
// WM_COPYDATA blocks are copied for the receiver, as between processes. A send to no window
// returns 0; HWND_BROADCAST reaches every top-level window and returns 0.
LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
bool PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Looks for the first posted message of hwnd with a number in [first, last]; as on Windows,
// hwnd 0 stands for any window and first = last = 0 for any message.
bool PeekMessageA(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove);
// Hands a message taken with PeekMessageA to its window's procedure (0 when the window is gone).
LRESULT DispatchMessageA(const MSG* msg);
LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type);

namespace kelm_winmsg {

// Runs posted messages, in order, until the queue is empty (including those posted meanwhile).
// Returns how many ran.
int pumpPostedMessages();

// Receives every message box (text, caption); the default writes to stderr.
using MessageBoxSink = std::function<void(const std::string& text, const std::string& caption)>;
void setMessageBoxSink(MessageBoxSink sink);

// Makes the next CreateWindowExA calls fail (to exercise a link without a window).
void setCreateWindowFails(bool fails);

// Observers of windows and of deliveries, as a program's window hooks are on Windows: a host
// program uses them to know which of its components made a window and whose code a message
// runs. entering and leaving bracket every call of a window procedure (sends and dispatches).
struct WindowHooks {
    std::function<void(HWND)> created;
    std::function<void(HWND)> destroyed;
    std::function<void(HWND)> entering;
    std::function<void(HWND)> leaving;
};
void setWindowHooks(WindowHooks hooks);

}  // namespace kelm_winmsg
