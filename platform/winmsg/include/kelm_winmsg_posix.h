// The Linux stand-in for the Windows window-message calls, in their Windows forms: include
// kelm_winmsg.h, never this file (on Windows <windows.h> stands in its place).
#pragma once

#ifdef _WIN32
#error "kelm_winmsg_posix.h is the stand-in for Linux; Windows builds use <windows.h>"
#endif

#include <cstdint>

using HWND = std::uint32_t;  // 0 is no window; handles stay below 0xFFFF so their low 16 bits name them
using UINT = unsigned int;
using DWORD = std::uint32_t;
using ATOM = unsigned short;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using HINSTANCE = void*;
using HMENU = void*;
using HICON = void*;
using HCURSOR = void*;
using HBRUSH = void*;
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

#ifndef CALLBACK
#define CALLBACK  // the calling convention of window procedures; Linux has one
#endif

constexpr HWND HWND_BROADCAST = 0xFFFF;     // every top-level window
constexpr HWND HWND_MESSAGE = 0xFFFFFFFDu;  // parent of message-only windows (never broadcast to)
constexpr UINT WM_CREATE = 1;
constexpr UINT WM_DESTROY = 2;
constexpr UINT WM_COPYDATA = 74;
constexpr UINT WM_USER = 0x400;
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

// Only the procedure, the extra window bytes and the class name are used.
struct WNDCLASSA {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    const char* lpszMenuName;
    const char* lpszClassName;
};

// Returns 0 when the class exists already.
ATOM RegisterClassA(const WNDCLASSA* windowClass);
bool UnregisterClassA(const char* className, HINSTANCE instance);
// parent HWND_MESSAGE makes a message-only window, anything else a top-level one; title, style,
// position, size, menu and instance are not used. Sends WM_CREATE with a CREATESTRUCTA holding
// createParam. Returns 0 when the class is unknown or no handle is free.
HWND CreateWindowExA(DWORD exStyle, const char* className, const char* title, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, void* createParam);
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
