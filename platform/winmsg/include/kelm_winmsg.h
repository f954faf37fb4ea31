// Window messages for the external-control links and the driver processes.
//
// On Windows these are the system's own calls (<windows.h>): windows of other processes, real
// message-only windows, copy-data blocks copied across the process boundary.
//
// On Linux they are a stand-in with the same call forms (kelm_winmsg_posix.h): all windows live in
// one process-wide table and run on the thread that uses them. A send calls the receiver's window
// procedure at once (so a peer's reply sent while a request is being handled arrives before the
// request's send returns, as on Windows). Posted messages wait in one queue until
// pumpPostedMessages() runs them; they are never run inside a send, so a handler that posts to
// itself is never re-entered from a peer's send.
//
// The namespace kelm_winmsg holds what both have and Windows does not name the same way.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include "kelm_winmsg_posix.h"
#endif

namespace kelm_winmsg {

// Whether a driver can hand a link a pointer into its own memory: only where every window lives
// in one process. On Windows a driver's text reaches a link only inside a copy-data block.
#ifdef _WIN32
constexpr bool peersShareMemory = false;
#else
constexpr bool peersShareMemory = true;
#endif

// A window handle carried in a message word (wparam), and back. Windows accepts a handle's low
// 16 bits in place of the whole handle, which is what the drivers' protocol carries.
inline WPARAM handleWord(HWND hwnd) {
#ifdef _WIN32
    return reinterpret_cast<WPARAM>(hwnd);
#else
    return hwnd;
#endif
}
inline HWND windowFromWord(WPARAM word) {
#ifdef _WIN32
    return reinterpret_cast<HWND>(word);
#else
    return static_cast<HWND>(word);
#endif
}
// The number a debug line shows for a handle.
inline unsigned handleNumber(HWND hwnd) { return static_cast<unsigned>(handleWord(hwnd)); }

// Whether a window is one of this program's. A driver knows a link only by the low word of its
// window's number, and Windows gives the number of a destroyed window to the next window made
// anywhere on the desktop (another program's, a driver process's), where that low word names it
// as well: a window of another process under a link's old number is not the link.
inline bool isOwnWindow(HWND hwnd) {
    if (!IsWindow(hwnd)) return false;
#ifdef _WIN32
    DWORD process = 0;
    GetWindowThreadProcessId(hwnd, &process);
    return process == GetCurrentProcessId();
#else
    return true;
#endif
}

// A window class of this program with one extra window word (for the object behind a window),
// and a window of it with no title, style or size (parent HWND_MESSAGE: a message-only window;
// 0: a hidden top-level one). The class exists already: false, and the existing one stays.
inline bool registerWindowClass(const char* name, WNDPROC procedure) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.cbWndExtra = sizeof(void*);
    windowClass.lpszClassName = name;
    return RegisterClassA(&windowClass) != 0;
}
inline HWND createWindow(const char* className, HWND parent, void* createParam) {
    return CreateWindowExA(0, className, "", 0, 0, 0, 0, 0, parent, nullptr, nullptr, createParam);
}

// Runs the posted messages of this thread, in order, until none is left (including those posted
// meanwhile). Returns how many ran.
int pumpPostedMessages();

// A message box with no owner and only an OK button. With a sink set (tests, the simulator), the
// sink gets it instead of the screen; without one, Linux writes it to stderr.
using MessageBoxSink = std::function<void(const std::string& text, const std::string& caption)>;
void setMessageBoxSink(MessageBoxSink sink);
void showMessageBox(const char* text, const char* caption);

// Makes the next window creations of this thread fail (to exercise a link without a window).
void setCreateWindowFails(bool fails);

// Observers of windows and of deliveries, as a program's window hooks are: a host program uses
// them to know which of its components made a window and whose code a message runs. entering
// and leaving bracket every call of a window procedure (sends and dispatches) of the windows made
// on this thread while the hooks are set.
struct WindowHooks {
    std::function<void(HWND)> created;
    std::function<void(HWND)> destroyed;
    std::function<void(HWND)> entering;
    std::function<void(HWND)> leaving;
};
void setWindowHooks(WindowHooks hooks);

}  // namespace kelm_winmsg
